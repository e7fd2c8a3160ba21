#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A property value (from a map, a plist, a catalogue) that converts on demand.
// A value that is absent or of another kind reads as 0, false or "".
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v) : _type(Type::BOOLEAN), _number(v ? 1 : 0) {}
    explicit Value(int v) : _type(Type::INTEGER), _number(v) {}
    explicit Value(float v) : _type(Type::FLOAT), _number(v) {}
    explicit Value(double v) : _type(Type::DOUBLE), _number(v) {}
    explicit Value(const char* v) : _type(Type::STRING), _string(v) {}
    explicit Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // The contained collection, or an empty one.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

private:
    Type _type = Type::NONE;
    double _number = 0;
    std::string _string;
    // Boxed so that Value stays a complete type inside its own containers.
    ValueVector* _vector = nullptr;
    ValueMap* _map = nullptr;
};

// Reads a key of a map; an absent key gives the empty Value.
const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace platform
