/*
 * Plays a list of sprite frames over time by turning an action's progress into a frame index. The
 * frame list holds the pictures and timing, while the action holds the playback state for one
 * target. Starting resets that state, updates then pick the frame to show, and stopping puts back
 * the earlier picture if the animation asks for it.
 */
#include "platform/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"

namespace platform {

namespace {

// A frame boundary counts as reached this close before it, so that frames switch on the video
// frame where the elapsed time meets the boundary despite the rounding of the progress.
constexpr double FRAME_TIME_TOLERANCE = 1e-5;

}  // namespace

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) _frames.emplace_back(frame);
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the list but shares the frames, so adding to one animation leaves the other alone.
    copy->_frames = _frames;
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

// The total time is fixed here, so frames or loops added to the animation later do not lengthen
// this action.
Animate::Animate(Animation* animation)
    : FiniteTimeAction(float(double(animation->getDuration()) * animation->getLoops())),
      _animation(animation) {}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* animate = new Animate(animation);
    animate->autorelease();
    return animate;
}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // No index equals -1, so the first update after a start sets its frame, even frame 0.
    _currentFrame = -1;
    _originalFrame = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame()) _originalFrame = sprite->getSpriteFrame();
}

void Animate::stop() {
    // Looked up again: during a node's destruction the target is no longer a sprite.
    auto* sprite = dynamic_cast<Sprite*>(_target);
    // Must come before the base stop, which clears the target.
    if (sprite && _originalFrame) sprite->setSpriteFrame(_originalFrame.get());
    _originalFrame = nullptr;
    FiniteTimeAction::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    const size_t count = frames.size();
    if (!sprite || count == 0) return;

    // The end takes the last frame directly, since the modulo below would wrap round to frame 0.
    size_t index = count - 1;
    if (t < 1 && _duration > 0) {
        const double delay = _animation->getDelayPerUnit();
        const double time = std::max(0.0, double(t)) * _duration;
        // With 3 frames of 0.1 s and 2 loops, progress 0.5 is 0.3 s, unit 3, so frame 0 of the
        // second loop.
        const auto unit = static_cast<unsigned long long>(std::floor((time + FRAME_TIME_TOLERANCE) / delay));
        index = size_t(unit % count);
    }
    if (int(index) == _currentFrame) return;
    _currentFrame = int(index);
    sprite->setSpriteFrame(frames[index].get());
}

Animate* Animate::clone() const {
    // Both actions share one animation, whereas reverse() builds its own.
    return create(_animation.get());
}

Animate* Animate::reverse() const {
    Animation* reversed = Animation::create();
    const auto& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed->addSpriteFrame(it->get());
    reversed->setDelayPerUnit(_animation->getDelayPerUnit());
    reversed->setLoops(_animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace platform
