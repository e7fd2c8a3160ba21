#pragma once

#include "framework/physics/Element.h"

namespace ZENTOVALE {

// A clock that counts rendered frames into whole seconds (60 frames make a second, whatever the
// real frame interval) and, while started, hands the count to its subclass once a second.
// Counting runs whenever the node is in the running scene and not paused.
class GameTime : public KORVELAB3::Element {
public:
    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr float REFRESH_INTERVAL = 1.0f;

    GameTime();

    void start();
    void stop();
    bool isStarted() const;
    float getTime() const { return time; }
    void setTime(float seconds) { time = seconds; }
    void reset() { time = 0; }
    int getFrameCount() const { return frameCount; }

    void update(float dt) override;
    void updateGameTime(float dt);
    virtual void updateTime(float seconds) = 0;

private:
    float time = 0;
    int frameCount = 0;
};

}  // namespace ZENTOVALE
