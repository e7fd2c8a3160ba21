#include "app/Outcome.h"

#include <sstream>

#include "game/levels/Level.h"
#include "game/play/HookGun.h"
#include "game/play/Rope.h"
#include "game/play/ScoreMechanism.h"
#include "game/play/SpaceShip.h"
#include "game/progress/GameData.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/GameScene.h"
#include "game/tutorial/TutorialLayer.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/Transition.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

namespace ZENTOVALE {

namespace {

// Escapes quotes and backslashes and drops control characters, so a line break in the text cannot
// split the output line: a"b comes out as "a\"b".
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Where char is signed, the bytes of a UTF-8 letter are negative; without the cast they
        // would count as below 0x20 and be lost.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

const char* statusName(GameStatus status) {
    switch (status) {
        case GameStatus::STATUS_PAUSED:
            return "STATUS_PAUSED";
        case GameStatus::STATUS_PLAYING:
            return "STATUS_PLAYING";
        case GameStatus::STATUS_LEVEL_COMPLETE:
            return "STATUS_LEVEL_COMPLETE";
        case GameStatus::STATUS_LOST:
            return "STATUS_LOST";
        case GameStatus::STATUS_GAME_OVER:
            return "STATUS_GAME_OVER";
    }
    // A value outside the cases still gives a string, so the caller never builds one from null.
    return "NONE";
}

const char* batteryName(BatteryType battery) {
    switch (battery) {
        case BatteryType::FULL:
            return "FULL";
        case BatteryType::MIDDLE:
            return "MIDDLE";
        case BatteryType::LOW:
            return "LOW";
        case BatteryType::NONE:
            break;
    }
    return "NONE";
}

const char* tutorialStepName(TutorialStep step) {
    switch (step) {
        case TutorialStep::START_TUTORIAL:
            return "START_TUTORIAL";
        case TutorialStep::HIT_HOOK_IN_ASTRONAUT:
            return "HIT_HOOK_IN_ASTRONAUT";
        case TutorialStep::NO_HIT_HOOK_IN_ASTRONAUT:
            return "NO_HIT_HOOK_IN_ASTRONAUT";
        case TutorialStep::GAME_OVER:
            return "GAME_OVER";
        case TutorialStep::END_TUTORIAL:
            return "END_TUTORIAL";
    }
    return "NONE";
}

// The tutorial board on screen, if any.
void describeTutorial(std::ostringstream& out, GameScene* scene) {
    // Looks at direct children only and stops at the first visible board, so the key cannot appear
    // twice.
    for (platform::Node* child : scene->getChildren()) {
        auto* board = dynamic_cast<TutorialLayer*>(child);
        if (board && board->isVisible()) {
            out << ",\"tutorial_step\":" << quoted(tutorialStepName(board->getStep()));
            return;
        }
    }
}

// What the running game scene says about play.
void describeGame(std::ostringstream& out) {
    GameScene* scene = GameScene::gameScene;
    if (!scene) return;
    out << ",\"status\":" << quoted(statusName(GameScene::status))  //
        << ",\"level\":" << scene->getCurrentLevelNumber()          //
        << ",\"steps\":" << scene->getStepCount();
    describeTutorial(out, scene);
    if (ScoreMechanism* clock = scene->getScoreMechanism()) {
        // The grade is worked out from the clock's present time, so both fields describe the same
        // moment.
        out << ",\"clock\":" << clock->getTime()  //
            << ",\"battery\":" << quoted(batteryName(clock->gradeFor(clock->getTime())));
    }
    Level* level = scene->getCurrentLevel();
    if (!level) return;
    out << ",\"astronauts_left\":" << level->astronauts.size()  //
        << ",\"astronauts_saved\":" << level->getSavedAstronautCount();
    SpaceShip* ship = level->getSpaceship();
    // A missing ship gives a null gun, so the one check below covers both.
    HookGun* gun = ship ? ship->getHookGun() : nullptr;
    if (!gun) return;
    // The rope's own count is used while there is a rope; without one the gun's count stands in.
    const int segments = gun->getRope() ? gun->getRope()->getSegmentCount() : gun->getSegmentCount();
    out << ",\"rope_segments\":" << segments  //
        << ",\"hook_docked\":" << (gun->wasRetract() ? "true" : "false");
}

// The scene on show, by its class: a transition names the scene it brings in, and a plain scene
// built around one layer of its own (the credits, the ending) names that layer.
std::string sceneName(platform::Scene* scene) {
    if (auto* transition = dynamic_cast<platform::TransitionScene*>(scene)) {
        // A transition with no incoming scene is kept, and its own class name is reported.
        if (transition->getInScene()) scene = transition->getInScene();
    }
    if (!scene) return "";
    const std::string name = scene->getClassName();
    if (name != "Scene") return name;
    // Children of classes Node, Layer and AboutLayer would give AboutLayer; with no such layer the
    // answer stays Scene.
    for (platform::Node* child : scene->getChildren()) {
        if (!dynamic_cast<platform::Layer*>(child)) continue;
        const std::string layer = child->getClassName();
        if (layer != "Layer") return layer;
    }
    return name;
}

}  // namespace

std::string describeOutcome() {
    platform::Director* director = platform::Director::getInstance();
    platform::Scene* scene = director->getRunningScene();
    // The progress as the save file holds it: what a cleared level adds shows here. Read first,
    // so that the warnings count what reading it said.
    const size_t savedResults = GameData::loadGame().size();
    const int batteryPoints = GameData::getTotalBatteryPoints();
    std::ostringstream out;
    out << "{\"frames\":" << director->getTotalFrames() << ",\"scene\":" << quoted(sceneName(scene))
        << ",\"missing_pictures\":" << platform::TextureCache::getInstance().getMissingCount()
        << ",\"warnings\":" << platform::log::warningCount()
        << ",\"save_failed\":" << (GameData::saveFailed() ? "true" : "false")
        << ",\"saved_results\":" << savedResults << ",\"battery_points\":" << batteryPoints;
    describeGame(out);
    // The game-over screen's line saying why the level was lost ("" for none).
    platform::Scene* shown = scene;
    if (auto* transition = dynamic_cast<platform::TransitionScene*>(scene);
        transition && transition->getInScene())
        shown = transition->getInScene();
    if (auto* over = dynamic_cast<GameOverScene*>(shown))
        out << ",\"loss\":" << quoted(over->getReasonLabel() ? over->getReasonLabel()->getString() : "");
    out << "}";
    return out.str();
}

}  // namespace ZENTOVALE
