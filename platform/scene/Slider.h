#pragma once

#include <functional>
#include <string>

#include "platform/scene/Node.h"

namespace platform {

class Sprite;
class Touch;

// A horizontal slider: a track, the filled part of it (the progress picture, cut at the thumb)
// and a thumb, which shows its pressed picture while a finger holds it. The thumb sits along the
// track at the value's place between the minimum and the maximum; the value itself is kept
// within the allowed range, which may be narrower (the track then reaches past where the thumb
// may go). Touching the slider moves the thumb to the finger, and dragging keeps it there; the
// touch is claimed and swallowed. The node's size is the track's (the progress picture's or the
// thumb's when the track is missing), anchored in the middle.
class Slider : public Node {
public:
    using ValueChangedCallback = std::function<void(Slider* slider, float value)>;

    // Picture file names; a missing one leaves that part undrawn.
    static Slider* create(const std::string& track, const std::string& progress, const std::string& thumb,
                          const std::string& thumbPressed);
    // Any sprite may be null.
    static Slider* createWithSprites(Sprite* track, Sprite* progress, Sprite* thumb, Sprite* thumbPressed);
    bool initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb, Sprite* thumbPressed);

    // Setting the minimum or the maximum also resets that end of the allowed range; a maximum
    // not above the minimum becomes the minimum plus one.
    void setMinimumValue(float minimum);
    void setMaximumValue(float maximum);
    float getMinimumValue() const { return _minimum; }
    float getMaximumValue() const { return _maximum; }
    void setMinimumAllowedValue(float value);
    void setMaximumAllowedValue(float value);
    float getMinimumAllowedValue() const { return _minimumAllowed; }
    float getMaximumAllowedValue() const { return _maximumAllowed; }

    // Clamped to the allowed range (and to the minimum and maximum). A change calls back.
    void setValue(float value);
    float getValue() const { return _value; }

    // Called whenever the value changes, from a touch or from code; not when it stays the same.
    void setValueChangedCallback(ValueChangedCallback callback) { _onValueChanged = std::move(callback); }

    // A disabled slider claims no touch and lets go of one it holds.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isDragging() const { return _tracked.get() != nullptr; }

    // The value a touch at `location` (in this node's space) asks for, allowed range applied.
    float valueForLocation(Vec2 location) const;

    Sprite* getTrackSprite() const { return _track; }
    Sprite* getProgressSprite() const { return _progress; }
    Sprite* getThumbSprite() const { return _thumb; }
    Sprite* getThumbPressedSprite() const { return _thumbPressed; }

    void onExit() override;

public:
    Slider() = default;

protected:
    // The range the value is kept in: the allowed one, within the minimum and the maximum.
    float lowestValue() const;
    float highestValue() const;
    // Clamps the value again after a range change (calling back if it moves) and redraws.
    void applyRange();
    void changeValue(float value);
    void layout();
    void setPressed(bool pressed);
    bool isTouchInside(const Touch* touch) const;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    // Children (they hold the references).
    Sprite* _track = nullptr;
    Sprite* _progress = nullptr;
    Sprite* _thumb = nullptr;
    Sprite* _thumbPressed = nullptr;
    Rect _progressRect;  // the progress picture's whole texture rectangle

    float _minimum = 0, _maximum = 1;
    float _minimumAllowed = 0, _maximumAllowed = 1;
    float _value = 0;
    bool _enabled = true;
    RefPtr<Touch> _tracked;
    ValueChangedCallback _onValueChanged;
};

}  // namespace platform
