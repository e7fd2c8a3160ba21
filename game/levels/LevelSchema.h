#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace platform {
class TMXObjectGroup;
}

namespace ZENTOVALE {

class Level;

// Everything a level map may hold, in one table: the map's own properties, and per object layer
// what each object becomes and the properties it reads (type, unit, default, range, whether it is
// required), with the rules between objects. The level builds its objects through this table, the
// level checker reports what breaks it, and the Tiled project and the designer's reference are
// written from it.
//
// A new kind of map object is one row of kinds() and one class with its build step in Level.
namespace LevelSchema {

enum class Type { INTEGER, NUMBER, BOOLEAN, TEXT };

// What the game does with a value outside the range.
enum class OutOfRange {
    REPORT,  // plays it as written; only the checker says so
    CLAMP,   // takes the nearest end of the range, with a warning
};

struct Property {
    // A name with "%d" is a numbered series: 1, 2, ... up to the first one absent.
    const char* name = "";
    Type type = Type::TEXT;
    const char* unit = "";  // "" for none
    // The value an absent property reads as; null: no default (the property is required).
    const char* defaultValue = nullptr;
    double min = 0;  // the allowed range, both ends included
    double max = 0;
    bool required = false;
    // Required only of the maps the level catalogue names (the loose demo and tutorial maps may
    // leave it out).
    bool catalogueOnly = false;
    OutOfRange outOfRange = OutOfRange::REPORT;
    const char* note = "";  // what it does, for the reference
    enum class Names { NOTHING, DEFINITION, PICTURE };
    // A file the property names must exist; without it the object is left out.
    Names names = Names::NOTHING;
    // Seconds that become frames: they must be whole frames (multiples of 1/60 s).
    bool wholeFrames = false;
    // What the kind's template starts with; null: nothing (the property is left to its default).
    const char* example = nullptr;
};

enum class Shape { RECTANGLE, POLYGON };

struct ObjectKind {
    const char* layer;
    const char* type;     // the object's kind in the editor (Tiled's "type", later "class")
    const char* becomes;  // for the reference
    // Only the object of this name becomes an element ("spaceship"); null: every object does.
    const char* onlyName;
    // The body definitions it is built from; empty: its "phDef" names one.
    std::vector<const char*> definitions;
    bool physics;      // it reads the common physics properties too
    bool inPlayfield;  // a solution needs it: it must lie inside the narrowest screen
    Shape shape;
    const char* note;  // what else the reference should say; "" for nothing
    std::vector<Property> properties;
    // Builds one object into the level; null for objects that other objects read (paths).
    void (Level::*build)(const platform::ValueMap& object);
};

// The properties every physics object reads (ship, astronauts, asteroids, satellites, posts, aliens).
const std::vector<Property>& physicsProperties();
// The map's own properties.
const std::vector<Property>& mapProperties();
// The object layers, in the order the level builds them.
const std::vector<ObjectKind>& kinds();
const ObjectKind* kindOfLayer(const std::string& layer);
// The property of that name a kind reads ("target2" finds "target%d"), the physics ones included.
const Property* propertyOf(const ObjectKind& kind, const std::string& name);

// The tile layer and the tile in it the level hides; the narrowest screen's playfield in points.
inline constexpr const char* TILES_LAYER = "Tiles";
inline constexpr int MARKER_COLUMN = 0;
inline constexpr int MARKER_ROW = 14;  // from the top
inline constexpr float PLAYFIELD_WIDTH = 640.0f;
inline constexpr float PLAYFIELD_HEIGHT = 480.0f;
inline constexpr float POINTS_PER_METRE = 32.0f;
inline constexpr int FRAMES_PER_SECOND = 60;

// A property's value as the level reads it: the map's text converted to the property's type, the
// default when absent, held to the range when the property clamps.
platform::Value read(const Property& property, const platform::ValueMap& object, const std::string& name);
// By name, for a kind (the physics properties included); a name the kind does not read is Null.
platform::Value read(const ObjectKind& kind, const platform::ValueMap& object, const std::string& name);

// What the check reads of a map.
struct MapContent {
    std::string file;  // as messages name it
    const platform::ValueMap* properties = nullptr;
    std::vector<const platform::TMXObjectGroup*> groups;
    float heightPixels = 0;  // polygon points are turned bottom-up against it
    bool hasTilesLayer = false;
    bool hasMarkerTile = false;
    bool catalogue = false;  // the level catalogue names it: it must have what a shipped level has
};

// Answers whether the files a map names are there: "" when it is, else why not.
struct Files {
    std::function<std::string(const std::string& definition)> definition;
    std::function<std::string(const std::string& picture)> picture;
};

struct Finding {
    enum class Effect {
        NONE,       // the game plays it as written; a designer's mistake all the same
        CORRECTED,  // the game changes a value, and says so
        LEFT_OUT,   // the game leaves the object (or a beam, a path) out, and says so
    };
    std::string layer;  // "" for the map itself
    std::string objectName;
    int objectId = -1;
    std::string rule;  // what is wrong, and what the game does about it
    Effect effect = Effect::NONE;
    // The object as the check saw it (null for the map), and the property whose beam or path was
    // left out ("" when the whole object was).
    const platform::ValueMap* object = nullptr;
    std::string part;

    // "layer \"L\", object \"N\" (id I): rule", or the rule alone for the map.
    std::string text() const;
};

std::vector<Finding> check(const MapContent& map, const Files& files);
// The files as the game finds them: definitions through the definition manager (which caches
// them), pictures as files or frames of the sheets loaded.
Files engineFiles();

// Whether the check left this object (or the beam or path its property `part` names) out.
bool leftOut(const std::vector<Finding>& findings, const platform::ValueMap& object,
             const std::string& part = "");

}  // namespace LevelSchema
}  // namespace ZENTOVALE
