/*
 * Keeps a table from Acvt values to achievement records and passes unlocks and increments to
 * whichever reporter functions are installed. The table holds plain pointers; records made by init
 * are owned by a file-local deque. Call init before reporting, because a value without a record is
 * silently ignored.
 */
#include "framework/services/AchievementManager.h"

#include <deque>
#include <memory>
#include <utility>

#include "framework/services/AchievementConfig.h"

namespace KORVELAB3 {

namespace {

AchievementReporter& reporter() {
    static AchievementReporter installed;
    return installed;
}

// The achievements init makes live for the run.
std::deque<std::unique_ptr<Achievement>>& made() {
    static std::deque<std::unique_ptr<Achievement>> kept;
    return kept;
}

}  // namespace

std::map<Acvt, Achievement*> AchievementManager::achievements;

void AchievementManager::init() {
    for (const AchievementIdentifier& row : ACHIEVEMENT_IDENTIFIERS) {
        made().push_back(std::make_unique<Achievement>(row.code));
        addAchievement(row.value, made().back().get());
    }
}

void AchievementManager::addAchievement(Acvt value, Achievement* achievement) {
    achievements[value] = achievement;
}

void AchievementManager::unlock(Acvt value) {
    // Indexing inserts a null entry for an unknown value, which the check below turns into a
    // no-op.
    Achievement* achievement = achievements[value];
    if (!achievement || achievement->isUnlocked()) return;
    if (reporter().unlock) reporter().unlock(achievement->getCode());
    // The flag is set even when no reporter is installed, so install one before the first unlock.
    achievement->unlock();
}

void AchievementManager::increment(Acvt value) {
    Achievement* achievement = achievements[value];
    if (!achievement) return;
    if (reporter().increment) reporter().increment(achievement->getCode());
}

void AchievementManager::setReporter(AchievementReporter installed) {
    reporter() = std::move(installed);
}

}  // namespace KORVELAB3
