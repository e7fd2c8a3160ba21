/*
 * Checks menus and their items from picture to callback. Touches are fed straight to the event
 * dispatcher, pass through the menu's hit test to an item and, if the finger lifts on an enabled
 * one, end in a callback that appends to the fixture's log, which the tests compare with what
 * should have run. Other tests cover which picture an item shows, what happens when a menu or item
 * is disabled, removed or freed in mid-touch, and the arithmetic of rows and columns. Touch tests
 * run a frame after building the scene and before the first touch.
 */
#include "platform/scene/Menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/MenuItemImage.h"
#include "platform/scene/Sprite.h"
#include "support/EngineTest.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Tells when an item has actually been freed.
class ProbeItem : public MenuItem {
public:
    // The flag belongs to the test and has to outlive the item, since the destructor writes to it.
    explicit ProbeItem(bool* destroyed) : _destroyed(destroyed) {}
    ~ProbeItem() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

class MenuTest : public platform::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps parallel runs apart, and the closing slash lets file names be
        // appended as they are.
        dir = std::string(ZV_BINARY_DIR) + "/test-output/menu-" + std::to_string(getpid()) + "/";
        ASSERT_TRUE(FileUtils::createDirectories(dir));
        writePng("normal.png", 40, 20, {200, 0, 0, 255});
        writePng("selected.png", 40, 20, {0, 200, 0, 255});
        writePng("disabled.png", 40, 20, {90, 90, 90, 255});
        scene = runScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        TextureCache::getInstance().removeAllTextures();
    }

    // A failed ASSERT in this helper only leaves the helper; the calling SetUp() still goes on,
    // with the test marked as failed.
    void writePng(const std::string& name, int w, int h, Color4B c) {
        Image image;
        image.width = w;
        image.height = h;
        for (int i = 0; i < w * h; ++i)
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        ASSERT_TRUE(savePng(image, dir + name));
    }

    // A 40 x 20 button that logs its name when activated.
    MenuItemImage* button(const std::string& name, Vec2 position) {
        MenuItemImage* item =
            MenuItemImage::create(dir + "normal.png", dir + "selected.png", dir + "disabled.png",
                                  [this, name](Ref*) { log.push_back(name); });
        item->setPosition(position);
        return item;
    }

    static void touch(TouchPhase phase, Vec2 at, int id = 1) {
        Director::getInstance()->getEventDispatcher().dispatchTouch(phase, id, at);
    }

    // A listener behind everything that claims whatever reaches it.
    void listenBehind() {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            log.push_back("behind");
            return true;
        };
        // With priority 1 it comes after the menu, so it sees a touch only if the menu lets it
        // pass.
        Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    }

    std::string dir;
    Scene* scene = nullptr;
    Log log;
};

