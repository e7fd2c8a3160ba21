#include "framework/services/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/services/ResourceLoader.h"
#include "framework/services/ResourcePackage.h"
#include "framework/services/XmlData.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"
#include "support/EngineTest.h"

namespace {

using KORVELAB3::ResourceItem;
using KORVELAB3::ResourceLoader;
using KORVELAB3::ResourceManager;
using KORVELAB3::ResourcePackage;
using platform::FileUtils;
using platform::SpriteFrameCache;
using platform::TextureCache;

using Items = std::vector<std::pair<int, std::string>>;

// An unknown id gives the same empty list as a package without items, so a caller that needs to
// tell them apart has to check getResourcePackage first.
Items itemsOf(const std::string& id) {
    Items items;
    if (ResourcePackage* package = ResourceManager::getManager()->getResourcePackage(id)) {
        for (ResourceItem* item : package->getResources())
            items.emplace_back(item->getType(), item->getName());
    }
    return items;
}

// Counts what the manager tells it; `onLoaded` may start a follow-up request.
class Listener : public platform::Ref {
public:
    void onEach(platform::Ref* argument) {
        EXPECT_EQ(argument, nullptr);
        // The count already includes the item being reported, so a request of three items records
        // 1, 2, 3.
        progress.push_back(ResourceManager::getManager()->getCurrentResourcesCount());
    }
    void onLoaded(platform::Ref* argument) {
        EXPECT_EQ(argument, nullptr);
        ++loaded;
        // Empties then before running it. The follow-up request can finish within its own load
        // call and enter onLoaded again, and would otherwise start itself over and over.
        if (then) std::exchange(then, nullptr)();
    }
    std::vector<int> progress;
    int loaded = 0;
    std::function<void()> then;
};

class ResourceTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Director::getInstance()->setWaitForAsyncLoads(true);
        savedPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({ZV_TEST_DATA_DIR "/services"});
        TextureCache::getInstance().removeAllTextures();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        // Once, as the game does: a second read would find every package registered already. What
        // the catalogue does wrong on purpose is MalformedFilesTest's to check.
        static const bool read = [] {
            platform::log::Capture quiet;
            ResourceLoader().loadResources("catalogue.xml");
            return true;
        }();
        (void)read;

        manager = ResourceManager::getManager();
        listener = new Listener();
        manager->setPerResourceLoadedListener(listener, &Listener::onEach);
        manager->setResourceLoadListener(listener, &Listener::onLoaded);
    }
    void TearDown() override {
        listener->release();  // the manager keeps it until the next test replaces it
        FileUtils::getInstance().setSearchPaths(savedPaths);
        EngineTest::TearDown();
    }

    std::vector<std::string> savedPaths;
    ResourceManager* manager = nullptr;
    Listener* listener = nullptr;
    platform::log::Capture quiet;  // the catalogue's made-up pictures are missing
};

