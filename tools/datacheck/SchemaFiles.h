#pragma once

#include <map>
#include <string>

#include "game/levels/LevelSchema.h"

// The files written from the level schema for the designers: the Tiled project (project file,
// object types, one template per kind, the shared tileset) and the reference section of the
// levels' README.md. Generated, never edited by hand: a test checks the committed copies.
namespace zvtools {

// The template file of a kind, inside templates/ ("LaserPost" -> "laser_post.tx").
std::string templateName(const ZENTOVALE::LevelSchema::ObjectKind& kind);

// Relative path inside data/resources/levels -> contents.
std::map<std::string, std::string> tiledProjectFiles();

// The reference of the map format, in Markdown.
std::string schemaReference();

// The guide's text with its reference section (between the two markers below) replaced by the
// current reference; "" when the markers are missing.
std::string withCurrentReference(const std::string& guide);
inline constexpr const char* REFERENCE_BEGIN =
    "<!-- reference: written by zv-datacheck --write-tiled-project -->";
inline constexpr const char* REFERENCE_END = "<!-- end of reference -->";

// Writes every file above into `dir` (the README.md there must exist, with the markers); false
// with the reason in `why`.
bool writeTiledProject(const std::string& dir, std::string& why);

}  // namespace zvtools
