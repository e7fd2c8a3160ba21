#pragma once

#include <functional>
#include <map>
#include <string>

#include "framework/services/Achievement.h"
#include "framework/services/Acvt.h"

namespace KORVELAB3 {

// Where reports go: the application installs functions that call the activity's games service
// (the framework cannot call up into the application). Until then nothing is sent.
struct AchievementReporter {
    std::function<void(const std::string& code)> unlock;
    std::function<void(const std::string& code)> increment;
};

// Maps Acvt values to games-service achievements and forwards unlocks (once per run) and
// increments (every time). No progress is kept here: the games service counts.
class AchievementManager {
public:
    static std::map<Acvt, Achievement*> achievements;

    AchievementManager() = delete;

    // Fills the table from ACHIEVEMENT_IDENTIFIERS (AchievementConfig.h). Once at start-up,
    // before the first game scene; a second call starts the run's unlocked flags afresh.
    static void init();
    // Replaces an earlier achievement of the value; the achievement is not owned.
    static void addAchievement(Acvt value, Achievement* achievement);

    static void unlock(Acvt value);
    static void increment(Acvt value);

    static void setReporter(AchievementReporter reporter);
};

}  // namespace KORVELAB3
