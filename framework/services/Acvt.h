#pragma once

namespace KORVELAB3 {

// The game's achievements. Unlocked ones are sent once per run; incremented ones every time.
enum class Acvt {
    START_GAME = 0,         // unlock: a game scene is created
    FIRST_RESCUE = 1,       // unlock: an astronaut is saved
    ACVT_2 = 2,             // registered only
    SHOTS_1 = 3,            // increment: every shot of the hook gun
    SHOTS_2 = 4,            // increment: every shot
    SHOTS_3 = 5,            // increment: every shot
    SHOTS_4 = 6,            // increment: every shot
    RESCUES_1 = 7,          // increment: every astronaut saved
    RESCUES_2 = 8,          // increment: every astronaut saved
    RESCUES_3 = 9,          // increment: every astronaut saved
    FIRST_ROPE_SNAP = 10,   // unlock: the rope snaps
    ROPE_SNAPS = 11,        // increment: every time the rope snaps
    ACVT_12 = 12,           // registered only
    ACVT_13 = 13,           // registered only
    ACVT_14 = 14,           // registered only
    ACVT_15 = 15,           // registered only
    DOUBLE_CATCH = 16,      // unlock: both hook tips grip two different elements
    PROXIMITY_SENSOR = 17,  // unlock: a proximity sensor's element moved away
    UNHOOKED_RESCUE = 18,   // unlock: an astronaut reaches the ship without the hook
    CREDITS_VIEWED = 19,    // unlock: the credits scene is created
};

}  // namespace KORVELAB3
