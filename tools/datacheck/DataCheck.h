#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/GameFiles.h"

namespace platform {
class TMXMapInfo;
}

// Proves that a data folder holds every file the game loads, in a form the engine reads: pictures
// as files or sheet frames where the code expects them (and in a package loaded when they show),
// sheets whose frames lie inside their pictures, a catalogue without empty packages or dangling
// references, sounds that decode, fonts with every printable ASCII glyph, body definitions that
// load. Each problem is one line naming the file and what is wrong.
namespace zvtools {

struct ExpectedSound {
    std::string file;
    bool loopingMusic = false;  // should run long enough to loop without tiring the ear
};

// The names to look for.
struct DataInventory {
    std::vector<ZENTOVALE::files::ExpectedFile> files;
    std::vector<std::string> asteroidDefinitions;  // their pictures also need the "_s.png" variant
    std::vector<ExpectedSound> sounds;
    std::vector<std::string> packages;  // package ids the code loads
    // Fonts in the data for the tools and the engine's tests, not for the game: checked like the
    // game's, never reported as unused.
    std::vector<std::string> toolFonts;
    // Maps no catalogue names that are there on purpose (the tutorial's, the demos): checked like
    // the catalogue's, never reported as unused.
    std::vector<std::string> looseMaps;
};

// The game's own names: the registry of game/GameFiles.h and the sound manager's tables.
DataInventory gameInventory();

struct DataCheckOptions {
    // Warn about pictures, sounds and definitions that nothing names (usually a misspelt name).
    bool reportUnused = true;
    uint64_t maxDataBytes = 60ull * 1024 * 1024;
};

struct DataReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> notes;  // what was looked at
    bool ok() const { return errors.empty(); }
};

// Checks the data folder (the one holding resources/) against the inventory, looking names up
// through the game's search paths. Uses the engine's file lookup and caches (they are cleared
// first and the search paths restored afterwards); physics definitions stay cached by name for
// the rest of the process, so two data folders checked in one process should not share names.
DataReport checkData(const std::string& dataDir, const DataInventory& inventory,
                     const DataCheckOptions& options = {});

// One map against the level schema, and what the engine's map reader says of it: one line per
// finding ("layer \"L\", object \"N\" (id I): what is wrong"). `label` names the map in the
// schema's lines; `read`, when given, keeps the map as read. Needs the search paths of a data
// folder (checkData or checkMaps sets them) for the files the map names.
// `catalogue`: the level catalogue names it, so it must have all a shipped level has.
std::vector<std::string> checkLevelMap(const std::string& path, const std::string& label,
                                       platform::TMXMapInfo* read = nullptr, bool catalogue = false);

// The maps given (paths as the user wrote them) against the schema, with the data folder's files:
// one error "MAP: finding" per finding. A map whose file name the data folder's level catalogue
// names is checked as a catalogue level; two maps with the same "idea" are an error.
// `asCatalogue`: every map is checked as a catalogue level.
DataReport checkMaps(const std::string& dataDir, const std::vector<std::string>& maps,
                     bool asCatalogue = false);

// The report as text: errors, then warnings, then a summary line.
std::string formatReport(const DataReport& report);

}  // namespace zvtools