TEST_F(MenuTest, ItemImageShowsThePictureItsStateCallsFor) {
    MenuItemImage* item =
        MenuItemImage::create(dir + "normal.png", dir + "selected.png", dir + "disabled.png", nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    // Joins the names of all visible pictures, so two shown at once would read as "normalselected"
    // and fail.
    auto shown = [item] {
        std::string s;
        if (item->getNormalImage()->isVisible()) s += "normal";
        if (item->getSelectedImage()->isVisible()) s += "selected";
        if (item->getDisabledImage()->isVisible()) s += "disabled";
        return s;
    };
    EXPECT_EQ(shown(), "normal");
    item->selected();  // from code, as the game shows a held button
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(shown(), "selected");
    item->setEnabled(false);
    EXPECT_EQ(shown(), "disabled");  // even while selected
    // The selected flag is tracked even while the item is disabled: it is cleared here, and that
    // shows in the picture only once the item is enabled again.
    item->unselected();
    EXPECT_EQ(shown(), "disabled");
    item->setEnabled(true);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(shown(), "normal");
}

TEST_F(MenuTest, MissingPicturesLeaveEmptyLooksButTheItemWorks) {
    int calls = 0;
    MenuItemImage* item =
        MenuItemImage::create(dir + "normal.png", dir + "no-such.png", [&calls](Ref*) { ++calls; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    item->selected();
    EXPECT_TRUE(item->getNormalImage()->isVisible());  // stands in for the missing look
    item->activate();
    EXPECT_EQ(calls, 1);

    MenuItemImage* blank =
        MenuItemImage::create(dir + "gone.png", dir + "selected.png", [&calls](Ref*) { ++calls; });
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getContentSize(), Size());  // the size comes from the normal picture only
    blank->activate();
    EXPECT_EQ(calls, 2);

    // Sprites can be swapped in later; the normal one sets the size.
    blank->setNormalImage(Sprite::create(dir + "normal.png"));
    EXPECT_EQ(blank->getContentSize(), Size(40, 20));
    blank->setSelectedImage(nullptr);
    EXPECT_EQ(blank->getSelectedImage(), nullptr);
    // Passing null took the old selected sprite out of the children too, leaving just the new
    // normal one.
    EXPECT_EQ(blank->getChildrenCount(), 1u);
}

TEST_F(MenuTest, DisabledItemNeverCallsBack) {
    MenuItemImage* item = button("a", {100, 100});
    item->setEnabled(false);
    // Called directly, with no menu involved, so the item itself has to refuse.
    item->activate();
    EXPECT_TRUE(log.empty());
}

// Items a at (100, 100) and b at (200, 100), both 40 x 20 about their centres; c at (300, 100) is
// disabled. The touches are finger 1 unless the step says otherwise.
TEST_F(MenuTest, ReleaseCallsBackTheItemTheFingerEndsOn) {
    struct Step {
        TouchPhase phase;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Log expected;
    };
    // Item a spans x 80..120 and y 90..110, so onAEdge lies one unit inside its far corner.
    const Vec2 onA{100, 100}, onAEdge{119, 109}, onB{200, 100}, onC{300, 100}, off{150, 300};
    const std::vector<Case> cases = {
        {"tap inside", {{TouchPhase::BEGAN, onA}, {TouchPhase::ENDED, onA}}, {"a"}},
        {"tap at the edge", {{TouchPhase::BEGAN, onAEdge}, {TouchPhase::ENDED, onAEdge}}, {"a"}},
        {"release outside",
         {{TouchPhase::BEGAN, onA}, {TouchPhase::MOVED, off}, {TouchPhase::ENDED, off}},
         {}},
        {"release outside without a move", {{TouchPhase::BEGAN, onA}, {TouchPhase::ENDED, off}}, {}},
        {"off and back",
         {{TouchPhase::BEGAN, onA},
          {TouchPhase::MOVED, off},
          {TouchPhase::MOVED, onA},
          {TouchPhase::ENDED, onA}},
         {"a"}},
        {"slide onto another",
         {{TouchPhase::BEGAN, onA}, {TouchPhase::MOVED, onB}, {TouchPhase::ENDED, onB}},
         {"b"}},
        {"slide over a disabled one",
         {{TouchPhase::BEGAN, onB}, {TouchPhase::MOVED, onC}, {TouchPhase::ENDED, onC}},
         {}},
        {"cancelled", {{TouchPhase::BEGAN, onA}, {TouchPhase::CANCELLED, onA}}, {}},
        {"began on nothing",
         {{TouchPhase::BEGAN, off}, {TouchPhase::MOVED, onA}, {TouchPhase::ENDED, onA}},
         {}},
        {"began on a disabled one", {{TouchPhase::BEGAN, onC}, {TouchPhase::ENDED, onC}}, {}},
    };
    MenuItemImage* c = button("c", onC);
    c->setEnabled(false);
    Menu* menu = Menu::create(button("a", onA), button("b", onB), c);
    scene->addChild(menu);
    frames();
    for (const Case& test : cases) {
        // All cases share one menu, so each must leave nothing pressed for the next; the loop over
        // the children checks that.
        log.clear();
        for (const Step& step : test.steps)
            touch(step.phase, step.at);
        EXPECT_EQ(log, test.expected) << test.name;
        for (Node* child : menu->getChildren())
            EXPECT_FALSE(static_cast<MenuItem*>(child)->isSelected()) << test.name;
    }
}

TEST_F(MenuTest, SelectionFollowsTheFinger) {
    MenuItemImage* a = button("a", {100, 100});
    MenuItemImage* b = button("b", {200, 100});
    scene->addChild(Menu::create(a, b));
    frames();

    touch(TouchPhase::BEGAN, {100, 100});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    touch(TouchPhase::MOVED, {150, 100});  // between the two
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    touch(TouchPhase::MOVED, {200, 100});
    EXPECT_TRUE(b->isSelected());
    // A second finger on another item takes over; the first one's release calls nothing back.
    touch(TouchPhase::BEGAN, {100, 100}, 2);
    // The menu follows one finger at a time. The second press moves the selection from b to a, so
    // lifting finger 1 over b does nothing and only finger 2's release activates.
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    touch(TouchPhase::ENDED, {200, 100}, 1);
    EXPECT_TRUE(log.empty());
    touch(TouchPhase::ENDED, {100, 100}, 2);
    EXPECT_EQ(log, Log{"a"});
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, ItemDisabledWhileHeldDoesNotCallBack) {
    MenuItemImage* a = button("a", {100, 100});
    scene->addChild(Menu::create(a));
    frames();
    touch(TouchPhase::BEGAN, {100, 100});
    // The press was accepted while the item was enabled, so its state has to count again on
    // release.
    a->setEnabled(false);
    touch(TouchPhase::ENDED, {100, 100});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, HitTestIsInTheMenusSpaceAndTheFrontItemWins) {
    Menu* menu = Menu::create();
    // Item positions are relative to the menu, so back's centre is at x 300 - 30 = 270 on screen
    // and front's at 300 + 10 = 310.
    menu->setPosition(300, 200);
    MenuItemImage* back = button("back", {-30, 0});
    MenuItemImage* front = button("front", {10, 0});
    front->setScale(2);
    // Added before back but with the higher z order, so front wins by z and not by being added
    // last.
    menu->addChild(front, 1);
    menu->addChild(back, 0);
    scene->addChild(menu);
    frames();
    // On screen, front (twice its size) spans x 270..350 and y 180..220, back x 250..290 and
    // y 190..210.
    auto tap = [](Vec2 at) {
        touch(TouchPhase::BEGAN, at);
        touch(TouchPhase::ENDED, at);
    };
    tap({340, 215});
    tap({280, 200});  // on both
    tap({260, 200});
    // Inside neither rectangle: back ends at y 210 and front starts at x 270. Hence three entries
    // for four taps.
    tap({260, 215});  // above back
    EXPECT_EQ(log, (Log{"front", "front", "back"}));

    // Hidden items are not there to touch.
    front->setVisible(false);
    log.clear();
    tap({280, 200});
    EXPECT_EQ(log, Log{"back"});
}

TEST_F(MenuTest, ClaimedTouchesAreSwallowedOthersPassBehind) {
    listenBehind();
    Menu* menu = Menu::create(button("a", {100, 100}));
    scene->addChild(menu);
    frames();

    touch(TouchPhase::BEGAN, {100, 100});
    touch(TouchPhase::ENDED, {100, 100});
    EXPECT_EQ(log, Log{"a"});

    log.clear();
    touch(TouchPhase::BEGAN, {400, 400});
    touch(TouchPhase::ENDED, {400, 400});
    EXPECT_EQ(log, Log{"behind"});

    // A disabled menu claims nothing at all.
    menu->setEnabled(false);
    log.clear();
    touch(TouchPhase::BEGAN, {100, 100});
    touch(TouchPhase::ENDED, {100, 100});
    EXPECT_EQ(log, Log{"behind"});
}

TEST_F(MenuTest, DisablingTheMenuMidTouchLetsGoWithoutCallingBack) {
    MenuItemImage* a = button("a", {100, 100});
    Menu* menu = Menu::create(a);
    scene->addChild(menu);
    frames();
    touch(TouchPhase::BEGAN, {100, 100});
    // Deselects the held item at once instead of waiting for the release, and drops the touch, so
    // that enabling the menu again starts with nothing pressed.
    menu->setEnabled(false);
    EXPECT_FALSE(a->isSelected());
    touch(TouchPhase::ENDED, {100, 100});
    EXPECT_TRUE(log.empty());
    menu->setEnabled(true);
    touch(TouchPhase::BEGAN, {100, 100});
    touch(TouchPhase::ENDED, {100, 100});
    EXPECT_EQ(log, Log{"a"});
}

TEST_F(MenuTest, LeavingTheSceneMidTouchDropsThePress) {
    MenuItemImage* a = button("a", {100, 100});
    Menu* menu = Menu::create(a);
    scene->addChild(menu);
    frames();
    touch(TouchPhase::BEGAN, {100, 100});
    // Keeps the menu alive between removal and re-adding, when no parent holds it; release() comes
    // once the scene owns it again.
    menu->retain();
    menu->removeFromParent();
    EXPECT_FALSE(a->isSelected());
    touch(TouchPhase::ENDED, {100, 100});  // never reaches a menu out of the scene
    scene->addChild(menu);
    menu->release();
    frames();
    // A different finger gets through, which shows that the dropped press does not leave the menu
    // waiting for finger 1.
    touch(TouchPhase::BEGAN, {100, 100}, 2);
    touch(TouchPhase::ENDED, {100, 100}, 2);
    EXPECT_EQ(log, Log{"a"});
}

TEST_F(MenuTest, CallbackMayFreeTheMenuAndItsItem) {
    bool itemFreed = false;
    // The new expression gives this test a reference of its own. It is released below once the
    // menu holds the item, so that clearing the scene and the pool in the callback can really free
    // it.
    auto* item = new ProbeItem(&itemFreed);
    item->initWithCallback([this](Ref*) {
        log.push_back("activated");
        // Drops every reference to the menu and its items here and now.
        scene->removeAllChildren();
        // Create functions leave their objects in this pool, so the menu could outlive
        // removeAllChildren() without this.
        AutoreleasePool::getInstance().clear();
    });
    item->setContentSize({40, 20});
    item->setPosition(100, 100);
    Menu* menu = Menu::create(item);
    item->release();
    scene->addChild(menu);
    frames();

    touch(TouchPhase::BEGAN, {100, 100});
    touch(TouchPhase::ENDED, {100, 100});
    EXPECT_EQ(log, Log{"activated"});
    frames();
    // Checked only after another frame, since the item may stay alive until the touch that is
    // running its callback has finished.
    EXPECT_TRUE(itemFreed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, CallbackMayReplaceTheScene) {
    MenuItemImage* a = MenuItemImage::create(dir + "normal.png", dir + "selected.png", [this](Ref* sender) {
        log.push_back(sender ? "a" : "null sender");
        // The item leaves its menu, and the scene is then replaced, while the release is still
        // being handled, so the menu may not count on either afterwards.
        static_cast<Node*>(sender)->removeFromParent();
        Director::getInstance()->replaceScene(Scene::create());
    });
    a->setPosition(100, 100);
    scene->addChild(Menu::create(a));
    frames();
    touch(TouchPhase::BEGAN, {100, 100});
    touch(TouchPhase::ENDED, {100, 100});
    frames(2);
    EXPECT_EQ(log, Log{"a"});
    // Only the addresses are compared, since the old scene may be gone by now.
    EXPECT_NE(Director::getInstance()->getRunningScene(), scene);
}

TEST_F(MenuTest, AlignsItemsInAColumnOrARow) {
    auto sized = [](float w, float h) {
        MenuItem* item = MenuItem::create();
        item->setContentSize({w, h});
        return item;
    };
    MenuItem* a = sized(40, 20);
    MenuItem* b = sized(60, 30);
    MenuItem* c = sized(20, 10);
    Menu* menu = Menu::create(a, b, c);
    EXPECT_EQ(menu->getContentSize(), Director::getInstance()->getVisibleSize());
    EXPECT_EQ(menu->getPosition(), Vec2::ZERO);

    // Column 20 + 30 + 10 + 2 * 5 = 70 high, centred on the origin, the first at the top.
    menu->alignItemsVerticallyWithPadding(5);
    // Going down from 35: a's centre is 35 - 10 = 25; its bottom at 15 less the gap of 5 gives 10,
    // so b is at 10 - 15 = -5; c follows at -20 - 5 - 5 = -30.
    EXPECT_EQ(a->getPosition(), Vec2(0, 25));
    EXPECT_EQ(b->getPosition(), Vec2(0, -5));
    EXPECT_EQ(c->getPosition(), Vec2(0, -30));
    // Row 40 + 60 + 20 + 2 * 10 = 140 wide, the first at the left.
    menu->alignItemsHorizontallyWithPadding(10);
    // Going right from -70: a is at -70 + 20 = -50, b at -30 + 10 + 30 = 10, and c at 40 + 10 + 10
    // = 60.
    EXPECT_EQ(a->getPosition(), Vec2(-50, 0));
    EXPECT_EQ(b->getPosition(), Vec2(10, 0));
    EXPECT_EQ(c->getPosition(), Vec2(60, 0));
}

}  // namespace