TEST_F(ResourceTest, CatalogueFormat) {
    const std::string red = "pictures/red.png", green = "pictures/green.png", blue = "pictures/blue.png";
    // Sheets are named without an extension: this item leads to the texture sheets.d/ui.v2.png and
    // to a frame list beside it. The dots in folder and file name are there to test the path
    // handling.
    const std::string sheet = "sheets.d/ui.v2";
    const struct {
        const char* id;
        Items items;
    } cases[] = {
        // A reference to a package further down copies its items in place.
        {"t_refersForward", {{0, red}, {0, green}, {1, sheet}, {0, blue}}},
        // A missing or non-numeric type is an image; other types are kept.
        {"t_types", {{0, "untyped.png"}, {0, "not_a_number.png"}, {1, sheet}, {7, "unknown_type"}, {0, ""}}},
        // Element names are exact; anything but resource and packageRef is skipped.
        {"t_ignored", {{0, green}}},
        // Undeclared and nameless references add nothing.
        {"t_badRefs", {{0, red}}},
        // Registered again by the main walk, equal to what the reference registered.
        {"t_declaredLater", {{0, green}, {1, sheet}}},
        {"t_refersBack", {{0, green}}},
        // Reached through a reference first, a package is read flat: its own reference is an item.
        {"t_outer", {{0, red}, {0, "t_ignored"}}},
        {"t_inner", {{0, red}, {0, green}}},
        {"t_self", {{0, red}, {0, red}, {0, "t_self"}}},
        {"t_empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Stops before the pointer is used below, and also keeps t_empty honest, since its
        // expected empty list would match an unregistered package as well.
        ASSERT_NE(manager->getResourcePackage(c.id), nullptr);
        EXPECT_EQ(itemsOf(c.id), c.items);
        EXPECT_EQ(manager->getResourcePackage(c.id)->getNumFiles(), static_cast<int>(c.items.size()));
    }
    EXPECT_EQ(manager->getResourcePackage("t_notDeclared"), nullptr);
    EXPECT_EQ(manager->getResourcePackage("t_refersForward")->getDescription(),
              "includes a package declared further down");
}

TEST_F(ResourceTest, IncludedItemsAreTheSameObjects) {
    // Compares pointers, not contents: a reference shares the item objects, so a change to one
    // item shows in every package that includes it.
    EXPECT_EQ(manager->getResourcePackage("t_refersBack")->getResources()[0],
              manager->getResourcePackage("t_ignored")->getResources()[0]);
}

TEST_F(ResourceTest, OnePackageFormStopsAtARegisteredId) {
    ResourcePackage* before = manager->getResourcePackage("t_types");
    KORVELAB3::XmlData catalogue;
    ASSERT_EQ(catalogue.loadXml("catalogue.xml", "r"), 0);
    // The id is already registered, so the call must leave the existing package in place. Pointers
    // to it that were handed out earlier therefore stay usable.
    ResourceLoader().loadResources(&catalogue, "t_types");
    EXPECT_EQ(manager->getResourcePackage("t_types"), before);
}

TEST_F(ResourceTest, UnreadableCataloguesRegisterNothing) {
    for (const char* file : {"malformed_catalogue.xml", "empty_catalogue.xml", "rootless_catalogue.xml",
                             "no_such_catalogue.xml"}) {
        SCOPED_TRACE(file);
        // The registry still holds the packages of the main catalogue, so the test compares its
        // size before and after instead of expecting it to be empty.
        const size_t before = ResourceManager::packages.size();
        ResourceLoader().loadResources(file);
        EXPECT_EQ(ResourceManager::packages.size(), before);
    }
    EXPECT_EQ(manager->getResourcePackage("t_malformed"), nullptr);
}

TEST_F(ResourceTest, RequestCountsAndListeners) {
    const struct {
        std::vector<std::string> ids;
        int total;
        bool atOnce;  // nothing to wait for: done before the load call returns
    } cases[] = {
        {{"t_refersForward"}, 4, false},
        {{"t_ignored", "t_declaredLater"}, 3, false},
        // Missing pictures and an item of no known type still finish.
        {{"t_types"}, 5, false},
        {{"t_empty"}, 0, true},
        {{"t_notDeclared"}, 0, true},
        {{}, 0, true},
        {{"t_empty", "t_notDeclared"}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids.empty() ? std::string("(none)") : c.ids.front());
        TextureCache::getInstance().removeAllTextures();
        listener->progress.clear();
        listener->loaded = 0;

        if (c.ids.size() == 1) {
            manager->loadResourcePackage(c.ids.front());
        } else {
            manager->loadResourcePackages(c.ids);
        }
        EXPECT_EQ(manager->getTotalResourcesCount(), c.total);
        EXPECT_EQ(listener->loaded, c.atOnce ? 1 : 0);
        EXPECT_EQ(manager->isLoading(), !c.atOnce);

        frames(2);
        EXPECT_EQ(listener->loaded, 1);
        std::vector<int> expected;
        for (int i = 1; i <= c.total; ++i)
            expected.push_back(i);
        EXPECT_EQ(listener->progress, expected);
        EXPECT_FALSE(manager->isLoading());
        EXPECT_EQ(manager->getCurrentResourcesCount(), 0);
    }
    // A scene asking for a package the catalogue lacks is told, once.
    EXPECT_TRUE(quiet.has({"resources.xml: no package \"t_notDeclared\" to load"})) << quiet.text();
    EXPECT_FALSE(quiet.has({"\"t_empty\" to load"})) << quiet.text();
}

TEST_F(ResourceTest, AsyncLoadFinishesOnTheNextFrame) {
    manager->loadResourcePackage("t_refersForward");
    // SetUp has emptied the caches, so the pictures have to be loaded and nothing may be reported
    // before a frame has run.
    EXPECT_EQ(listener->loaded, 0);
    frames(1);
    EXPECT_EQ(listener->loaded, 1);
}

TEST_F(ResourceTest, EverythingCachedCompletesInsideTheCall) {
    manager->loadResourcePackage("t_declaredLater");
    frames(1);
    ASSERT_EQ(listener->loaded, 1);

    // No frames() follows: with the picture and the sheet cached by the first request, the second
    // notice must arrive before this call returns.
    manager->loadResourcePackage("t_declaredLater");
    EXPECT_EQ(listener->loaded, 2);
    EXPECT_FALSE(manager->isLoading());
}

TEST_F(ResourceTest, SheetAddsItsFramesFromBesideTheImage) {
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("ui_left.png"), nullptr);
    manager->loadResourcePackage("t_declaredLater");
    frames(1);
    platform::SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName("ui_right.png");
    ASSERT_NE(frame, nullptr);
    // The frame has to share the cached texture and not hold a second copy of the image.
    EXPECT_EQ(frame->getTexture(), TextureCache::getInstance().getTextureForKey("sheets.d/ui.v2.png"));
    EXPECT_FLOAT_EQ(frame->getRect().origin.x, 8);
}

