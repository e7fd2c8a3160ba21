/*
 * Sets up achievement records, which start out locked.
 */
#include "framework/services/Achievement.h"

#include <utility>

namespace KORVELAB3 {

Achievement::Achievement(std::string code) : _code(std::move(code)) {}

// Zero steps gives 0 instead of dividing by zero; 3 steps give 33, more than 100 give 0.
Achievement::Achievement(std::string code, int steps)
    : _code(std::move(code)), _valueToIncrement(steps != 0 ? 100 / steps : 0) {}

}  // namespace KORVELAB3
