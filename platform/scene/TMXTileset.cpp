#include "platform/scene/TMXTileset.h"

#include <utility>

namespace platform {

TMXTileset::TMXTileset(TMXTilesetInfo info) : TMXTilesetInfo(std::move(info)) {}

RefPtr<TMXTileset> TMXTileset::create(TMXTilesetInfo info) {
    auto* raw = new TMXTileset(std::move(info));
    RefPtr<TMXTileset> held(raw);
    raw->release();  // the RefPtr holds the only reference
    return held;
}

bool TMXTileset::tileForGid(uint32_t gid, Texture2D*& picture, Rect& rect) const {
    picture = nullptr;
    if (!loaded || gid < firstGid || firstGid == 0) return false;
    const uint32_t local = gid - firstGid;
    if (imageSource.empty()) {  // an image collection: a picture per tile
        auto it = tileTextures.find(local);
        if (it == tileTextures.end() || !it->second) return false;
        picture = it->second.get();
        rect = Rect(0, 0, static_cast<float>(picture->getPixelsWide()),
                    static_cast<float>(picture->getPixelsHigh()));
        return true;
    }
    if (!texture) return false;
    const uint32_t count = effectiveTileCount();
    const int cols = effectiveColumns();
    if (cols <= 0 || (count > 0 && local >= count)) return false;
    const uint64_t column = local % static_cast<uint32_t>(cols);
    const uint64_t row = local / static_cast<uint32_t>(cols);
    const double x = double(margin) + double(column) * (tileSize.width + spacing);
    const double y = double(margin) + double(row) * (tileSize.height + spacing);
    // A tile that does not fit the picture would sample outside it.
    if (x + tileSize.width > texture->getPixelsWide() || y + tileSize.height > texture->getPixelsHigh())
        return false;
    picture = texture.get();
    rect = Rect(static_cast<float>(x), static_cast<float>(y), tileSize.width, tileSize.height);
    return true;
}

}  // namespace platform
