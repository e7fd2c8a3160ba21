// Feeds arbitrary bytes to the Tiled map reader and then uses what it built.
//
// Input: the .tmx text, then optionally a NUL byte and the text every .tsx reference reads, then
// another NUL and the text every .tx (template) reads. References to pictures resolve against
// tests/data/maps, and every picture "decodes" to one fixed 40 x 24 image, so that tile
// rectangles, flips and sprites run against a real texture without a PNG decoder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/formats/TMXMapInfo.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TMXTiledMap.h"
#include "tools/fuzz/FuzzCheck.h"

using namespace platform;

namespace {

bool fakeDecode(const unsigned char*, size_t, Image& out) {
    out.width = 40;
    out.height = 24;
    out.rgba.assign(size_t(40) * 24 * 4, 0x80);
    return true;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every tile quad samples inside its texture and lands somewhere finite.
struct CheckingDevice : RenderDevice {
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const Texture2D* texture, BlendFunc, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount) override {
        require(texture != nullptr);
        for (size_t i = 0; i < vertexCount; ++i) {
            const Vertex& v = vertices[i];
            require(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
            require(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
        }
        for (size_t i = 0; i < indexCount; ++i)
            require(indices[i] < vertexCount);
    }
    void beginStencil(float, bool) override {}
    void beginClippedContent() override {}
    void endClip() override {}
};

struct Setup {
    Setup() {
        log::setSink([](const log::Entry&) {});  // the reader says why; here nobody listens
        ImageCodec codec;
        codec.decode = fakeDecode;
        setImageCodec(codec);
        Director::getInstance()->getView().setFrameSize(320, 240);
        Director::getInstance()->getView().setDesignResolutionSize(320, 240, ResolutionPolicy::EXACT_FIT);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    log::reset();  // forget the lines already said, so that the set of them does not grow
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    const size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
    const std::string tmx = input.substr(0, first);
    const std::string tsx = first == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
    const std::string tx = second == std::string::npos ? "" : input.substr(second + 1);

    TMXMapInfo info;
    info.setFileReader([&](const std::string& path, std::string& contents) {
        if (endsWith(path, ".tsx") && first != std::string::npos) {
            contents = tsx;
            return true;
        }
        if (endsWith(path, ".tx") && second != std::string::npos) {
            contents = tx;
            return true;
        }
        return false;
    });
    const bool loaded = info.initWithXML(tmx, ZV_FUZZ_MAPS_DIR);
    require(loaded == info.getError().empty());  // a map that fails says why
    if (loaded) {
        TMXTiledMap* map = new TMXTiledMap();
        if (map->initWithMapInfo(info)) {
            for (TMXLayer* layer : map->getLayers()) {
                const Size size = layer->getLayerSize();
                // A few cells from each corner, and one outside.
                for (int i = 0; i < 6; ++i) {
                    const Vec2 cells[] = {
                        {float(i), float(i)}, {size.width - 1 - i, size.height - 1 - i}, {-1.f, 0.f}};
                    for (Vec2 cell : cells) {
                        uint32_t flags = 0;
                        (void)layer->getTileGIDAt(cell, &flags);
                        if (Sprite* sprite = layer->getTileAt(cell)) {
                            const Rect r = sprite->getTextureRect();
                            const Texture2D* t = sprite->getTexture();
                            require(t && r.getMinX() >= 0 && r.getMinY() >= 0 &&
                                    r.getMaxX() <= t->getPixelsWide() && r.getMaxY() <= t->getPixelsHigh());
                            require(layer->getTileGIDAt(cell) != 0);
                            sprite->setOpacity(100);
                        }
                    }
                }
                layer->removeTileAt(Vec2(0, 0));
            }
            for (const RefPtr<TMXObjectGroup>& group : map->getObjectGroups())
                (void)group->getObject("x");
            (void)map->getPropertiesForGID(1);
            map->setPosition(-7, -3);
            Renderer renderer;
            CheckingDevice device;
            map->visit(renderer, Transform::identity(), 0);
            renderer.render(&device);
        }
        map->release();
    }
    AutoreleasePool::getInstance().clear();
    TextureCache::getInstance().removeUnusedTextures();
    return 0;
}
