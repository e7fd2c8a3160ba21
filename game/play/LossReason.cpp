#include "game/play/LossReason.h"

namespace ZENTOVALE {

const char* lossReasonText(LossReason reason) {
    switch (reason) {
        case LossReason::ROPE_SNAPPED:
            return "The rope snapped";
        case LossReason::OUT_OF_AIR:
            return "An astronaut ran out of air";
        case LossReason::DRIFTED_AWAY:
            return "An astronaut drifted away";
        case LossReason::HIT_BY_LASER:
            return "An astronaut was hit by a laser";
        case LossReason::UNKNOWN:
            break;
    }
    return nullptr;
}

}  // namespace ZENTOVALE
