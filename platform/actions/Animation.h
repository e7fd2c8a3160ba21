#pragma once

#include <cstddef>
#include <vector>

#include "platform/actions/Action.h"
#include "platform/base/Ref.h"

namespace platform {

class SpriteFrame;

// A frame animation: sprite frames (retained), each shown for one unit of `delayPerUnit`
// seconds, played `loops` times. A frame that should stay longer is added several times.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);  // null is ignored
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }
    size_t getFrameCount() const { return _frames.size(); }

    void setDelayPerUnit(float delay) { _delayPerUnit = delay > 0 ? delay : 0; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops > 0 ? loops : 1; }  // 0 counts as 1
    unsigned getLoops() const { return _loops; }
    // When set, the sprite shows again the frame it had before the animation once it ends or stops.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    // One loop, in seconds.
    float getDuration() const { return float(double(_delayPerUnit) * _frames.size()); }
    Animation* clone() const;

private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

// Plays an Animation on a Sprite through Sprite::setSpriteFrame: frame i of a loop shows from
// i x delayPerUnit on, and the last frame stays at the end. Targets that are not sprites are left
// alone. Null for a null animation.
class Animate : public FiniteTimeAction {
public:
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;  // the frames in reverse order

    Animation* getAnimation() const { return _animation.get(); }
    // Index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

protected:
    explicit Animate(Animation* animation);

    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    int _currentFrame = -1;
};

}  // namespace platform
