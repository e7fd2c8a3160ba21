#pragma once

#include <string>

namespace ZENTOVALE {

// The one JSON line a headless run prints at exit, for scripts and tests.
std::string describeOutcome();

}  // namespace ZENTOVALE
