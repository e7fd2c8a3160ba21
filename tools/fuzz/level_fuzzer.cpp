// Feeds arbitrary .tmx text through the real map reader and builds a level from it, with the game's
// own body definitions, in a physics world; then steps it and checks that what was built holds
// together. The map is written under /tmp, beside a tileset picture; every picture "decodes" to one
// fixed image, so that no PNG decoder is needed.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "framework/physics/PhWorld.h"
#include "game/GameFiles.h"
#include "game/levels/Alien.h"
#include "game/levels/Asteroid.h"
#include "game/levels/Decoration.h"
#include "game/levels/LaserEmitter.h"
#include "game/levels/Level.h"
#include "game/levels/Satellite.h"
#include "game/play/Astronaut.h"
#include "game/play/ScoreMechanism.h"
#include "game/play/SpaceShip.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Layer.h"
#include "tools/fuzz/FuzzCheck.h"

using namespace ZENTOVALE;
namespace fs = std::filesystem;

namespace {

bool fakeDecode(const unsigned char*, size_t, platform::Image& out) {
    out.width = 32;
    out.height = 32;
    out.rgba.assign(size_t(32) * 32 * 4, 0x80);
    return true;
}

bool finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A body the level built sits somewhere finite.
void requireBody(KORVELAB3::PhElement* element) {
    require(element != nullptr);
    if (b2Body* body = element->getBody())
        require(finite(body->GetPosition()) && std::isfinite(body->GetAngle()));
}

struct Setup {
    std::string map;
    Setup() {
        platform::ImageCodec codec;
        codec.decode = fakeDecode;
        platform::setImageCodec(codec);
        platform::Director* director = platform::Director::getInstance();
        director->getView().setFrameSize(960, 540);
        director->getView().setDesignResolutionSize(640, 480, platform::ResolutionPolicy::FIXED_HEIGHT);
        platform::FileUtils& files = platform::FileUtils::getInstance();
        files.setDataRoot(ZV_FUZZ_DATA_DIR);
        files.setSearchPaths(
            std::vector<std::string>(std::begin(files::SEARCH_PATHS), std::end(files::SEARCH_PATHS)));
        const fs::path folder = fs::temp_directory_path() / ("zv_level_fuzzer_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Any picture a tileset names beside the map: the stand-in decoder reads no pixels.
        for (const char* name : {"tiles.png", "tileset.png"})
            std::ofstream(folder / name, std::ios::binary) << "png";
        map = (folder / "level.tmx").string();
        platform::log::setSink([](const platform::log::Entry&) {});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    platform::log::reset();
    std::ofstream(setup.map, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        platform::RefPtr<platform::Layer> layer(platform::Layer::create());
        KORVELAB3::PhWorld world(b2Vec2(0, 0), layer.get());
        platform::RefPtr<ScoreMechanism> score(new ScoreMechanism(layer.get()));
        score->release();
        {
            Level level(1, setup.map, &world, score.get());
            level.loadLevel();
            world.resume();
            for (int i = 0; i < 20; ++i)
                world.update();

            require(level.getAstronautCount() >= static_cast<int>(level.astronauts.size()));
            for (Astronaut* astronaut : level.astronauts) {
                require(astronaut->hasParts());
                // Oxygen is within a day and never negative at the start.
                require(astronaut->getFullOxygen() >= 0 &&
                        astronaut->getFullOxygen() <=
                            Astronaut::MAX_OXYGEN_SECONDS * Astronaut::STEPS_PER_SECOND);
                require(astronaut->isOxygenEnabled() == (astronaut->getFullOxygen() > 0));
                requireBody(astronaut->getAstronautBody());
            }
            if (SpaceShip* ship = level.getSpaceship()) requireBody(ship);
            for (Asteroid* asteroid : level.getAsteroids())
                requireBody(asteroid);
            for (Satellite* satellite : level.getSatellites())
                requireBody(satellite);
            for (LaserEmitter* post : level.getLasers())
                requireBody(post);
            for (Alien* alien : level.getAliens()) {
                requireBody(alien);
                // A path is no path, or at least two stops.
                require(alien->getPositions().empty() || alien->getPositions().size() >= 2);
                for (const b2Vec2& p : alien->getPositions())
                    require(finite(p));
            }
            for (Decoration* decoration : level.getDecorations())
                require(decoration->getSprite() != nullptr);
        }
    }
    platform::AutoreleasePool::getInstance().clear();
    platform::TextureCache::getInstance().removeUnusedTextures();
    return 0;
}
