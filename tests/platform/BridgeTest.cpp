#include "platform/bridge/NativeBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Director.h"

namespace {

using platform::Director;
using platform::NativeBridge;

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override {
        NativeBridge::setCallObserver(nullptr);
        NativeBridge::setClipboardWriter(nullptr);
        Director::reset();
    }
};

TEST_F(BridgeTest, DesktopCallsAreNotMadeButObserved) {
    std::vector<NativeBridge::Call> seen;
    NativeBridge::setCallObserver([&](const NativeBridge::Call& call) { seen.push_back(call); });

    EXPECT_FALSE(NativeBridge::callStaticVoid("showAchievements", "()V"));
    EXPECT_FALSE(NativeBridge::callStaticVoidInts("unlockAchievement", "(II)V", 3, 100));
    EXPECT_FALSE(
        NativeBridge::callStaticVoidString("openUrl", "(Ljava/lang/String;)V", "https://example.org"));
    EXPECT_FALSE(NativeBridge::callStaticVoid(nullptr, nullptr));

    const std::vector<NativeBridge::Call> expected = {
        {"showAchievements", "()V", {}},
        {"unlockAchievement", "(II)V", {"3", "100"}},
        {"openUrl", "(Ljava/lang/String;)V", {"https://example.org"}},
        {"", "", {}},
    };
    EXPECT_EQ(seen, expected);

    NativeBridge::setCallObserver(nullptr);
    EXPECT_FALSE(NativeBridge::callStaticVoid("showAchievements", "()V"));
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(BridgeTest, ActivityClassNameTakesDotsAsSlashes) {
    // The class name outlives a test, so the old value is put back at the end.
    const std::string saved = NativeBridge::getActivityClassName();
    NativeBridge::setActivityClassName("org.example.game.GameActivity");
    EXPECT_EQ(NativeBridge::getActivityClassName(), "org/example/game/GameActivity");
    NativeBridge::setActivityClassName(saved);
}

TEST_F(BridgeTest, CallbacksFromAnotherThreadRunOnTheNextFrameInOrder) {
    Director* director = Director::getInstance();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            NativeBridge::deliverOnMainThread([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
        NativeBridge::deliverOnMainThread(nullptr);  // nothing to deliver, nothing breaks
    });
    // After the join all callbacks are queued, so an empty `ran` shows that none of them ran on
    // the worker.
    worker.join();
    EXPECT_TRUE(ran.empty());

    director->mainLoop(nullptr);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (const std::thread::id& id : threads)
        EXPECT_EQ(id, mainThread);

    director->mainLoop(nullptr);
    EXPECT_EQ(ran.size(), 3u);  // each runs once
}

TEST_F(BridgeTest, CallbacksArriveWhileTheDirectorIsPaused) {
    // Pausing stops timers and actions; work handed to the main thread still runs.
    Director* director = Director::getInstance();
    bool ran = false;
    director->pause();
    // Joined within the statement, so the callback is waiting before the frame starts.
    std::thread([&] { NativeBridge::deliverOnMainThread([&] { ran = true; }); }).join();
    director->mainLoop(nullptr);
    EXPECT_TRUE(ran);
}

TEST_F(BridgeTest, TheClipboardIsWhateverTheBackendGaveIt) {
    EXPECT_FALSE(NativeBridge::hasClipboard());
    EXPECT_FALSE(NativeBridge::copyToClipboard("lost")) << "no backend, no clipboard";
    std::vector<std::string> copied;
    bool works = true;
    NativeBridge::setClipboardWriter([&](const std::string& text) {
        copied.push_back(text);
        return works;
    });
    EXPECT_TRUE(NativeBridge::hasClipboard());
    EXPECT_TRUE(NativeBridge::copyToClipboard("one line"));
    works = false;
    EXPECT_FALSE(NativeBridge::copyToClipboard("refused"));
    EXPECT_EQ(copied, (std::vector<std::string>{"one line", "refused"}));
    NativeBridge::setClipboardWriter(nullptr);
    EXPECT_FALSE(NativeBridge::copyToClipboard("gone"));
    EXPECT_EQ(copied.size(), 2u);
}

}  // namespace