TEST_F(ResourceTest, FrameListNameIsCutAtTheFileNamesLastDot) {
    // The last dot counts only if it is in the file name: ui.v2.png loses just .png, while
    // dir.d/noextension has its dot in the folder and gets .plist appended whole. A search over
    // the full path would turn it into dir.plist.
    const struct {
        const char* image;
        const char* list;
    } cases[] = {
        {"sheet.png", "sheet.plist"},
        {"spritesheets/menu.png", "spritesheets/menu.plist"},
        {"../data/sheet.png", "../data/sheet.plist"},
        {"/home/me/.local/share/zv/ui.v2.png", "/home/me/.local/share/zv/ui.v2.plist"},
        {"dir.d/noextension", "dir.d/noextension.plist"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceManager::frameListPathFor(c.image), c.list) << c.image;
}

TEST_F(ResourceTest, ListenerMayStartTheNextRequest) {
    manager->loadResourcePackage("t_ignored");
    frames(1);  // green is cached now
    listener->loaded = 0;
    listener->then = [this] { manager->loadResourcePackage("t_refersBack"); };

    // The red picture is not cached, so this request waits for the frame. Its loaded notice then
    // starts the follow-up, which needs only green and sends the second notice from inside the
    // first.
    manager->loadResourcePackage("t_badRefs");
    frames(1);
    // The follow-up (all cached) finished within the first one's listener, with its own count.
    EXPECT_EQ(listener->loaded, 2);
    // The total is that of the follow-up and stays after completion, while the current count
    // returns to 0. The manager has to be done with the first request's state before it calls the
    // listener, or it would disturb the nested one.
    EXPECT_EQ(manager->getTotalResourcesCount(), 1);
    EXPECT_EQ(manager->getCurrentResourcesCount(), 0);
    EXPECT_FALSE(manager->isLoading());
}

TEST_F(ResourceTest, UnloadDropsSingleImagesButKeepsSheets) {
    manager->loadResourcePackage("t_declaredLater");
    frames(1);
    TextureCache& textures = TextureCache::getInstance();
    ASSERT_NE(textures.getTextureForKey("pictures/green.png"), nullptr);

    manager->unloadResourcePackage("t_declaredLater");
    // An id that was never declared is accepted and changes nothing.
    manager->unloadResourcePackage("t_notDeclared");
    EXPECT_EQ(textures.getTextureForKey("pictures/green.png"), nullptr);
    // Only the single image leaves the cache. The sheet's texture stays, so a later request for
    // this package finds it there.
    EXPECT_NE(textures.getTextureForKey("sheets.d/ui.v2.png"), nullptr);
}

}  // namespace
