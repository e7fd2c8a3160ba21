/*
 * Keeps one number within a range and shows it with up to four child sprites. Code and touches
 * both end in changeValue(), which clamps, stores, lays the sprites out and then calls back, in
 * that order. Touches are first converted to a value by valueForLocation(), the inverse of the
 * placing done in layout(). A touch is followed from its beginning until it ends, is cancelled, or
 * the slider is disabled or leaves the scene; _tracked holds it meanwhile.
 */
#include "platform/scene/Slider.h"

#include <algorithm>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Touch.h"
#include "platform/scene/Sprite.h"

namespace platform {

namespace {

Sprite* spriteFor(const std::string& file) {
    // An empty name gives a null sprite, which the rest of the class accepts as a missing part.
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

Slider* Slider::create(const std::string& track, const std::string& progress, const std::string& thumb,
                       const std::string& thumbPressed) {
    return createWithSprites(spriteFor(track), spriteFor(progress), spriteFor(thumb),
                             spriteFor(thumbPressed));
}

Slider* Slider::createWithSprites(Sprite* track, Sprite* progress, Sprite* thumb, Sprite* thumbPressed) {
    auto* slider = new Slider();
    if (slider->initWithSprites(track, progress, thumb, thumbPressed)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return nullptr;
}

bool Slider::initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb, Sprite* thumbPressed) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Opacity and colour set on the slider must reach its child sprites, as it draws nothing
    // itself.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    _track = track;
    _progress = progress;
    _thumb = thumb;
    _thumbPressed = thumbPressed;
    // Back to front: track, fill, thumb.
    int z = 0;
    for (Sprite* sprite : {_track, _progress, _thumb, _thumbPressed}) {
        if (sprite) addChild(sprite, z++);
    }
    if (_track) {
        setContentSize(_track->getContentSize());
    } else if (_progress) {
        setContentSize(_progress->getContentSize());
    } else if (_thumb) {
        setContentSize(_thumb->getContentSize());
    }
    if (_track) _track->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (_progress) {
        // Saved before the first layout(), which overwrites the sprite's rectangle with the cut
        // one; each later cut starts from this whole.
        _progressRect = _progress->getTextureRect();
        // Anchored at its left end, so the fill keeps its start as its width changes.
        _progress->setAnchorPoint(Vec2(0, 0.5f));
    }
    if (_thumb) _thumb->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (_thumbPressed) _thumbPressed->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setPressed(false);
    layout();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// --- range and value --------------------------------------------------------------------------

void Slider::setMinimumValue(float minimum) {
    _minimum = minimum;
    _minimumAllowed = minimum;
    // The range must never be empty, as layout() divides by its length. From 0..1, a minimum of 3
    // gives 3..4, and a value of 0 then moves to 3 and calls back.
    if (_maximum <= _minimum) {
        _maximum = _minimum + 1;
        _maximumAllowed = _maximum;
    }
    applyRange();
}

void Slider::setMaximumValue(float maximum) {
    _maximum = maximum;
    _maximumAllowed = maximum;
    // The minimum wins here too: with a minimum of 3, asking for a maximum of 2 gives 4.
    if (_maximum <= _minimum) {
        _maximum = _minimum + 1;
        _maximumAllowed = _maximum;
    }
    applyRange();
}

void Slider::setMinimumAllowedValue(float value) {
    _minimumAllowed = value;
    applyRange();
}

void Slider::setMaximumAllowedValue(float value) {
    _maximumAllowed = value;
    applyRange();
}

float Slider::lowestValue() const {
    // Allowed limits are stored as given and held to the range only when read, so a limit of -5 in
    // a range of 0..10 counts as 0.
    return std::clamp(_minimumAllowed, _minimum, _maximum);
}

float Slider::highestValue() const {
    // An allowed range turned inside out shrinks to its lower end.
    return std::max(lowestValue(), std::clamp(_maximumAllowed, _minimum, _maximum));
}

void Slider::applyRange() {
    // Needed even when the value stays put: a new range moves the thumb, and changeValue() returns
    // early on an unchanged value.
    layout();
    changeValue(_value);
}

void Slider::setValue(float value) {
    changeValue(value);
}

void Slider::changeValue(float value) {
    value = std::clamp(value, lowestValue(), highestValue());
    if (value == _value) return;
    _value = value;
    // Value and sprites are up to date before the callback runs, so it sees the new state.
    layout();
    if (_onValueChanged) {
        // The callback may remove this slider or set another callback.
        RefPtr<Slider> keep(this);
        // Calling a copy keeps the running function alive if the callback replaces the stored one.
        ValueChangedCallback callback = _onValueChanged;
        callback(this, _value);
    }
}

float Slider::valueForLocation(Vec2 location) const {
    const float width = _contentSize.width;
    const float fraction = width > 0 ? std::clamp(location.x / width, 0.f, 1.f) : 0.f;
    // On a track 200 wide with range 0..10 and allowed maximum 6, a touch at x = 150 asks for 7.5
    // and gets 6.
    return std::clamp(_minimum + fraction * (_maximum - _minimum), lowestValue(), highestValue());
}

void Slider::layout() {
    const float width = _contentSize.width, height = _contentSize.height;
    const float fraction = std::clamp((_value - _minimum) / (_maximum - _minimum), 0.f, 1.f);
    const Vec2 thumbAt(fraction * width, height / 2);
    if (_track) _track->setPosition(width / 2, height / 2);
    if (_thumb) _thumb->setPosition(thumbAt);
    if (_thumbPressed) _thumbPressed->setPosition(thumbAt);
    if (_progress) {
        // The fill runs from the left end to the thumb, cut out of the progress picture.
        Rect shown = _progressRect;
        // A progress picture narrower than the track is never read past its edge: if it is 180
        // wide, a thumb at 50 shows 50 and a thumb at 190 shows 180.
        shown.size.width = std::min(thumbAt.x, _progressRect.size.width);
        _progress->setTextureRect(shown);
        _progress->setPosition(0, height / 2);
    }
}

// --- touches ----------------------------------------------------------------------------------

void Slider::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        // Later events of the dropped touch no longer match _tracked and are ignored; the value
        // stays where the drag left it.
        _tracked = nullptr;
        setPressed(false);
    }
}

void Slider::setPressed(bool pressed) {
    // Without a pressed picture the normal thumb stays visible while held.
    if (_thumb) _thumb->setVisible(!pressed || !_thumbPressed);
    if (_thumbPressed) _thumbPressed->setVisible(pressed);
}

void Slider::onExit() {
    // A touch's end does not reach a slider that has left the scene: do not wait for it.
    _tracked = nullptr;
    setPressed(false);
    Node::onExit();
}

bool Slider::isTouchInside(const Touch* touch) const {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // The track's box, widened to take in the thumb at either end.
    const Size thumb = _thumb ? _thumb->getContentSize() : Size();
    const float h = _contentSize.height;
    // For a 200 x 10 track and a 40 x 40 thumb this is x from -20 to 220 and y from -15 to 25. A
    // thumb lower than the track leaves the track's height.
    const Rect area(-thumb.width / 2, std::min(0.f, (h - thumb.height) / 2), _contentSize.width + thumb.width,
                    std::max(h, thumb.height));
    return area.containsPoint(p);
}

bool Slider::onTouchBegan(Touch* touch) {
    // Returning false declines the touch, leaving it to other listeners.
    if (!_enabled || !isTouchInside(touch)) return false;
    RefPtr<Slider> keep(this);
    // Set before the value changes, so isDragging() is already true inside the callback.
    _tracked = touch;
    setPressed(true);
    changeValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    if (touch != _tracked.get()) return;
    RefPtr<Slider> keep(this);
    changeValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
}

void Slider::onTouchEnded(Touch* touch) {
    if (touch != _tracked.get()) return;
    RefPtr<Slider> keep(this);
    // Released first, so the callback for the final position sees isDragging() false.
    _tracked = nullptr;
    setPressed(false);
    changeValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
}

void Slider::onTouchCancelled(Touch* touch) {
    if (touch != _tracked.get()) return;
    // Unlike a normal end, a cancel ignores the touch's last location and keeps the value already
    // reached.
    _tracked = nullptr;
    setPressed(false);
}

}  // namespace platform
