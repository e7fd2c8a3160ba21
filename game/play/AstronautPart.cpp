/*
 * Builds a part with a plain, non-owning pointer back to its astronaut.
 */
#include "game/play/AstronautPart.h"

namespace ZENTOVALE {

AstronautPart::AstronautPart(KORVELAB3::PhElementDef* definition, Astronaut* astronaut)
    : PhElement(definition), _astronaut(astronaut) {}

}  // namespace ZENTOVALE
