/*
 * Holds one tagged value and converts it when it is read. Booleans and numbers share one double,
 * strings sit inline, and vectors and maps live on the heap, owned by the value. Scalar readers go
 * by the tag, while collection readers test the pointer, so the two must change together.
 */
#include "platform/base/Value.h"

#include <cstdlib>
#include <sstream>
#include <utility>

namespace platform {

namespace {
// Const readers return references, so a miss needs objects that outlive the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kEmptyValue;
}  // namespace

Value::Value(ValueVector v) : _type(Type::VECTOR), _vector(new ValueVector(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(new ValueMap(std::move(v))) {}

// Nested collections are cloned, so no two values delete the same box.
Value::Value(const Value& o)
    : _type(o._type),
      _number(o._number),
      _string(o._string),
      _vector(o._vector ? new ValueVector(*o._vector) : nullptr),
      _map(o._map ? new ValueMap(*o._map) : nullptr) {}

Value::Value(Value&& o) noexcept
    : _type(o._type),
      _number(o._number),
      _string(std::move(o._string)),
      _vector(std::exchange(o._vector, nullptr)),
      _map(std::exchange(o._map, nullptr)) {
    o._type = Type::NONE;
}

Value& Value::operator=(const Value& o) {
    // The copy is complete before the move frees the old contents, so an allocation that throws
    // leaves this value as it was.
    if (this != &o) *this = Value(o);
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        delete _vector;
        delete _map;
        _type = std::exchange(o._type, Type::NONE);
        _number = o._number;
        _string = std::move(o._string);
        _vector = std::exchange(o._vector, nullptr);
        _map = std::exchange(o._map, nullptr);
    }
    return *this;
}

Value::~Value() {
    delete _vector;
    delete _map;
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
        case Type::FLOAT:
        case Type::DOUBLE:
            return _number != 0;
        case Type::STRING:
            // The match is exact: "0.0" and "False" read as true.
            return !(_string.empty() || _string == "0" || _string == "false");
        default:
            return false;
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BOOLEAN:
        case Type::INTEGER:
        case Type::FLOAT:
        case Type::DOUBLE:
            return _number;
        case Type::STRING:
            return std::strtod(_string.c_str(), nullptr);
        default:
            return 0;
    }
}

int Value::asInt() const {
    // Text "1e3" gives 1 here but 1000 through asDouble, because strtol stops at the e.
    if (_type == Type::STRING) return static_cast<int>(std::strtol(_string.c_str(), nullptr, 10));
    return static_cast<int>(asDouble());
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (_type) {
        case Type::STRING:
            return _string;
        case Type::BOOLEAN:
            return _number != 0 ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(static_cast<long long>(_number));
        case Type::FLOAT:
        case Type::DOUBLE: {
            std::ostringstream out;
            // Default stream precision keeps six significant digits: 1234567.0 becomes
            // 1.23457e+06.
            out << _number;
            return out.str();
        }
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return _vector ? *_vector : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return _map ? *_map : kEmptyMap;
}

ValueVector& Value::asValueVector() {
    // Mutable access turns any other kind into an empty vector, discarding what it held.
    if (!_vector) *this = Value(ValueVector{});
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (!_map) *this = Value(ValueMap{});
    return *_map;
}

const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    // Both branches are const lvalues, so nothing is copied; a found reference lasts only as long
    // as its map entry.
    return it == map.end() ? kEmptyValue : it->second;
}

}  // namespace platform
