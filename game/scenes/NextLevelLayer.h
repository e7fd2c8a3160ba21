#pragma once

#include <string>

#include "game/layout/Relayout.h"

#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

enum class BatteryType : int;

// The end-of-level overlay: a panel slides down with the battery the time earned and the time,
// and offers the level list, a restart, the next level and sharing. The result is saved when it
// is shown. A map played on its own (no catalogue level) saves nothing, offers no next level and
// has the world selection for its level list.
class NextLevelLayer : public platform::LayerColor, public Relayout {
public:
    static constexpr float SLIDE_SECONDS = 1.0f;
    static constexpr float CHAINS_SECONDS = 0.5f;
    // The "Copied" notice after a share on the desktop: shown, then faded out.
    static constexpr float COPIED_SECONDS = 1.5f;
    static constexpr float COPIED_FADE_SECONDS = 0.5f;

    static NextLevelLayer* create();
    bool init() override;

    // Shows the result once (a second call is ignored) and freezes the game as complete.
    void show();
    bool isShown() const { return shown; }
    void saveGame();

    // Each leaves the level; the first of them wins.
    void mainMenuEvent();
    void restartEvent();
    void nextLevelEvent();
    void shareFacebookEvent();
    void afterSlideDisplay();

    // "pos_level_battery_N.png" for a grade: 3 FULL, 2 MIDDLE, 1 anything else.
    static const char* batteryPicture(BatteryType grade);

    platform::Sprite* getDisplay() const { return display; }
    platform::Sprite* getBattery() const { return battery; }
    const std::string& getBatteryPictureName() const { return batteryPictureName; }
    platform::Label* getTimeLabel() const { return timeLabel; }
    platform::MenuItem* getLevelListButton() const { return levelListButton; }
    platform::MenuItem* getRestartButton() const { return restartButton; }
    // Null for a map played on its own.
    platform::MenuItem* getNextLevelButton() const { return nextLevelButton; }
    platform::MenuItem* getShareButton() const { return shareButton; }
    platform::Sprite* getChains() const { return chains; }
    // The turning fan, and the vent it turns in where the wall's own would not show whole.
    platform::Sprite* getFan() const { return fan; }
    platform::Sprite* getVent() const { return vent; }
    // The fan in the wall's vent in the upper right where that shows whole beside the panel;
    // on a narrower screen in a vent of its own in the lower left, below the panel.
    void layout() override;
    // Null until a share has gone to the clipboard.
    platform::Label* getCopiedNotice() const { return copiedNotice; }

    NextLevelLayer() = default;

private:
    // False once a button has been acted on: the rest then do nothing.
    bool take();
    void showCopiedNotice();
    static bool catalogueLevel();

    bool shown = false;
    bool leaving = false;
    // Children of the layer or of the panel.
    platform::Sprite* display = nullptr;
    platform::Sprite* battery = nullptr;
    std::string batteryPictureName;
    platform::Label* timeLabel = nullptr;
    platform::Sprite* chains = nullptr;
    platform::Sprite* wall = nullptr;
    platform::Sprite* fan = nullptr;
    platform::Sprite* vent = nullptr;
    Anchors* anchors = nullptr;
    platform::Menu* panelButtons = nullptr;
    platform::Menu* shareMenu = nullptr;
    platform::MenuItem* levelListButton = nullptr;
    platform::MenuItem* restartButton = nullptr;
    platform::MenuItem* nextLevelButton = nullptr;
    platform::MenuItem* shareButton = nullptr;
    platform::Label* copiedNotice = nullptr;
};

}  // namespace ZENTOVALE
