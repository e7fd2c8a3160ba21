#pragma once

#include <string>
#include <vector>

#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

namespace platform {
class EventListenerTouchOneByOne;
}

namespace ZENTOVALE {

// The credits: pictures and lines that scroll up from below the screen over the Earth's
// background, faster while a finger is down; back to the title menu 6 s after the last picture
// has passed the middle, or at once with the back key.
class AboutLayer : public platform::Layer {
public:
    // Points a frame.
    static constexpr float SPEED = 0.8f;
    static constexpr float TOUCH_SPEED = 3.0f;
    static constexpr float MOVE_SPEED_UP = 0.1f;
    static constexpr float LINE_HEIGHT = 33.0f;
    // Where the last item ends the scrolling, and how long it stays before the menu.
    static constexpr float END_Y = 220.0f;
    static constexpr float END_WAIT_SECONDS = 6.0f;

    static AboutLayer* create();
    bool init() override;
    void onExit() override;

    void loadCredits();
    // One frame of scrolling.
    void updatePos(float dt);
    void backEvent();

    float getSpeed() const { return speed; }
    // Everything that scrolls, in the order laid out; the last one ends the credits.
    const std::vector<platform::Node*>& getItems() const { return items; }
    // Every text shown, in order (a two-column line gives two).
    const std::vector<std::string>& getTexts() const { return texts; }

    AboutLayer() = default;

private:
    void createImage(const std::string& name);
    void createLine(const std::string& text);
    void createLine(const std::string& text, float dx);
    void createLine(const std::string& left, const std::string& right);
    void newLine(int count = 1);
    platform::Node* label(const std::string& text, platform::Vec2 anchor, platform::Vec2 position);
    void addItem(platform::Node* item);

    float cursorY = 0;
    float speed = SPEED;
    std::vector<platform::Node*> items;  // children of the layer
    std::vector<std::string> texts;
    platform::EventListenerTouchOneByOne* touchListener = nullptr;
    bool leaving = false;
};

// The credits' scene: the layer and the back key.
class AboutScene {
public:
    AboutScene() = delete;

    // Also unlocks CREDITS_VIEWED.
    static platform::Scene* scene();
};

}  // namespace ZENTOVALE
