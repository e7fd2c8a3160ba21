/*
 * Gives the two static switches their single definition, both off.
 */
#include "framework/physics/GameConfig.h"

namespace KORVELAB3 {

bool GameConfig::drawDebug = false;
bool GameConfig::mouseDebug = false;

}  // namespace KORVELAB3
