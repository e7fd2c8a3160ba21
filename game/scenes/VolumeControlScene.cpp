#include "game/scenes/VolumeControlScene.h"

#include "framework/physics/SpriteUtil.h"
#include "framework/services/DefaultMenuItem.h"
#include "framework/services/SoundManager.h"
#include "game/GameFiles.h"
#include "game/layout/Relayout.h"
#include "game/progress/Settings.h"
#include "game/scenes/BackEventLayer.h"
#include "game/scenes/LoadingScene.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Sprite.h"

namespace ZENTOVALE {

using KORVELAB3::SoundManager;
using KORVELAB3::SpriteUtil;

namespace {

// The range is set before the value, so that the value is placed on 0 to 100 and not on the
// slider's default range. Null if the slider cannot be made.
platform::Slider* volumeSlider(float value) {
    platform::Slider* slider =
        platform::Slider::createWithSprites(SpriteUtil::loadSprite(files::SLIDER_BACKGROUND_PNG),
                                            SpriteUtil::loadSprite(files::SLIDER_PROGRESS_PNG),
                                            SpriteUtil::loadSprite(files::SLIDER_KNOB_PNG), nullptr);
    if (!slider) return nullptr;
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setValue(value);
    return slider;
}

// Waits, then drops into its place.
void dropInto(platform::Node* node, platform::Vec2 place) {
    // Pieces that could not be made arrive here as null and are skipped, so init can pass them
    // unchecked.
    if (!node) return;
    node->runAction(
        platform::Sequence::create(platform::DelayTime::create(VolumeControlScene::DROP_DELAY_SECONDS),
                                   platform::MoveTo::create(VolumeControlScene::DROP_SECONDS, place)));
}

}  // namespace

VolumeControlScene* VolumeControlScene::create() {
    return platform::makeAutoreleased<VolumeControlScene>();
}

bool VolumeControlScene::init() {
    if (!Scene::init()) return false;
    const platform::Size size = platform::Director::getInstance()->getVisibleSize();
    const float centre = size.width / 2;
    Anchors::addTo(this);

    if (platform::Sprite* wall = SpriteUtil::loadSprite(files::WALL_VOLUME_PNG)) {
        wall->setPosition(centre, size.height / 2);
        addChild(wall, 1);
    }
    display = SpriteUtil::loadSprite(files::VOLUME_DISPLAY_PNG);
    if (display) {
        display->setPosition(centre, size.height / 2 - 35 + DROP_HEIGHT);
        addChild(display, 2);
    }

    confirmButton = KORVELAB3::DefaultMenuItem::create(files::VOLUME_CONFIRM_BUTTON_1_PNG,
                                                       files::VOLUME_CONFIRM_BUTTON_2_PNG,
                                                       [this](platform::Ref*) { confirmEvent(); });
    platform::Menu* menu = platform::Menu::create();
    if (confirmButton) {
        confirmButton->setPosition(centre, 75 + DROP_HEIGHT);
        menu->addChild(confirmButton);
    }
    menu->setPosition(0, 0);
    addChild(menu, 3);

    // The value is set before the callback: opening the scene changes no volume.
    musicSlider = volumeSlider(SoundManager::getVolumeMusic() * 100);
    if (musicSlider) {
        musicSlider->setPosition(centre, 275 + DROP_HEIGHT);
        musicSlider->setValueChangedCallback(
            [this](platform::Slider*, float value) { changeMusicVolumeEvent(value); });
        addChild(musicSlider, 3);
    }
    effectSlider = volumeSlider(SoundManager::getVolumeEffects() * 100);
    if (effectSlider) {
        effectSlider->setPosition(centre, 170 + DROP_HEIGHT);
        effectSlider->setValueChangedCallback(
            [this](platform::Slider*, float value) { changeEffectVolumeEvent(value); });
        addChild(effectSlider, 3);
    }

    dropInto(display, {centre, size.height / 2 - 35});
    dropInto(confirmButton, {centre, 75});
    dropInto(musicSlider, {centre, 275});
    dropInto(effectSlider, {centre, 170});

    if (BackEventLayer* back = BackEventLayer::create()) {
        back->setBackEvent(this, &VolumeControlScene::confirmEvent);
        addChild(back, 4);
    }
    return true;
}

void VolumeControlScene::confirmEvent() {
    // The button and the back key both confirm; the menu is opened once.
    if (confirmed) return;
    confirmed = true;
    if (volumesChanged) {
        // Kept for the next launch, with the other settings as they are in the file.
        SettingsData settings = Settings::load();
        settings.musicVolume = SoundManager::getVolumeMusic();
        settings.effectVolume = SoundManager::getVolumeEffects();
        Settings::save(settings);
    }
    LoadingScene::load(SceneIdentifier::MENU_SCENE);
}

void VolumeControlScene::changeMusicVolumeEvent(float value) {
    SoundManager::setMusicVolume(value / 100);
    volumesChanged = true;
}

void VolumeControlScene::changeEffectVolumeEvent(float value) {
    SoundManager::setEffectVolume(value / 100);
    volumesChanged = true;
}

}  // namespace ZENTOVALE
