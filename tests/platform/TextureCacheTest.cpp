/*
 * Exercises the texture cache with real PNG files in a temporary folder: lookup by name and full
 * path, failed loads, asynchronous loads, removal and shutdown. The cache, file utilities and
 * autorelease pool are singletons, so the fixture points them at its folder before a test and
 * restores the paths afterwards. Asynchronous requests collect their results in a list when the
 * main thread calls processAsyncCompletions. Passing true there waits for outstanding loads, while
 * false only polls.
 */
#include "platform/render/TextureCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Ref.h"
#include "platform/render/ImageCodec.h"

using namespace platform;

namespace {

// One callback as it was received. The texture is a plain pointer that holds no reference, and it
// is null when the load failed.
struct Completion {
    Texture2D* texture;
    std::string path;
};

// Pictures written for the test into a folder of its own, which is the only search path.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root and search paths must be read before they are replaced below, because
        // TearDown puts them back.
        savedRoot = files().getDataRoot();
        savedPaths = files().getSearchPaths();
        // The process id keeps test processes that run at the same time from writing into each
        // other's folder.
        dir = std::string(ZV_BINARY_DIR) + "/test-output/texture-cache-" + std::to_string(getpid()) + "/";
        ASSERT_TRUE(FileUtils::createDirectories(dir + "sub"));
        writePng("a.png", 3, 2, {10, 20, 30, 255});
        writePng("b.png", 1, 1, {40, 50, 60, 255});
        writePng("sub/c.png", 2, 2, {70, 80, 90, 255});
        // This file exists but cannot be decoded, so it fails at a later step than a name with no
        // file behind it.
        std::ofstream(dir + "broken.png") << "not a picture";
        files().setDataRoot(dir);
        files().setSearchPaths({dir});
        // Starts each test with no textures left by an earlier one, since the cache outlives the
        // fixture.
        cache().removeAllTextures();
    }

    void TearDown() override {
        // Pending loads are finished first, because callbacks from record() point into this
        // fixture and must not run after it is gone. Then the cache and the pool give up their
        // references, and the paths are restored last.
        cache().processAsyncCompletions(true);
        cache().removeAllTextures();
        AutoreleasePool::getInstance().clear();
        files().setDataRoot(savedRoot);
        files().setSearchPaths(savedPaths);
    }

    static FileUtils& files() { return FileUtils::getInstance(); }
    static TextureCache& cache() { return TextureCache::getInstance(); }

    void writePng(const std::string& name, int w, int h, Color4B c) {
        Image image;
        image.width = w;
        image.height = h;
        for (int i = 0; i < w * h; ++i)
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        ASSERT_TRUE(savePng(image, dir + name));
    }

    // The callback captures the fixture by pointer and appends to its list, so it has to run
    // before the fixture is destroyed.
    TextureCache::AsyncCallback record() {
        return [this](Texture2D* texture, const std::string& path) {
            completions.push_back({texture, path});
        };
    }

    std::string dir, savedRoot;
    std::vector<std::string> savedPaths;
    std::vector<Completion> completions;
};

TEST_F(TextureCacheTest, LoadsOnceByFullPathAndKeepsThePathAsAsked) {
    Texture2D* a = cache().addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 3);
    EXPECT_EQ(a->getContentSize(), Size(3, 2));
    EXPECT_EQ(a->pixelAt(2, 1), Color4B(10, 20, 30, 255));
    EXPECT_EQ(a->pixelAt(-5, 99), Color4B(10, 20, 30, 255));  // clamped
    EXPECT_EQ(a->getPath(), "a.png");
    // The same file by another name is the same texture.
    EXPECT_EQ(cache().addImage(dir + "a.png"), a);
    EXPECT_EQ(cache().addImage("a.png"), a);
    EXPECT_EQ(cache().getTextureForKey("a.png"), a);
    EXPECT_EQ(cache().getTextureForKey(dir + "a.png"), a);
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);
    EXPECT_NE(cache().addImage("sub/c.png"), nullptr);
}

TEST_F(TextureCacheTest, MissingAndUndecodablePicturesAreNullAndCountedOncePerName) {
    // Counts are compared with this starting value, so only the increase matters.
    const size_t before = cache().getMissingCount();
    EXPECT_EQ(cache().addImage("nope.png"), nullptr);
    EXPECT_EQ(cache().addImage("nope.png"), nullptr);
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_EQ(cache().addImage(""), nullptr);
    // Four failed requests add two: nope.png counts once although asked for twice, broken.png
    // counts once, and the empty name does not count.
    EXPECT_EQ(cache().getMissingCount(), before + 2);
    // Names reported directly go into the same count under the same rule, so the pair adds one and
    // the total rises by three.
    cache().noteMissing("some_frame.png");
    cache().noteMissing("some_frame.png");
    EXPECT_EQ(cache().getMissingCount(), before + 3);
}

