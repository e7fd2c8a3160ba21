#include <gtest/gtest.h>

#include "platform/base/Log.h"

namespace log = platform::log;

TEST(Log, LinesNameLevelFileAndLineAndRepeatsAreDroppedOnce) {
    log::Capture capture;
    log::warning("maps/a.tmx", 12, "object 3 has no \"gid\"");
    log::warning("maps/a.tmx", 12, "object 3 has no \"gid\"");
    log::error("save.xml", "cannot be read: Permission denied");
    log::warning("", "no audio device");
    ASSERT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.text(),
              "zentovale: warning: maps/a.tmx:12: object 3 has no \"gid\"\n"
              "zentovale: error: save.xml: cannot be read: Permission denied\n"
              "zentovale: warning: no audio device\n");
    EXPECT_EQ(log::warningCount(), 2);
    EXPECT_EQ(log::errorCount(), 1);
    EXPECT_TRUE(capture.has({"a.tmx:12", "gid"}));
    EXPECT_FALSE(capture.has({"a.tmx:13"}));
}

TEST(Log, InfoIsHiddenUnlessVerbose) {
    log::Capture capture;
    log::info("", "hidden");
    log::setVerbose(true);
    log::info("", "shown");
    log::setVerbose(false);
    EXPECT_EQ(capture.text(), "zentovale: info: shown\n");
    EXPECT_EQ(log::warningCount(), 0);
}

TEST(Log, CaptureStartsFreshAndNestsBackToTheOuterSink) {
    log::Capture outer;
    log::warning("x", "once");
    {
        log::Capture inner;
        log::warning("x", "once");  // a fresh state reports it again
        EXPECT_EQ(inner.entries().size(), 1u);
    }
    log::warning("y", "after");
    EXPECT_EQ(outer.entries().size(), 2u);
}

TEST(Log, HeldLinesArePassedOnWhenReleasedAndDroppedOtherwise) {
    log::Capture capture;
    {
        log::Hold hold;
        log::warning("a.tmx", "dropped");
    }
    {
        log::Hold hold;
        log::warning("b.tmx", "passed on");
        EXPECT_TRUE(capture.empty());
        hold.release();
    }
    EXPECT_EQ(capture.text(), "zentovale: warning: b.tmx: passed on\n");
    EXPECT_EQ(log::warningCount(), 2);
}
