#include "framework/services/SoundManagerConfig.h"

#include "platform/audio/AudioEngine.h"

namespace KORVELAB3 {

std::map<Music, std::string> SoundManagerConfig::musicFile;
std::map<Effect, std::string> SoundManagerConfig::effectFile;
const std::string SoundManagerConfig::musicExt = ".ogg";
const std::string SoundManagerConfig::effectExt = ".ogg";

void SoundManagerConfig::init() {
    // The order is the preload order; FXLaserHit is listed twice on purpose (the first file stays).
    addMusic(Music::TITLE_SCREEN, "TitleScreen");
    addMusic(Music::MOVE_ON, "MoveOn");
    addMusic(Music::MAIN_THEME, "MainTheme");
    addMusic(Music::GAME_OVER, "GameOver");
    addMusic(Music::FANFARRE, "Fanfarre");
    addMusic(Music::BUMMER_FANFARRE, "BummerFanfarre");
    addMusic(Music::NARRATIVE, "Narrative");
    addMusic(Music::LOBBY_RADIO, "LobbyRadio");

    addEffect(Effect::FXTocLASER, "FXTocLASER");
    addEffect(Effect::FXTocLASERlow, "FXTocLASERlow");
    addEffect(Effect::FXElevator, "FXElevator");
    addEffect(Effect::FXLaserOn, "FXLaserOn");
    addEffect(Effect::FXLaserHit, "FXLaserHit");
    addEffect(Effect::FXChangeWorld, "FXChangeWorld");
    addEffect(Effect::FXRetractedRope, "FXRetractedRope");
    addEffect(Effect::FXLaserHit, "FXLaserHit");
    addEffect(Effect::FXAsteroidFast, "FXAsteroidFast");
    addEffect(Effect::FXCatch, "FXCatch");
    addEffect(Effect::FXMonkey1, "FXMonkey1");
    addEffect(Effect::FXMonkey2, "FXMonkey2");
    addEffect(Effect::FXMonkey3, "FXMonkey3");
    addEffect(Effect::FXMonkey4, "FXMonkey4");
    addEffect(Effect::FXShoot, "FXShoot");
    addEffect(Effect::FXSnap, "FXSnap");
    addEffect(Effect::FXRetract, "FXRetract");
    addEffect(Effect::FXForceField, "FXForceField");
    addEffect(Effect::FXBumpLow, "FXBumpLow");
    addEffect(Effect::FXMovePauseWindow, "FXMovePauseWindow");
    addEffect(Effect::FXMovePauseWindowEnd, "FXMovePauseWindowEnd");
}

// The audio engine finds bare file names through the same search paths (the sound folders are on
// them), so the names are handed over as they are and the engine resolves them.
void SoundManagerConfig::addMusic(Music music, const std::string& key) {
    const std::string file = key + musicExt;
    platform::AudioEngine::get().preloadBackgroundMusic(file);
    musicFile.emplace(music, file);
}

void SoundManagerConfig::addEffect(Effect effect, const std::string& key) {
    const std::string file = key + effectExt;
    platform::AudioEngine::get().preloadEffect(file);
    effectFile.emplace(effect, file);
}

}  // namespace KORVELAB3
