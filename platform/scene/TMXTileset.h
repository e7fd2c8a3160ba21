#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/formats/TMXMapInfo.h"
#include "platform/render/Texture2D.h"

namespace platform {

// A tileset of a map node: what the map's reader said about it, and the pictures the map loaded
// for it. Shared by the map's tile layers.
class TMXTileset : public Ref, public TMXTilesetInfo {
public:
    static RefPtr<TMXTileset> create(TMXTilesetInfo info);

    RefPtr<Texture2D> texture;                                     // of imagePath; null when missing
    std::unordered_map<uint32_t, RefPtr<Texture2D>> tileTextures;  // image collections, by local id

    // The picture and the rectangle (pixels, y down) of a flag-free gid of this tileset; false
    // when the tileset has no picture for it or the rectangle is not inside the picture.
    bool tileForGid(uint32_t gid, Texture2D*& picture, Rect& rect) const;

private:
    explicit TMXTileset(TMXTilesetInfo info);
};

}  // namespace platform
