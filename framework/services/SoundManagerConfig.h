#pragma once

#include <map>
#include <string>

namespace KORVELAB3 {

// Background music; the file is the key (below) followed by ".ogg".
enum class Music {
    TITLE_SCREEN = 0,     // "TitleScreen"
    MOVE_ON = 1,          // "MoveOn"
    MAIN_THEME = 2,       // "MainTheme"
    GAME_OVER = 3,        // "GameOver"
    FANFARRE = 4,         // "Fanfarre"
    BUMMER_FANFARRE = 5,  // "BummerFanfarre"
    LOBBY_RADIO = 6,      // "LobbyRadio"
    NARRATIVE = 7,        // "Narrative"
    NO_MUSIC = 8,         // no file: nothing was started
};

// Sound effects, named by their keys; the file is the key followed by ".ogg".
// NONE (0), 1 and 13 have no file: NONE is the silent click of an image button.
enum class Effect {
    NONE = 0,
    FXAsteroidFast = 2,
    FXCatch = 3,
    FXMonkey1 = 4,
    FXMonkey2 = 5,
    FXMonkey3 = 6,
    FXMonkey4 = 7,
    FXRetract = 8,
    FXShoot = 9,
    FXSnap = 10,
    FXForceField = 11,
    FXBumpLow = 12,
    FXMovePauseWindow = 14,
    FXMovePauseWindowEnd = 15,
    FXChangeWorld = 16,
    FXRetractedRope = 17,
    FXLaserOn = 18,
    FXLaserHit = 19,
    FXTocLASER = 20,
    FXTocLASERlow = 21,
    FXElevator = 22,
};

// The sound tables: which file each music and effect plays. Filled (and preloaded) once at
// start-up by init, through SoundManager::init.
class SoundManagerConfig {
public:
    static std::map<Music, std::string> musicFile;
    static std::map<Effect, std::string> effectFile;
    static const std::string musicExt;
    static const std::string effectExt;

    SoundManagerConfig() = delete;

    static void init();

    // file = key + extension, preloaded now; a value already registered keeps its first file.
    static void addMusic(Music music, const std::string& key);
    static void addEffect(Effect effect, const std::string& key);
};

}  // namespace KORVELAB3
