#pragma once

namespace ZENTOVALE {

// Why a level was lost, recorded where the loss happens and shown by the game-over scene.
enum class LossReason : int {
    UNKNOWN = 0,  // nothing recorded (a loss by some other path): no line is shown
    ROPE_SNAPPED = 1,
    OUT_OF_AIR = 2,
    DRIFTED_AWAY = 3,
    HIT_BY_LASER = 4,
};

// The game-over scene's line for a reason; null for UNKNOWN and for any value not listed.
const char* lossReasonText(LossReason reason);

}  // namespace ZENTOVALE
