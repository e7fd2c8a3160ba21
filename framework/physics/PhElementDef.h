#pragma once

#include <string>
#include <vector>

#include <box2d/box2d.h>

namespace KORVELAB3 {

// Material and shapes of one kind of body, read from its physics-definition file. Elements built
// from it share the shapes (Box2D copies a shape into each fixture it makes).
class PhElementDef {
public:
    PhElementDef() = default;
    ~PhElementDef();
    PhElementDef(const PhElementDef&) = delete;
    PhElementDef& operator=(const PhElementDef&) = delete;

    void setImageFile(const std::string& imageFile) { _imageFile = imageFile; }
    const std::string& getImageFile() const { return _imageFile; }
    void setDensity(float density) { _density = density; }
    float getDensity() const { return _density; }
    void setBodyType(b2BodyType bodyType) { _bodyType = bodyType; }
    b2BodyType getBodyType() const { return _bodyType; }
    void setFixRotation(bool fixRotation) { _fixRotation = fixRotation; }
    bool getFixRotation() const { return _fixRotation; }
    void setRestitution(float restitution) { _restitution = restitution; }
    float getRestitution() const { return _restitution; }
    void setFriction(float friction) { _friction = friction; }
    float getFriction() const { return _friction; }
    void setFilterGroup(int filterGroup) { _filterGroup = filterGroup; }
    int getFilterGroup() const { return _filterGroup; }

    // The definition takes the shape.
    void addShape(b2Shape* shape) { _shapes.push_back(shape); }
    std::vector<b2Shape*> getShapes() const { return _shapes; }

private:
    std::string _imageFile;
    float _density = 0.0f;
    b2BodyType _bodyType = b2_staticBody;
    bool _fixRotation = false;
    float _restitution = 0.0f;
    float _friction = 0.0f;
    int _filterGroup = 0;
    std::vector<b2Shape*> _shapes;
};

}  // namespace KORVELAB3
