#include "game/levels/LevelSchema.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include "framework/physics/PhElementDefManager.h"
#include "game/GameFiles.h"
#include "game/levels/Level.h"
#include "platform/base/FileUtils.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/scene/TMXObjectGroup.h"

namespace ZENTOVALE {
namespace LevelSchema {

using platform::Value;
using platform::valueAt;
using platform::ValueMap;
using Effect = Finding::Effect;
using Names = Property::Names;

namespace {

constexpr double kAny = std::numeric_limits<double>::infinity();

// The attributes the map reader puts beside an object's properties: never custom properties.
const std::set<std::string> kAttributes = {"id",
                                           "name",
                                           "type",
                                           "x",
                                           "y",
                                           "width",
                                           "height",
                                           "rotation",
                                           "visible",
                                           "gid",
                                           "points",
                                           "polygon",
                                           "polyline",
                                           "ellipse",
                                           "point",
                                           "text",
                                           "flippedHorizontally",
                                           "flippedVertically"};

Property make(const char* name, Type type, const char* unit, const char* defaultValue, double min, double max,
              const char* note) {
    Property p;
    p.name = name;
    p.type = type;
    p.unit = unit;
    p.defaultValue = defaultValue;
    p.min = min;
    p.max = max;
    p.required = false;
    p.outOfRange = OutOfRange::REPORT;
    p.note = note;
    return p;
}

Property number(const char* name, const char* unit, const char* defaultValue, double min, double max,
                const char* note) {
    return make(name, Type::NUMBER, unit, defaultValue, min, max, note);
}

Property integer(const char* name, const char* unit, const char* defaultValue, double min, double max,
                 const char* note) {
    return make(name, Type::INTEGER, unit, defaultValue, min, max, note);
}

Property required(Property property) {
    property.required = true;
    property.defaultValue = nullptr;
    return property;
}

Property catalogueOnly(Property property) {
    property.catalogueOnly = true;
    return property;
}

Property clamped(Property property) {
    property.outOfRange = OutOfRange::CLAMP;
    return property;
}

Property naming(Property property, Names names) {
    property.names = names;
    return property;
}

Property frames(Property property) {
    property.wholeFrames = true;
    return property;
}

Property text(const char* name, const char* note) {
    return make(name, Type::TEXT, "", "", -kAny, kAny, note);
}

Property boolean(const char* name, const char* note) {
    return make(name, Type::BOOLEAN, "", "false", 0, 1, note);
}

Property example(Property property, const char* value) {
    property.example = value;
    return property;
}

Property phDef(const char* definition) {
    return example(naming(required(text("phDef", "its body definition")), Names::DEFINITION), definition);
}

std::vector<ObjectKind> makeKinds() {
    const Property oxygen = clamped(integer("oxygen", "s", "0", 0, 86400,
                                            "seconds of air; 0: never runs out; held to 0 to 86400 (a day)"));
    const Property colour[] = {
        example(required(integer("colorR", "", nullptr, 0, 255, "red")), "255"),
        example(required(integer("colorG", "", nullptr, 0, 255, "green")), "255"),
        example(required(integer("colorB", "", nullptr, 0, 255, "blue")), "255"),
    };
    return {
        {"Satellites",
         "Satellite",
         "a drifting satellite",
         nullptr,
         {},
         true,
         false,
         Shape::RECTANGLE,
         "a definition whose picture is satellite_a1_1.png blinks as the large satellite, any other as the "
         "small one",
         {phDef("satellite_a1.xml")},
         &Level::buildSatellite},
        {"Asteroids",
         "Asteroid",
         "an asteroid",
         nullptr,
         {},
         true,
         false,
         Shape::RECTANGLE,
         "its velocities wait for \"delayForces\" before they apply",
         {phDef("asteroid_big.xml"),
          boolean("kinematic", "true: a kinematic body on a fixed course, with the \"_s.png\" picture"),
          number("gravityRadius", "points", "0", 0, 100000, "radius of its gravity field; 0: no field"),
          number("gravity", "", "0", -kAny, kAny, "field strength times 6.69 (6.69: strength 1)"),
          number("delayForces", "s", "0", 0, kAny,
                 "seconds before its velocities apply, truncated to whole")},
         &Level::buildAsteroid},
        {"Astronauts",
         "Astronaut",
         "an astronaut to rescue",
         nullptr,
         {files::ASTRONAUT_BODY_XML, files::ASTRONAUT_HEAD_XML},
         true,
         true,
         Shape::RECTANGLE,
         "the common properties apply to its body; a map needs at least one",
         {oxygen},
         &Level::buildAstronaut},
        {"Decorations",
         "Decoration",
         "a picture without a body",
         nullptr,
         {},
         false,
         false,
         Shape::RECTANGLE,
         "no defaults: every property is applied as read (absent scale is 0, invisible; absent colour is "
         "black; absent opacity is transparent); it turns by the object's own rotation",
         {example(naming(required(text("image", "its picture, a file or a sheet frame")), Names::PICTURE),
                  "decoration_star.png"),
          example(required(number("scaleX", "", nullptr, -kAny, kAny, "horizontal scale")), "1"),
          example(required(number("scaleY", "", nullptr, -kAny, kAny, "vertical scale")), "1"), colour[0],
          colour[1], colour[2],
          example(required(integer("opacity", "", nullptr, 0, 255, "255: opaque")), "255")},
         &Level::buildDecoration},
        {"Aliens",
         "Alien",
         "a patrolling alien",
         nullptr,
         {files::ALIEN_XML},
         true,
         false,
         Shape::RECTANGLE,
         "its name names its path, the \"AliensMove\" polygon of that name; nameless, it stays put",
         {number("force", "", "0", -kAny, kAny, "push of its field"),
          number("radius", "points", "0", 0, kAny, "radius of its field; 0: no field")},
         &Level::buildAlien},
        {"Objects",
         "Spaceship",
         "the player's ship",
         "spaceship",
         {files::SPACESHIP_XML},
         true,
         true,
         Shape::RECTANGLE,
         "only the object named \"spaceship\" is read; without it the ship stands at (16, 16)",
         {},
         &Level::buildSpaceship},
        {"Lasers",
         "LaserPost",
         "a laser post; posts are also the beams' targets",
         nullptr,
         {},
         true,
         true,
         Shape::RECTANGLE,
         "beam %d runs from 1 up to the first absent \"target%d\"",
         {phDef("laser_post.xml"), number("laserForce", "", "0", -kAny, kAny, "push of its beams"),
          text("target%d", "the name of another object of the layer that beam %d aims at"),
          frames(number("initialDelay%d", "s", "0", 0, kAny, "beam %d is off until then")),
          frames(number("timeOn%d", "s", "0", 0, kAny, "beam %d stays on; 0: never goes off")),
          frames(number("timeOff%d", "s", "0", 0, kAny, "beam %d stays off; 0: off for good after one on"))},
         &Level::buildLaser},
        {"AliensMove",
         "AlienPath",
         "the path of the alien of the same name",
         nullptr,
         {},
         false,
         true,
         Shape::POLYGON,
         "a polygon at the map's origin (x 0, y 0: its points are map coordinates), at least two points, "
         "each at least 1 m from the next (the last and the first included); leg %d leaves point %d",
         {example(integer("mDefault", "m/s", "0", 0, 59, "speed of every leg without its own"), "2"),
          integer("m%d", "m/s", "0", 0, 59, "speed of leg %d; 0: \"mDefault\""),
          number("p%d", "s", "0", 0, kAny, "wait at point %d")},
         nullptr},
    };
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// A number without trailing zeros.
std::string shown(double v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// The series member's name for beam or point n.
std::string nth(const char* name, int n) {
    std::string s = name;
    const size_t at = s.find("%d");
    if (at != std::string::npos) s.replace(at, 2, std::to_string(n));
    return s;
}

bool isSeries(const Property& property) {
    return std::strstr(property.name, "%d") != nullptr;
}

bool matches(const Property& property, const std::string& name) {
    if (!isSeries(property)) return name == property.name;
    const std::string pattern = property.name;
    const std::string prefix = pattern.substr(0, pattern.find("%d"));
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string digits = name.substr(prefix.size());
    return digits[0] != '0' && digits.find_first_not_of("0123456789") == std::string::npos &&
           digits.size() < 6;
}

// The whole text as a number of the property's type; false when it does not parse.
bool parses(const Value& value, Type type, double& out) {
    if (value.getType() != Value::Type::STRING) {
        out = value.asDouble();
        return type != Type::INTEGER || out == std::trunc(out);
    }
    const std::string& s = value.asString();
    if (type == Type::BOOLEAN) {
        out = value.asBool() ? 1 : 0;
        return s == "true" || s == "false" || s == "1" || s == "0";
    }
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    if (*end != '\0' || errno == ERANGE) return false;
    return type != Type::INTEGER || out == std::trunc(out);
}

const char* typeName(Type type) {
    switch (type) {
        case Type::INTEGER:
            return "a whole number";
        case Type::NUMBER:
            return "a number";
        case Type::BOOLEAN:
            return "true or false";
        case Type::TEXT:
            return "text";
    }
    return "";
}

class Checker {
public:
    Checker(const MapContent& map, const Files& files) : _map(map), _files(files) {}

    std::vector<Finding> run() {
        checkMapItself();
        for (const platform::TMXObjectGroup* group : _map.groups) {
            if (!group) continue;
            const ObjectKind* kind = kindOfLayer(group->getGroupName());
            if (!kind) {
                if (!group->getObjects().empty())
                    mapFinding("layer " + quoted(group->getGroupName()) +
                               " is no layer the game reads; its objects are ignored");
                continue;
            }
            std::vector<const platform::TMXObjectGroup*>& layer = _layers[kind->layer];
            if (!layer.empty()) {
                mapFinding("a second layer " + quoted(kind->layer) + "; the game reads only the first");
                continue;
            }
            layer.push_back(group);
        }
        for (const ObjectKind& kind : kinds())
            checkLayer(kind);
        checkPaths();
        return std::move(_findings);
    }

private:
    void mapFinding(const std::string& rule) {
        Finding f;
        f.rule = rule;
        _findings.push_back(std::move(f));
    }

    void finding(const ObjectKind& kind, const ValueMap& object, const std::string& rule,
                 Effect effect = Effect::NONE, const std::string& part = "") {
        Finding f;
        f.layer = kind.layer;
        f.objectName = valueAt(object, "name").asString();
        f.objectId = valueAt(object, "id").asInt();
        f.rule = rule;
        f.effect = effect;
        f.object = &object;
        f.part = part;
        _findings.push_back(std::move(f));
    }

    std::vector<const ValueMap*> objectsOf(const char* layer) const {
        std::vector<const ValueMap*> out;
        auto it = _layers.find(layer);
        if (it == _layers.end()) return out;
        for (const platform::TMXObjectGroup* group : it->second) {
            for (const Value& entry : group->getObjects())
                out.push_back(&entry.asValueMap());
        }
        return out;
    }

    const ValueMap* objectNamed(const char* layer, const std::string& name) const {
        for (const ValueMap* object : objectsOf(layer)) {
            if (valueAt(*object, "name").asString() == name) return object;
        }
        return nullptr;
    }

    void checkMapItself() {
        if (!_map.hasTilesLayer) {
            mapFinding(std::string("no tile layer ") + quoted(TILES_LAYER));
        } else if (!_map.hasMarkerTile) {
            mapFinding(std::string("the tile layer ") + quoted(TILES_LAYER) + " has no tile at column " +
                       std::to_string(MARKER_COLUMN) + ", row " + std::to_string(MARKER_ROW));
        }
        static const ValueMap empty;
        const ValueMap& properties = _map.properties ? *_map.properties : empty;
        const bool tutorial = valueAt(properties, "tutorial").asBool();
        for (const Property& property : mapProperties()) {
            const Value& value = valueAt(properties, property.name);
            if (value.isNull()) {
                if (property.required && !tutorial && (_map.catalogue || !property.catalogueOnly))
                    mapFinding(std::string("no map property ") + quoted(property.name) + " (" +
                               property.note + ")");
                continue;
            }
            if (const std::string problem = valueProblem(property, property.name, value); !problem.empty())
                mapFinding(problem);
        }
        for (const auto& [name, value] : properties) {
            (void)value;
            if (std::none_of(mapProperties().begin(), mapProperties().end(),
                             [&](const Property& p) { return matches(p, name); }))
                mapFinding("map property " + quoted(name) + " is not one the game reads; it is ignored");
        }
        const Value& gold = valueAt(properties, "gold");
        const Value& silver = valueAt(properties, "silver");
        if (!gold.isNull() && !silver.isNull() && !(gold.asInt() < silver.asInt()))
            mapFinding("\"gold\" " + gold.asString() + " is not below \"silver\" " + silver.asString());
    }

    // What is wrong with a present value, "" when nothing; with the reading the game makes of it.
    std::string valueProblem(const Property& property, const std::string& name, const Value& value) const {
        if (property.type == Type::TEXT) return "";
        double v = 0;
        const std::string as = quoted(name) + " " + value.asString();
        if (!parses(value, property.type, v)) {
            return as + " is not " + typeName(property.type) + "; read as " +
                   shown(read(property, ValueMap{{name, value}}, name).asDouble());
        }
        if (!std::isfinite(v)) return as + " is not a finite number";
        const std::string unit = *property.unit ? std::string(" ") + property.unit : "";
        const char* after = property.outOfRange == OutOfRange::CLAMP ? "; read as " : "";
        if (v < property.min)
            return as + " is below " + shown(property.min) + unit +
                   (*after ? after + shown(property.min) : "");
        if (v > property.max)
            return as + " is above " + shown(property.max) + unit +
                   (*after ? after + shown(property.max) : "");
        if (property.wholeFrames) {
            const double frames = v * FRAMES_PER_SECOND;
            if (std::fabs(frames - std::round(frames)) > 1e-3)
                return as + " s is not a whole number of frames (1/60 s); read as " +
                       shown(std::round(frames)) + " frames";
        }
        return "";
    }

    // Laser times are rounded to whole frames (and below 0 are 0) by the beam's timetable.
    static Effect effectOf(const Property& property) {
        if (property.wholeFrames) return Effect::CORRECTED;
        if (property.outOfRange == OutOfRange::CLAMP) return Effect::CORRECTED;
        return Effect::NONE;
    }

    void checkLayer(const ObjectKind& kind) {
        const std::vector<const ValueMap*> objects = objectsOf(kind.layer);
        int ships = 0;
        for (const ValueMap* entry : objects) {
            const ValueMap& object = *entry;
            if (kind.onlyName) {
                if (valueAt(object, "name").asString() != kind.onlyName) {
                    finding(kind, object,
                            std::string("only the object named ") + quoted(kind.onlyName) +
                                " is read; this one is ignored");
                    continue;
                }
                if (++ships > 1) {
                    finding(kind, object,
                            std::string("a second object named ") + quoted(kind.onlyName) +
                                "; only the first is read");
                    continue;
                }
            }
            checkObject(kind, object);
        }
        if (kind.onlyName && ships == 0)
            mapFinding(std::string("no object named ") + quoted(kind.onlyName) + " in layer " +
                       quoted(kind.layer) + "; " + kind.note);
        if (std::strcmp(kind.layer, "Astronauts") == 0 && objects.empty())
            mapFinding("no astronauts: nobody to rescue, the level cannot be won");
    }

    void checkObject(const ObjectKind& kind, const ValueMap& object) {
        checkKindName(kind, object);
        if (kind.shape == Shape::POLYGON && !object.count("polygon") && !object.count("polyline")) {
            finding(kind, object, "is not a polygon; it is no path", Effect::LEFT_OUT);
            return;
        }
        // Files first: without them there is no object to speak of.
        for (const Property& property : kind.properties) {
            if (property.names == Names::NOTHING) continue;
            const std::string file = valueAt(object, property.name).asString();
            if (file.empty()) {
                finding(kind, object, std::string("it has no ") + quoted(property.name) + "; left out",
                        Effect::LEFT_OUT);
                return;
            }
            const auto& answer = property.names == Names::DEFINITION ? _files.definition : _files.picture;
            const std::string why = answer ? answer(file) : "";
            if (!why.empty()) {
                finding(kind, object,
                        std::string("its ") + quoted(property.name) + " " + quoted(file) + " " + why +
                            "; left out",
                        Effect::LEFT_OUT);
                return;
            }
        }
        for (const char* definition : kind.definitions) {
            const std::string why = _files.definition ? _files.definition(definition) : "";
            if (!why.empty()) {
                finding(kind, object, std::string("its definition ") + definition + " " + why + "; left out",
                        Effect::LEFT_OUT);
                return;
            }
        }
        for (const auto& [name, value] : object) {
            if (kAttributes.count(name)) continue;
            const Property* property = propertyOf(kind, name);
            if (!property) {
                finding(kind, object,
                        "property " + quoted(name) + " is not one layer " + quoted(kind.layer) +
                            " reads; it is ignored");
                continue;
            }
            if (const std::string problem = valueProblem(*property, name, value); !problem.empty())
                finding(kind, object, problem, effectOf(*property));
        }
        for (const Property& property : kind.properties) {
            if (property.required && property.names == Names::NOTHING &&
                valueAt(object, property.name).isNull())
                finding(kind, object,
                        std::string("it has no ") + quoted(property.name) + " (" + property.note +
                            "); it has no default");
        }
        if (std::strcmp(kind.layer, "Lasers") == 0) checkBeams(kind, object);
        if (std::strcmp(kind.layer, "Aliens") == 0) checkAlienPath(kind, object);
        if (kind.inPlayfield && kind.shape == Shape::RECTANGLE) {
            const float x = static_cast<float>(valueAt(object, "x").asInt()) + Level::HALF_TILE;
            const float y = static_cast<float>(valueAt(object, "y").asInt()) + Level::HALF_TILE;
            checkInside(kind, object, x, y, "lies");
        }
    }

    // An object whose kind belongs to another layer is built as this layer's kind.
    void checkKindName(const ObjectKind& kind, const ValueMap& object) {
        const std::string type = valueAt(object, "type").asString();
        if (type.empty() || type == kind.type) return;
        for (const ObjectKind& other : kinds()) {
            if (type == other.type) {
                finding(kind, object,
                        "is of type " + quoted(type) + ", which belongs in layer " + quoted(other.layer) +
                            "; here it becomes " + kind.becomes);
                return;
            }
        }
        finding(kind, object, "its type " + quoted(type) + " is no kind of object the game knows");
    }

    void checkInside(const ObjectKind& kind, const ValueMap& object, float x, float y,
                     const std::string& what) {
        if (x >= 0 && x <= PLAYFIELD_WIDTH && y >= 0 && y <= PLAYFIELD_HEIGHT) return;
        finding(kind, object,
                what + " at (" + shown(x) + ", " + shown(y) +
                    "), outside the playfield of the narrowest screen (" + shown(PLAYFIELD_WIDTH) + " x " +
                    shown(PLAYFIELD_HEIGHT) + " points)");
    }

    void checkBeams(const ObjectKind& kind, const ValueMap& object) {
        for (int i = 1;; ++i) {
            const std::string key = nth("target%d", i);
            const std::string target = valueAt(object, key).asString();
            if (target.empty()) {
                for (int j = i + 1; j <= i + 8; ++j) {
                    if (!valueAt(object, nth("target%d", j)).asString().empty()) {
                        finding(
                            kind, object,
                            "has no \"" + key + "\": beams from " + std::to_string(j) + " on are never read");
                        break;
                    }
                }
                return;
            }
            if (!objectNamed(kind.layer, target)) {
                finding(kind, object,
                        "beam " + std::to_string(i) + " aims at " + quoted(target) +
                            ", which names nothing in the layer; left out",
                        Effect::LEFT_OUT, key);
            } else if (target == valueAt(object, "name").asString()) {
                finding(kind, object, "beam " + std::to_string(i) + " aims at the post itself");
            }
        }
    }

    void checkAlienPath(const ObjectKind& kind, const ValueMap& object) {
        const std::string name = valueAt(object, "name").asString();
        if (name.empty()) return;
        _named.insert(name);
        if (!objectNamed("AliensMove", name))
            finding(kind, object,
                    "its path " + quoted(name) + " names nothing in layer \"AliensMove\"; it stays put",
                    Effect::LEFT_OUT, "name");
    }

    void checkPaths() {
        const ObjectKind& kind = *kindOfLayer("AliensMove");
        for (const ValueMap* entry : objectsOf(kind.layer)) {
            const ValueMap& object = *entry;
            if (!object.count("polygon") && !object.count("polyline")) continue;
            const std::string name = valueAt(object, "name").asString();
            if (!_named.count(name)) {
                finding(kind, object, "no alien is named " + quoted(name) + ": nobody flies this path");
            }
            const float ox = valueAt(object, "x").asFloat();
            const float oy = _map.heightPixels - valueAt(object, "y").asFloat();
            if (ox != 0 || oy != 0)
                finding(
                    kind, object,
                    "sits at (" + shown(ox) + ", " + shown(oy) +
                        "), not at the map's origin: its points are read as map coordinates, so the alien "
                        "flies elsewhere than drawn");
            std::vector<std::pair<double, double>> points;
            for (const Value& point : valueAt(object, "points").asValueVector()) {
                const ValueMap& xy = point.asValueMap();
                points.emplace_back(valueAt(xy, "x").asDouble(),
                                    _map.heightPixels - valueAt(xy, "y").asDouble());
            }
            if (points.size() < 2) {
                finding(kind, object,
                        "has " + std::to_string(points.size()) + " point" + (points.size() == 1 ? "" : "s") +
                            "; a path needs two or more",
                        Effect::LEFT_OUT);
                continue;
            }
            const int speedDefault = valueAt(object, "mDefault").asInt();
            for (size_t k = 0; k < points.size(); ++k) {
                const auto& [x, y] = points[k];
                checkInside(kind, object, static_cast<float>(x), static_cast<float>(y),
                            "point " + std::to_string(k + 1) + " lies");
                const auto& [nx, ny] = points[(k + 1) % points.size()];
                const double metres = std::hypot(nx - x, ny - y) / POINTS_PER_METRE;
                const std::string leg =
                    std::to_string(k + 1) + " and " + std::to_string((k + 1) % points.size() + 1);
                if (metres < 1.0)
                    finding(kind, object,
                            "points " + leg + " are " + shown(metres) +
                                " m apart; consecutive points must be at least 1 m apart");
                int speed = valueAt(object, nth("m%d", int(k + 1))).asInt();
                if (speed == 0) speed = speedDefault;
                if (speed <= 0)
                    finding(kind, object,
                            "leg " + std::to_string(k + 1) + " has no speed (\"m" + std::to_string(k + 1) +
                                "\" and \"mDefault\" are 0): the alien stops there for good");
            }
        }
    }

    const MapContent& _map;
    const Files& _files;
    std::map<std::string, std::vector<const platform::TMXObjectGroup*>> _layers;
    std::set<std::string> _named;  // paths an alien names
    std::vector<Finding> _findings;
};

}  // namespace

const std::vector<Property>& physicsProperties() {
    static const std::vector<Property> properties = {
        number("angle", "degrees", "0", -kAny, kAny, "the body's angle, counter-clockwise"),
        number("angularVelocity", "rad/s", "0", -kAny, kAny, "spin, counter-clockwise"),
        number("linearVelocityX", "m/s", "0", -kAny, kAny, "drift to the right"),
        number("linearVelocityY", "m/s", "0", -kAny, kAny, "drift upwards"),
        integer("colorR", "", "0", 0, 255, "red tint; all three 0: white (pure black cannot be set)"),
        integer("colorG", "", "0", 0, 255, "green tint"),
        integer("colorB", "", "0", 0, 255, "blue tint"),
        integer("opacity", "", "0", 0, 255, "0 reads as 255 (opaque)"),
        number("scaleX", "", "0", -kAny, kAny, "picture scale (not the body's); 0 reads as 1"),
        number("scaleY", "", "0", -kAny, kAny, "picture scale (not the body's); 0 reads as 1"),
    };
    return properties;
}

const std::vector<Property>& mapProperties() {
    static const std::vector<Property> properties = {
        required(integer("gold", "s", nullptr, 1, 86400, "longest time for a full battery")),
        required(integer("silver", "s", nullptr, 1, 86400, "longest time for a middle battery; above gold")),
        boolean("tutorial", "true: the tutorial's map (it needs no gold or silver)"),
        catalogueOnly(required(text("idea",
                                    "one line: what the level asks of the player; unique among the "
                                    "levels; the game does not read it"))),
    };
    return properties;
}

const std::vector<ObjectKind>& kinds() {
    static const std::vector<ObjectKind> table = makeKinds();
    return table;
}

const ObjectKind* kindOfLayer(const std::string& layer) {
    for (const ObjectKind& kind : kinds()) {
        if (layer == kind.layer) return &kind;
    }
    return nullptr;
}

const Property* propertyOf(const ObjectKind& kind, const std::string& name) {
    for (const Property& property : kind.properties) {
        if (matches(property, name)) return &property;
    }
    if (!kind.physics) return nullptr;
    for (const Property& property : physicsProperties()) {
        if (matches(property, name)) return &property;
    }
    return nullptr;
}

Value read(const Property& property, const ValueMap& object, const std::string& name) {
    const Value& value = valueAt(object, name);
    if (value.isNull()) {
        if (property.type == Type::TEXT)
            return Value(std::string(property.defaultValue ? property.defaultValue : ""));
        const double v = property.defaultValue ? std::strtod(property.defaultValue, nullptr) : 0.0;
        if (property.type == Type::BOOLEAN) return Value(v != 0);
        if (property.type == Type::INTEGER) return Value(static_cast<int>(v));
        return Value(v);
    }
    switch (property.type) {
        case Type::TEXT:
            return Value(value.asString());
        case Type::BOOLEAN:
            return Value(value.asBool());
        case Type::INTEGER:
        case Type::NUMBER: {
            double v = property.type == Type::INTEGER ? value.asDouble() : value.asDouble();
            if (property.type == Type::INTEGER && value.getType() == Value::Type::STRING)
                v = static_cast<double>(std::strtol(value.asString().c_str(), nullptr, 10));
            if (property.outOfRange == OutOfRange::CLAMP) v = std::clamp(v, property.min, property.max);
            if (property.type == Type::NUMBER) return Value(v);
            if (std::isnan(v)) v = 0;
            // Held to int whatever the map says: the game's integers are ints.
            v = std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()),
                           double(std::numeric_limits<int>::max()));
            return Value(static_cast<int>(v));
        }
    }
    return Value();
}

Value read(const ObjectKind& kind, const ValueMap& object, const std::string& name) {
    const Property* property = propertyOf(kind, name);
    return property ? read(*property, object, name) : Value();
}

std::string Finding::text() const {
    if (layer.empty()) return rule;
    std::string out = "layer " + quoted(layer) + ", object ";
    if (!objectName.empty()) out += quoted(objectName) + " ";
    return out + "(id " + std::to_string(objectId) + "): " + rule;
}

std::vector<Finding> check(const MapContent& map, const Files& files) {
    return Checker(map, files).run();
}

Files engineFiles() {
    Files files;
    files.definition = [](const std::string& name) -> std::string {
        return KORVELAB3::PhElementDefManager::getManager()->getPhElementDef(name) ? "" : "did not load";
    };
    files.picture = [](const std::string& name) -> std::string {
        std::string why;
        if (platform::FileUtils::isAbsolutePath(name))
            return "is an absolute path, not allowed in data files";
        if (!platform::FileUtils::isConfinedName(name, why)) return "leaves the data folder";
        if (platform::FileUtils::getInstance().isFileExist(name)) return "";
        if (platform::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) return "";
        return "was not found";
    };
    return files;
}

bool leftOut(const std::vector<Finding>& findings, const ValueMap& object, const std::string& part) {
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.effect == Effect::LEFT_OUT && f.object == &object && (f.part.empty() || f.part == part);
    });
}

}  // namespace LevelSchema
}  // namespace ZENTOVALE