TEST_F(TextureCacheTest, AsyncLoadsCompleteOnTheMainThreadWithThePathAsAsked) {
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = false;
    // The lambda records the thread it runs on, which shows that the callback is delivered by
    // processAsyncCompletions here and not by the loading thread.
    cache().addImageAsync("a.png", [&](Texture2D* texture, const std::string& path) {
        onMain = std::this_thread::get_id() == mainThread;
        completions.push_back({texture, path});
    });
    EXPECT_TRUE(completions.empty());  // never inside the call for a picture not yet loaded
    EXPECT_TRUE(cache().hasPendingAsync());
    cache().processAsyncCompletions(true);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(onMain);
    ASSERT_NE(completions[0].texture, nullptr);
    EXPECT_EQ(completions[0].path, "a.png");
    EXPECT_EQ(completions[0].texture->getPixelsHigh(), 2);
    EXPECT_EQ(cache().getTextureForKey("a.png"), completions[0].texture);
    EXPECT_FALSE(cache().hasPendingAsync());

    // Exactly once.
    cache().processAsyncCompletions(true);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(TextureCacheTest, AnAlreadyCachedPictureCompletesBeforeTheCallReturns) {
    Texture2D* a = cache().addImage("a.png");
    // The picture was cached as a.png and is now asked for by full path. It is found all the same,
    // and the callback gets the path of this request, not the one first used.
    cache().addImageAsync(dir + "a.png", record());
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].texture, a);
    EXPECT_EQ(completions[0].path, dir + "a.png");
    EXPECT_FALSE(cache().hasPendingAsync());
}

TEST_F(TextureCacheTest, EveryRequestCompletesOnceIncludingRepeatsAndFailures) {
    cache().addImageAsync("a.png", record());
    cache().addImageAsync("nope.png", record());
    cache().addImageAsync("a.png", record());  // still loading
    cache().addImageAsync("broken.png", record());
    cache().addImageAsync(dir + "a.png", record());  // the same file by its full path
    cache().addImageAsync("nope.png", record());
    cache().processAsyncCompletions(true);
    // Six requests name only three files, yet each gets its own callback, including the three made
    // while the same file was already requested.
    ASSERT_EQ(completions.size(), 6u);

    std::vector<std::string> paths;
    Texture2D* a = cache().getTextureForKey("a.png");
    ASSERT_NE(a, nullptr);
    for (const Completion& c : completions) {
        paths.push_back(c.path);
        const bool shouldLoad = c.path == "a.png" || c.path == dir + "a.png";
        EXPECT_EQ(c.texture, shouldLoad ? a : nullptr) << c.path;
    }
    // Completion order is not part of the contract tested here, so both lists are sorted.
    // Duplicates survive sorting, so a lost or doubled callback would still show.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> asked = {"a.png", "nope.png", "a.png", "broken.png", dir + "a.png", "nope.png"};
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(paths, asked);
    cache().processAsyncCompletions(true);
    EXPECT_EQ(completions.size(), 6u);
}

TEST_F(TextureCacheTest, ASynchronousLoadMeanwhileGivesTheSameTexture) {
    cache().addImageAsync("b.png", record());
    // Whichever load finishes first, the cache must end up with one texture for the file, so the
    // callback has to receive the pointer returned here.
    Texture2D* b = cache().addImage("b.png");
    cache().processAsyncCompletions(true);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].texture, b);
}

TEST_F(TextureCacheTest, CallbacksMayAskForMorePictures) {
    // The outer callback records nothing itself. The single completion after the first round
    // therefore comes from the nested request for a.png, and b.png arrives only with the second
    // call.
    cache().addImageAsync("a.png", [&](Texture2D*, const std::string&) {
        cache().addImageAsync("a.png", record());  // cached by now: at once
        cache().addImageAsync("b.png", record());  // a later round
    });
    cache().processAsyncCompletions(true);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].path, "a.png");
    cache().processAsyncCompletions(true);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1].path, "b.png");
    EXPECT_NE(completions[1].texture, nullptr);
}

TEST_F(TextureCacheTest, PollingWithoutWaitingCompletesEventually) {
    for (const char* name : {"a.png", "b.png", "sub/c.png"})
        cache().addImageAsync(name, record());
    // The limit of 2000 polls, with a pause of at least a millisecond after each, turns a load
    // that never completes into a failure instead of a hang.
    for (int i = 0; i < 2000 && completions.size() < 3; ++i) {
        cache().processAsyncCompletions(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(completions.size(), 3u);
    for (const Completion& c : completions)
        EXPECT_NE(c.texture, nullptr) << c.path;
}

TEST_F(TextureCacheTest, RemovesOnlyUnusedTextures) {
    Texture2D* a = cache().addImage("a.png");
    Texture2D* b = cache().addImage("b.png");
    ASSERT_TRUE(a && b);
    a->retain();                     // something else holds a
    cache().removeUnusedTextures();  // the pool still holds both this frame
    EXPECT_EQ(cache().getTextureForKey("b.png"), b);
    // Clearing the pool drops its references. Only the cache then holds b, so b is removed, while
    // a survives through the extra retain above.
    AutoreleasePool::getInstance().clear();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureForKey("a.png"), a);
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);

    cache().removeTextureForKey("a.png");
    EXPECT_EQ(cache().getTextureForKey("a.png"), nullptr);
    // Dropping the key released the cache's reference, which leaves just the one taken by retain.
    // The release below gives that up, so a must not be used after it.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();

    Texture2D* c = cache().addImage("sub/c.png");
    cache().removeTexture(c);
    EXPECT_EQ(cache().getTextureForKey("sub/c.png"), nullptr);
}

TEST_F(TextureCacheTest, ShutdownDropsPendingLoadsAndTheLoaderStartsAgain) {
    cache().addImageAsync("a.png", record());
    // Shutdown discards the request along with its callback, so even a waiting call afterwards
    // delivers nothing. The next request must work without any explicit restart.
    cache().shutdown();
    EXPECT_FALSE(cache().hasPendingAsync());
    cache().processAsyncCompletions(true);
    EXPECT_TRUE(completions.empty());

    cache().addImageAsync("b.png", record());
    cache().processAsyncCompletions(true);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NE(completions[0].texture, nullptr);
}

}  // namespace
