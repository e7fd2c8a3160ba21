#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace platform {
class Animate;
}

namespace KORVELAB3 {

// One picture of a frame animation and how many time units it stays.
class AnimationSequence {
public:
    AnimationSequence(std::string image, platform::Rect rect, int timesToRepeat);

    const std::string& getImage() const { return _image; }
    const platform::Rect& getRect() const { return _rect; }
    int getTimesToRepeat() const { return _timesToRepeat; }

private:
    std::string _image;
    platform::Rect _rect;
    int _timesToRepeat;
};

// Builds a frame animation from picture names (loose files or frames of loaded sheets, through
// SpriteUtil::loadSprite), each shown for a number of units of the delay.
class AnimationHelper {
public:
    explicit AnimationHelper(float delayPerUnit);

    // The rectangle is kept but not used: a frame is the whole picture as it loads.
    void addAnimationSequence(const std::string& image, platform::Rect rect, int timesToRepeat);
    const std::vector<AnimationSequence>& getSequences() const { return _sequences; }
    float getDelayPerUnit() const { return _delayPerUnit; }

    // A new animate action (autoreleased) over the sequences in order; wrap it in a
    // repeat-for-ever where it should loop. A picture that cannot be loaded adds no frame.
    platform::Animate* getAnimateAction() const;

private:
    float _delayPerUnit;
    std::vector<AnimationSequence> _sequences;
};

}  // namespace KORVELAB3
