// The back key and the yes/no dialogs: the exit question of the title menu over a screen with a
// button and a touch listener of its own.
#include <gtest/gtest.h>

#include <vector>

#include "framework/services/DefaultMenuItem.h"
#include "framework/services/SoundManager.h"
#include "game/scenes/BackEventLayer.h"
#include "game/scenes/CloseGameLayer.h"
#include "platform/backend/headless/RecordingAudio.h"
#include "platform/scene/Menu.h"
#include "tests/support/SandboxTest.h"

namespace {

using namespace ZENTOVALE;
using platform::KeyCode;
using platform::Vec2;

// A screen with a button at its centre and a listener that hears any touch it gets, under an
// exit dialog.
class DialogsTest : public zvtest::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        platform::Director* director = platform::Director::getInstance();
        const platform::Size size = director->getVisibleSize();
        centre = Vec2(size.width / 2, size.height / 2);

        screen = platform::Scene::create();
        buttonBelow =
            KORVELAB3::DefaultMenuItem::create(files::POPUP_YES_BUTTON_1_PNG, files::POPUP_YES_BUTTON_2_PNG,
                                               [this](platform::Ref*) { ++buttonPresses; });
        buttonBelow->setPosition(centre);
        platform::Menu* menu = platform::Menu::create(buttonBelow);
        menu->setPosition(0, 0);
        screen->addChild(menu, 1);
        auto* listener = platform::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](platform::Touch*, platform::Event*) {
            ++touchesBelow;
            return true;
        };
        director->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, screen);

        dialog = CloseGameLayer::create();
        ASSERT_NE(dialog, nullptr);
        screen->addChild(dialog, 2);
        director->runWithScene(screen);
        frames(1);
    }

    // The false means the key is released, which is what the dialog and the back-key layer react
    // to.
    static void key(KeyCode code) {
        platform::Director::getInstance()->getEventDispatcher().dispatchKey(code, false);
    }
    static void tap(Vec2 p) {
        down(p);
        up(p);
    }
    // A node's position is given in its parent's coordinates, so the parent converts it. The node
    // must have a parent.
    static Vec2 onScreen(const platform::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // Plain pointers: the director keeps the screen while it runs, and the screen's tree keeps the
    // button and the dialog. A test that replaces the scene has to hold on to what it still reads.
    platform::Scene* screen = nullptr;
    platform::MenuItem* buttonBelow = nullptr;
    CloseGameLayer* dialog = nullptr;
    Vec2 centre;
    int buttonPresses = 0;
    int touchesBelow = 0;
};

TEST_F(DialogsTest, TheBackKeyOpensTheExitQuestionOnceAndNoClosesIt) {
    ASSERT_NE(dialog->getYesButton(), nullptr);
    ASSERT_NE(dialog->getNoButton(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    key(KeyCode::NONE);
    EXPECT_FALSE(dialog->isShown()) << "only the back keys";

    // The second round, with the other key, also shows that a dialog closed by "no" can be opened
    // again.
    for (KeyCode code : {KeyCode::BACK, KeyCode::BACKSPACE}) {
        key(code);
        EXPECT_TRUE(dialog->isShown());
        EXPECT_TRUE(dialog->isVisible());
        key(code);
        frames(1);
        EXPECT_TRUE(dialog->isShown()) << "a second back key leaves it open";

        tap(onScreen(dialog->getNoButton()));
        EXPECT_FALSE(dialog->isShown());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(platform::Director::getInstance()->isEnded());
    }
    EXPECT_EQ(buttonPresses, 0);
    EXPECT_EQ(touchesBelow, 0) << "the dialog's buttons took their taps";
}

TEST_F(DialogsTest, WhileShownNothingBelowHearsATouch) {
    // Hidden, the dialog is no obstacle.
    tap(centre);
    // The button takes the tap at the centre and the listener hears nothing of it. The next tap,
    // in the corner, misses the button, so each count stands at 1 before the dialog opens.
    EXPECT_EQ(buttonPresses, 1);
    tap(Vec2(20, 20));
    EXPECT_EQ(touchesBelow, 1);

    key(KeyCode::BACK);
    frames(1);  // drawn once: the touches know it is in front
    // The button below, the bare corner, a spot near the top edge and one 80 points above "no".
    // Each gets a tap and a 30-point drag, and both counts must stay at the 1 they had before.
    const Vec2 outside[] = {centre, Vec2(20, 20), Vec2(centre.x, 460),
                            onScreen(dialog->getNoButton()) + Vec2(0, 80)};
    for (Vec2 p : outside) {
        tap(p);
        down(p);
        move(p + Vec2(30, 0));
        up(p + Vec2(30, 0));
    }
    EXPECT_EQ(buttonPresses, 1);
    EXPECT_EQ(touchesBelow, 1);
    EXPECT_TRUE(dialog->isShown()) << "a tap beside its buttons does not close it";

    // Closed, the screen answers again.
    dialog->noEvent();
    tap(centre);
    EXPECT_EQ(buttonPresses, 2);
}

TEST_F(DialogsTest, YesEndsTheFrameLoopForAnOrderlyShutdown) {
    // Hidden, its "yes" is not there to be pressed.
    tap(onScreen(dialog->getYesButton()));
    EXPECT_FALSE(platform::Director::getInstance()->isEnded());

    key(KeyCode::BACK);
    tap(onScreen(dialog->getYesButton()));
    EXPECT_TRUE(platform::Director::getInstance()->isEnded());
}

TEST_F(DialogsTest, TheQuestionHearsTheKeyOnlyWhileItsSceneRuns) {
    // Replacing the scene lets go of the old one and its children. Without this reference the
    // dialog could be gone by the time isShown() is asked.
    const platform::RefPtr<CloseGameLayer> kept(dialog);
    platform::Director* director = platform::Director::getInstance();
    director->replaceScene(platform::Scene::create());
    frames(2);
    key(KeyCode::BACK);
    EXPECT_FALSE(dialog->isShown());
}

// --- the back-key layer -------------------------------------------------------------------------

struct Owner {
    void back() { ++calls; }
    int calls = 0;
};

TEST_F(DialogsTest, TheBackKeyLayerRunsItsOwnersActionOnEveryBackKey) {
    Owner owner;
    BackEventLayer* layer = BackEventLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->setBackEvent(&owner, &Owner::back);
    screen->addChild(layer, 5);

    // The calls are running totals, not calls per key: NONE leaves the 2 reached by BACKSPACE, and
    // the last BACK makes it 3.
    const struct {
        KeyCode key;
        int calls;
    } cases[] = {{KeyCode::BACK, 1}, {KeyCode::BACKSPACE, 2}, {KeyCode::NONE, 2}, {KeyCode::BACK, 3}};
    for (const auto& c : cases) {
        key(c.key);
        EXPECT_EQ(owner.calls, c.calls) << static_cast<int>(c.key);
    }
    // A press alone is not a release.
    platform::Director::getInstance()->getEventDispatcher().dispatchKey(KeyCode::BACK, true);
    EXPECT_EQ(owner.calls, 3);
    EXPECT_TRUE(dialog->isShown()) << "the dialog hears the same keys";

    // The layer holds a pointer to the local owner, so it leaves the screen before the owner goes
    // out of scope. The total staying at 3 shows that a removed layer no longer hears the keys.
    layer->removeFromParent();
    key(KeyCode::BACK);
    EXPECT_EQ(owner.calls, 3);
}

}  // namespace
