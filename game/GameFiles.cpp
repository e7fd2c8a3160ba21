/*
 * Builds the names of packages and pictures from prefixes, world names and formats, and from them
 * describes the game's content. loadedWhenShowing gives the package sets that can be in memory
 * while a scene shows, and expectedFiles lists files with the kind, scenes, world and size asked
 * of them. loadedPackageIds and loadedWhenShowing share the package name helpers, so a changed
 * naming rule reaches both. World indices run from 0 to WORLD_COUNT - 1, while level ids and
 * narrative pages start at 1. Nothing here touches the disk or keeps state between calls.
 */
#include "game/GameFiles.h"

#include <cstdio>

namespace ZENTOVALE::files {

namespace {

// Guards the look-ups in WORLD_NAMES and WORLD_TITLES that use a caller's index; the name builders
// return an empty string when it fails.
bool validWorld(int world) {
    return world >= 0 && world < WORLD_COUNT;
}

std::string formatted(const char* format, int value) {
    // snprintf cuts the result at 63 characters plus the terminator, so a longer text would lose
    // its end silently.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string formatted(const char* format, const std::string& value) {
    // The first call only measures. A 10-character result gets an 11-byte string, because snprintf
    // also writes a terminator, and the resize cuts that byte off again. A failed or empty result
    // gives an empty string.
    const int length = std::snprintf(nullptr, 0, format, value.c_str());
    if (length <= 0) return {};
    std::string out(size_t(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, value.c_str());
    out.resize(size_t(length));
    return out;
}

ExpectedFile fromEntry(const Entry& e) {
    return {e.name, e.kind, e.scenes, ANY_WORLD, e.width, e.height, e.size};
}

}  // namespace

std::string selectLevelBackgroundPackage(int world) {
    return validWorld(world) ? std::string(SELECT_LEVEL_BACKGROUND_PACKAGE_PREFIX) + WORLD_TITLES[world] : "";
}

std::string worldResourcesPackage(int world) {
    return validWorld(world) ? std::string(WORLD_NAMES[world]) + WORLD_RESOURCES_PACKAGE_SUFFIX : "";
}

std::vector<std::string> loadedPackageIds() {
    std::vector<std::string> ids;
    for (const char* id : MENU_SCENE_PACKAGES)
        ids.emplace_back(id);
    for (const char* id : SELECT_LEVEL_SCENE_PACKAGES)
        ids.emplace_back(id);
    for (int w = 0; w < WORLD_COUNT; ++w)
        ids.push_back(selectLevelBackgroundPackage(w));
    for (const char* id : {TRANSITION_PACKAGE_SCENE_PACKAGE, ABOUT_SCENE_PACKAGE,
                           VOLUME_CONTROL_SCENE_PACKAGE, NEXT_PACKAGE_SCENE_PACKAGE})
        ids.emplace_back(id);
    for (int w = 0; w < WORLD_COUNT; ++w)
        ids.push_back(worldResourcesPackage(w));
    for (const char* id : TUTORIAL_GAME_SCENE_PACKAGES)
        ids.emplace_back(id);
    ids.emplace_back(NARRATIVE_PACKAGE);
    return ids;
}

// Each set is one alternative state of memory: its packages are loaded together, while different
// sets stand for different ways into the scene or different worlds. Expects a single scene, not a
// combination such as the GAME | ABOUT used in expectedFiles, which has no case here.
std::vector<LoadedSet> loadedWhenShowing(Scene scene, int world) {
    // Worlds whose packages count: one, or each of them for a picture every world shows.
    std::vector<int> worlds;
    // Any index outside the range, not just one special value, means every world.
    if (validWorld(world)) {
        worlds.push_back(world);
    } else {
        for (int w = 0; w < WORLD_COUNT; ++w)
            worlds.push_back(w);
    }
    auto list = [](std::initializer_list<const char*> ids) {
        return LoadedSet{std::vector<std::string>(ids.begin(), ids.end()), {}};
    };

    std::vector<LoadedSet> sets;
    switch (scene) {
        case NO_SCENE:
            break;
        case BOOT:
            // One empty set, unlike NO_SCENE's empty list: the scene does show, but with no
            // package loaded.
            sets.push_back({});
            break;
        case NARRATIVE:
            sets.push_back(list({NARRATIVE_PACKAGE}));
            break;
        case MENU:
            // Through the loading screen, or straight back from the world selection.
            sets.push_back(list({MENU_SCENE_PACKAGE, SELECT_WORLD_SCENE_PACKAGE, GOOGLE_BUTTON_PACKAGE}));
            sets.push_back(list({MENU_SCENE_PACKAGE, SELECT_WORLD_SCENE_PACKAGE}));
            break;
        case SELECT_WORLD:
            sets.push_back(list({MENU_SCENE_PACKAGE, SELECT_WORLD_SCENE_PACKAGE}));
            break;
        case SELECT_LEVEL:
            // One set per world rather than one set with all backgrounds, so that no set claims
            // the backgrounds of two worlds at once.
            for (int w : worlds) {
                LoadedSet set = list({SELECT_LEVEL_SCENE_PACKAGE, GAME_LOADER_SCENE_PACKAGE});
                set.packages.push_back(selectLevelBackgroundPackage(w));
                sets.push_back(set);
            }
            break;
        case GAME_LOADER:
            // From the level selection, after the flight to a new world, and after the tutorial
            // (each of the last two comes through a purge that drops the level selection's sheets).
            sets.push_back(list({SELECT_LEVEL_SCENE_PACKAGE, GAME_LOADER_SCENE_PACKAGE}));
            sets.push_back(list({TRANSITION_PACKAGE_SCENE_PACKAGE}));
            sets.push_back(LoadedSet{{worldResourcesPackage(0), TUTORIAL_PACKAGE}, {}});
            break;
        case GAME:
            for (int w : worlds)
                sets.push_back(LoadedSet{{worldResourcesPackage(w)}, {}});
            break;
        case TUTORIAL:
            sets.push_back(LoadedSet{{worldResourcesPackage(0), TUTORIAL_PACKAGE}, {}});
            break;
        case NEXT_PACKAGE:
            sets.push_back(list({NEXT_PACKAGE_SCENE_PACKAGE}));
            break;
        case TRANSITION:
        case ENDING:  // the ending follows the flight straight away
            sets.push_back(list({TRANSITION_PACKAGE_SCENE_PACKAGE}));
            break;
        case ABOUT:
            // From the menu through the loading screen, or after the ending with only the
            // preloaded Earth background sheet.
            sets.push_back(list({ABOUT_SCENE_PACKAGE}));
            sets.push_back(LoadedSet{{}, {BACKGROUND_EARTH_SS_SHEET}});
            break;
        case VOLUME:
            sets.push_back(list({VOLUME_CONTROL_SCENE_PACKAGE}));
            break;
    }
    return sets;
}

std::string levelMap(int levelId) {
    return formatted(LEVEL_MAP_FORMAT, levelId);
}

std::string narrativePicture(int page) {
    return formatted(NARRATIVE_PNG_FORMAT, page);
}
std::string worldOpenPicture(const std::string& worldName) {
    return formatted(WORLD_OPEN_PNG_FORMAT, worldName);
}
std::string worldLockedPicture(const std::string& worldName) {
    return formatted(WORLD_LOCKED_PNG_FORMAT, worldName);
}

std::string inGameBackground(int world, bool right) {
    if (!validWorld(world)) return {};
    // The world name becomes a std::string first, because + cannot join two plain C strings.
    return IN_GAME_BACKGROUND_PREFIX + std::string(WORLD_NAMES[world]) +
           (right ? BACKGROUND_RIGHT_SUFFIX : BACKGROUND_LEFT_SUFFIX);
}

std::string selectLevelBackground(int world, bool right) {
    if (!validWorld(world)) return {};
    return SELECT_LEVEL_BACKGROUND_PREFIX + std::string(WORLD_NAMES[world]) +
           (right ? BACKGROUND_RIGHT_SUFFIX : BACKGROUND_LEFT_SUFFIX);
}

std::string kinematicPicture(const std::string& picture) {
    // Cuts at the first dot: "rock.png" and "rock.big.png" both give "rock" plus the suffix.
    // Without a dot, find returns npos and substr keeps the whole name; a folder with a dot in its
    // name would cut the path short.
    return picture.substr(0, picture.find('.')) + KINEMATIC_PICTURE_SUFFIX;
}

std::vector<ExpectedFile> expectedFiles() {
    std::vector<ExpectedFile> files;
    for (const Entry& e : FIXED_ENTRIES)
        files.push_back(fromEntry(e));

    // These entries name only kind and scene, so world and size stay at ExpectedFile's defaults.
    for (const char* name : ASTEROID_DEFINITIONS)
        files.push_back({name, Kind::BODY, GAME});
    for (const char* name : SATELLITE_DEFINITIONS)
        files.push_back({name, Kind::BODY, GAME});
    for (const char* name : LASER_POST_DEFINITIONS)
        files.push_back({name, Kind::BODY, GAME});

    for (int id = 1; id <= LEVEL_COUNT; ++id)
        files.push_back({levelMap(id), Kind::MAP});

    for (int page = 1; page <= NARRATIVE_PAGE_COUNT; ++page)
        files.push_back(
            {narrativePicture(page), Kind::ANY_PICTURE, NARRATIVE, ANY_WORLD, 854, 480, SizeRule::AT_LEAST});

    for (int w = 0; w < WORLD_COUNT; ++w) {
        files.push_back({worldOpenPicture(WORLD_NAMES[w]), Kind::FRAME_PICTURE, SELECT_WORLD});
        files.push_back({worldLockedPicture(WORLD_NAMES[w]), Kind::FRAME_PICTURE, SELECT_WORLD});
    }
    // Two halves meeting at the screen's centre: each covers half of the widest screen and one
    // point of overlap. The credits show the Earth's.
    for (int w = 0; w < WORLD_COUNT; ++w) {
        // The conditional binds weaker than |, so world 0 gets both scenes and the others GAME
        // alone.
        const unsigned scenes = w == 0 ? GAME | ABOUT : GAME;
        for (bool right : {false, true})
            files.push_back(
                {inGameBackground(w, right), Kind::ANY_PICTURE, scenes, w, 428, 480, SizeRule::AT_LEAST});
    }
    // Laid side by side from the left with 3 points of overlap, together the 1707-point strip
    // the level selection scrolls over.
    for (int w = 0; w < WORLD_COUNT; ++w) {
        // Two pieces of 855 points less the 3 shared ones make 855 + 855 - 3 = 1707.
        for (bool right : {false, true})
            files.push_back({selectLevelBackground(w, right), Kind::ANY_PICTURE, SELECT_LEVEL, w, 855, 480,
                             SizeRule::AT_LEAST});
    }
    return files;
}

}  // namespace ZENTOVALE::files
