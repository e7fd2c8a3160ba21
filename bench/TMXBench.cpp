// Loading a level-sized Tiled map: 200 x 200 tiles stored base64 + zlib, 500 objects with
// properties. Goal: under 20 ms a load. The fixture is written to a temporary folder at start.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessSupport.h"
#include "platform/base/Base64.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/TMXTiledMap.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// The map's XML spells out 200 for the width and height of both map and layer, so those texts must
// change along with this value.
constexpr int kSide = 200;
constexpr int kObjects = 500;

// Builds the text of the layer's data element: four bytes per cell, row by row, 160,000 bytes
// before compression, then zlib, then base64. The order must match the encoding and compression
// attributes in the XML.
std::string layerData() {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(kSide) * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        // Every seventh cell is empty. The others run from 1 to 64, matching the tileset's first
        // gid of 1 and its 64 tiles.
        uint32_t gid = (i % 7 == 0) ? 0 : 1 + uint32_t(i * 31 % 64);
        // The top bit is Tiled's horizontal flip flag and not part of the tile number. Cell 11
        // gets 1 + 341 % 64 = 22 and is stored as 0x80000016.
        if (i % 11 == 0) gid |= 0x80000000u;  // some flipped
        // The format wants the low byte first, whatever the machine: 0x80000016 goes out as 16 00
        // 00 80.
        for (int b = 0; b < 4; ++b)
            raw.push_back(static_cast<uint8_t>(gid >> (8 * b)));
    }
    // Room for the worst case, so compression can't run out of space. The call then overwrites
    // size with the length really used, and the buffer is cut to it before encoding.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), raw.size(), Z_DEFAULT_COMPRESSION);
    packed.resize(size);
    return base64Encode(packed);
}

std::string objectXml(int i) {
    const std::string id = std::to_string(i + 1);
    // Positions wrap at 6400, the map's side in pixels (200 tiles of 32), so every object starts
    // inside the map.
    const std::string x = std::to_string(i * 13 % 6400), y = std::to_string(i * 29 % 6400);
    std::string shape;
    // Cycles through rectangle, ellipse, point, tile object and polygon, 100 of each. Each
    // fragment closes the opening object tag itself, because some add attributes before the
    // bracket and others add a child element after it.
    switch (i % 5) {
        case 0:
            shape = R"( width="64" height="32">)";
            break;
        case 1:
            shape = R"( width="20" height="20"><ellipse/>)";
            break;
        case 2:
            shape = R"(><point/>)";
            break;
        case 3:
            shape = R"( gid="3" width="32" height="32">)";
            break;
        default:
            shape = R"(><polygon points="0,0 40,10 30,50 -10,30"/>)";
            break;
    }
    return R"(<object id=")" + id + R"(" name="thing)" + id + R"(" type="kind)" + std::to_string(i % 9) +
           R"(" x=")" + x + R"(" y=")" + y + "\"" + shape +
           R"(<properties><property name="mass" type="float" value="2.5"/>)"
           R"(<property name="count" type="int" value="7"/><property name="solid" type="bool" value="true"/>)"
           R"(<property name="label" value="crate"/></properties></object>)";
}

struct Fixture {
    fs::path dir;
    std::string map;
    // Stays false when the PNG can't be written; the load benchmark then labels its result
    // accordingly.
    bool pictures = false;

