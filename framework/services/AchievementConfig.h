#pragma once

#include "framework/services/Acvt.h"

namespace KORVELAB3 {

// The game's achievements as registered with the games service: one row per Acvt value, in value
// order. The codes are the identifiers the games-service console gives each achievement; replace
// them here (and only here) when the registration changes.
struct AchievementIdentifier {
    Acvt value;
    const char* code;
};

inline constexpr AchievementIdentifier ACHIEVEMENT_IDENTIFIERS[] = {
    {Acvt::START_GAME, "achievement_start_game"},
    {Acvt::FIRST_RESCUE, "achievement_first_rescue"},
    {Acvt::ACVT_2, "achievement_2"},
    {Acvt::SHOTS_1, "achievement_shots_1"},
    {Acvt::SHOTS_2, "achievement_shots_2"},
    {Acvt::SHOTS_3, "achievement_shots_3"},
    {Acvt::SHOTS_4, "achievement_shots_4"},
    {Acvt::RESCUES_1, "achievement_rescues_1"},
    {Acvt::RESCUES_2, "achievement_rescues_2"},
    {Acvt::RESCUES_3, "achievement_rescues_3"},
    {Acvt::FIRST_ROPE_SNAP, "achievement_first_rope_snap"},
    {Acvt::ROPE_SNAPS, "achievement_rope_snaps"},
    {Acvt::ACVT_12, "achievement_12"},
    {Acvt::ACVT_13, "achievement_13"},
    {Acvt::ACVT_14, "achievement_14"},
    {Acvt::ACVT_15, "achievement_15"},
    {Acvt::DOUBLE_CATCH, "achievement_double_catch"},
    {Acvt::PROXIMITY_SENSOR, "achievement_proximity_sensor"},
    {Acvt::UNHOOKED_RESCUE, "achievement_unhooked_rescue"},
    {Acvt::CREDITS_VIEWED, "achievement_credits_viewed"},
};

}  // namespace KORVELAB3
