#pragma once

#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/formats/TMXMapInfo.h"
#include "platform/scene/Node.h"
#include "platform/scene/TMXLayer.h"
#include "platform/scene/TMXObjectGroup.h"
#include "platform/scene/TMXTileset.h"

namespace platform {

// A Tiled map (.tmx) as a node: its tile layers are children in the file's drawing order
// (z 0, 1, ...), its object groups and properties are data. The map's space has y up with the
// origin at the lower left, a pixel of the map being a point. See TMXMapInfo for what loads.
class TMXTiledMap : public Node {
public:
    // The file is found through FileUtils; null when it is missing or does not load.
    static TMXTiledMap* create(const std::string& tmxFile);
    // A map from memory; its references are looked up from `resourcePath` (a folder).
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourcePath);

    // False (and an empty node) for a map that is missing or malformed.
    bool initMap(const std::string& tmxFile);
    bool initWithXML(const std::string& xml, const std::string& resourcePath);
    // From a map already read (its layers' tiles are moved out of `info`).
    bool initWithMapInfo(TMXMapInfo& info);

    Size getMapSize() const { return _mapSize; }    // tiles
    Size getTileSize() const { return _tileSize; }  // pixels
    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const { return valueAt(_properties, name); }
    // Custom properties of a tile (flip bits ignored); empty when it has none.
    ValueMap getPropertiesForGID(uint32_t gid) const;

    // The first layer or group of that name, or null.
    TMXLayer* getLayer(const std::string& name) const;
    const std::vector<TMXLayer*>& getLayers() const { return _layers; }
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return _objectGroups; }
    const std::vector<RefPtr<TMXTileset>>& getTilesets() const { return _tilesets; }
    const std::string& getTMXFile() const { return _tmxFile; }

    TMXTiledMap() = default;

private:
    void reset();
    void loadPictures();

    std::string _tmxFile;
    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    std::vector<TMXLayer*> _layers;  // children, held by the node tree
    std::vector<RefPtr<TMXObjectGroup>> _objectGroups;
    std::vector<RefPtr<TMXTileset>> _tilesets;
};

}  // namespace platform