    Fixture() {
        headless::installForTests();  // the PNG codec
        dir = fs::temp_directory_path() / ("zv-tmx-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Image image;
        image.width = image.height = 256;  // 8 x 8 tiles of 32 pixels
        image.rgba.resize(size_t(256) * 256 * 4);
        for (size_t i = 0; i < image.rgba.size(); ++i)
            image.rgba[i] = static_cast<uint8_t>(i * 37);
        pictures = savePng(image, (dir / "tiles.png").string());

        std::string xml =
            R"(<?xml version="1.0" encoding="UTF-8"?>)"
            R"(<map version="1.8" orientation="orthogonal" renderorder="right-down" width="200" )"
            R"(height="200" tilewidth="32" tileheight="32" infinite="0">)"
            R"(<properties><property name="gravity" type="float" value="-9.8"/></properties>)"
            R"(<tileset firstgid="1" name="tiles" tilewidth="32" tileheight="32" tilecount="64" )"
            R"(columns="8"><image source="tiles.png" width="256" height="256"/></tileset>)"
            R"(<layer id="1" name="ground" width="200" height="200">)"
            R"(<data encoding="base64" compression="zlib">)" +
            layerData() + "</data></layer>";
        // Group 0 takes objects 0 to 249 and group 1 takes 250 to 499, so ids stay unique across
        // both groups.
        for (int group = 0; group < 2; ++group) {
            xml += R"(<objectgroup name="group)" + std::to_string(group) + "\">";
            for (int i = group * kObjects / 2; i < (group + 1) * kObjects / 2; ++i)
                xml += objectXml(i);
            xml += "</objectgroup>";
        }
        xml += "</map>";
        map = (dir / "level.tmx").string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a benchmark opens it.
        std::ofstream(map) << xml;
    }
    ~Fixture() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Built on the first call and shared by the benchmarks, whichever of them are selected to run.
// They call it before their loops, so writing the files isn't timed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_TMXLoadMap(benchmark::State& state) {
    const std::string& path = fixture().map;
    for (auto _ : state) {
        TMXTiledMap* map = TMXTiledMap::create(path);
        // Cell (1, 0) holds gid 32, so zero means the layer wasn't decoded. Cell (0, 0) is one of
        // the empty ones and couldn't show that.
        if (!map || map->getLayer("ground")->getTileGIDAt({1, 0}) == 0) {
            state.SkipWithError("the map did not load");
            break;
        }
        benchmark::DoNotOptimize(map);
        // Freeing the loaded map is kept out of the timing, yet done every iteration so that maps
        // don't pile up in memory.
        state.PauseTiming();
        AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    if (!fixture().pictures) state.SetLabel("no PNG codec: tiles without picture");
}
BENCHMARK(BM_TMXLoadMap)->Unit(benchmark::kMillisecond);

// The reader alone, without layers, sprites or textures.
void BM_TMXParseOnly(benchmark::State& state) {
    const std::string& path = fixture().map;
    for (auto _ : state) {
        // A new reader each time, so no state carries over; its construction and destruction are
        // part of the figure.
        TMXMapInfo info;
        benchmark::DoNotOptimize(info.initWithTMXFile(path));
    }
}
BENCHMARK(BM_TMXParseOnly)->Unit(benchmark::kMillisecond);

// A frame's drawing of the loaded map in a 640 x 480 view: only the visible tiles are queued.
void BM_TMXDrawFrame(benchmark::State& state) {
    Director::reset();
    Director::getInstance()->getView().setFrameSize(640, 480);
    Director::getInstance()->getView().setDesignResolutionSize(640, 480, ResolutionPolicy::EXACT_FIT);
    // The reference keeps the map alive for the whole loop, independent of the autorelease pool.
    RefPtr<TMXTiledMap> map = TMXTiledMap::create(fixture().map);
    if (!map) {
        state.SkipWithError("the map did not load");
        return;
    }
    // Moves the view well inside the map. At one point per pixel it spans x 1000 to 1640 and y
    // 2000 to 2480, touching 21 columns and 16 rows: 336 of 40,000 cells.
    map->setPosition(-1000, -2000);
    Renderer renderer;
    for (auto _ : state) {
        map->visit(renderer, Transform::identity(), 0);
        renderer.render(nullptr);
    }
    // The map is let go and the pool emptied while the Director it was used with still exists;
    // only then is the Director reset.
    map = nullptr;
    AutoreleasePool::getInstance().clear();
    Director::reset();
}
BENCHMARK(BM_TMXDrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
