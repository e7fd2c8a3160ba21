#pragma once

#include <string>
#include <vector>

namespace KORVELAB3 {

// One picture of a package. Type 0 is a single image file (name with its extension); type 1 is a
// sprite sheet named without extension: the image is name + ".png", the frame list sits beside it.
// Other types are kept and counted, though nothing loads them.
class ResourceItem {
public:
    static constexpr int TEXTURE = 0;
    static constexpr int SPRITE_SHEET = 1;

    ResourceItem(int type, std::string name);

    int getType() const { return _type; }
    const std::string& getName() const { return _name; }

private:
    int _type;
    std::string _name;
};

// A named group of pictures loaded together. Items are shared, not owned: a package that includes
// another holds the very same item objects.
class ResourcePackage {
public:
    ResourcePackage(std::string id, std::string description);

    void addResource(ResourceItem* item);
    std::vector<ResourceItem*> getResources() const { return _resources; }
    int getNumFiles() const { return static_cast<int>(_resources.size()); }
    const std::string& getId() const { return _id; }
    const std::string& getDescription() const { return _description; }

private:
    std::string _id;
    std::string _description;
    std::vector<ResourceItem*> _resources;
};

}  // namespace KORVELAB3
