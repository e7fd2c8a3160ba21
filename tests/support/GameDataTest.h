/*
 * Points the engine's file lookup at the game's data for the length of a test and measures the
 * pictures found there. SetUp saves the shared FileUtils state before replacing it and TearDown
 * puts it back, so later tests in the same process start from the old paths.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "support/EngineTest.h"

namespace platform::testing {

// An engine test that reads the game's shipped data through the given search paths.
class GameDataTest : public EngineTest {
protected:
    explicit GameDataTest(std::vector<std::string> searchPaths = {"resources/meta", "resources/images-sd",
                                                                  "resources/images-sd/spritesheets",
                                                                  "resources/fonts-hd"})
        : _searchPaths(std::move(searchPaths)) {}

    void SetUp() override {
        EngineTest::SetUp();
        _savedPaths = files().getSearchPaths();
        _savedRoot = files().getDataRoot();
        files().setDataRoot(ZV_GAME_DATA_DIR);
        files().setSearchPaths(_searchPaths);
    }
    void TearDown() override {
        files().setSearchPaths(_savedPaths);
        files().setDataRoot(_savedRoot);
        EngineTest::TearDown();
    }

    static FileUtils& files() { return FileUtils::getInstance(); }
    // A name that yields no texture gives a default Size; DefinitionTest catches that by asserting
    // a width above zero.
    static Size pictureSize(const std::string& name) {
        Texture2D* texture = TextureCache::getInstance().addImage(name);
        return texture ? texture->getContentSize() : Size();
    }

private:
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _savedPaths;
    std::string _savedRoot;
};

}  // namespace platform::testing
