// The fan-out of play's events: who hears what, in which order, and who no longer does.
#include <gtest/gtest.h>

#include <string>

#include "game/play/PlayEvents.h"

namespace {

using ZENTOVALE::LossReason;
using ZENTOVALE::PlayEventFanOut;
using ZENTOVALE::PlayEvents;

// Writes what it hears into a shared log, under its name.
struct Ear : PlayEvents {
    Ear(std::string& log, const char* name) : log(log), name(name) {}
    void ropeSnapped() override { log += name + " snap;"; }
    void astronautDied(LossReason reason) override {
        log += name + " died " + std::to_string(static_cast<int>(reason)) + ";";
    }
    void packageFinished(int package, int next) override {
        log += name + " package " + std::to_string(package) + ">" + std::to_string(next) + ";";
    }
    std::string& log;
    std::string name;
};

TEST(PlayEventFanOutTest, EachSubscriberHearsOnceInTheOrderItCame) {
    std::string log;
    Ear scene(log, "scene"), menu(log, "menu"), tutorial(log, "tutorial");
    PlayEventFanOut fan;
    fan.subscribe(&scene);
    fan.subscribe(&menu);
    fan.subscribe(&scene);  // twice is once
    fan.subscribe(&tutorial);
    fan.subscribe(nullptr);

    fan.ropeSnapped();
    fan.astronautDied(LossReason::DRIFTED_AWAY);
    fan.packageFinished(3, -1);
    EXPECT_EQ(log,
              "scene snap;menu snap;tutorial snap;"
              "scene died 3;menu died 3;tutorial died 3;"
              "scene package 3>-1;menu package 3>-1;tutorial package 3>-1;");

    log.clear();
    fan.unsubscribe(&menu);
    fan.unsubscribe(&menu);
    fan.ropeSnapped();
    EXPECT_EQ(log, "scene snap;tutorial snap;");
}

// One that leaves during an event (its layer going with its scene) hears nothing more of it, and
// one that comes during it waits for the next.
TEST(PlayEventFanOutTest, LeavingOrComingDuringAnEvent) {
    std::string log;
    PlayEventFanOut fan;
    Ear late(log, "late"), later(log, "later");
    struct Leaver : Ear {
        Leaver(std::string& log, PlayEventFanOut& fan, Ear& late, Ear& later)
            : Ear(log, "first"), fan(fan), late(late), later(later) {}
        void ropeSnapped() override {
            Ear::ropeSnapped();
            fan.unsubscribe(&late);
            fan.subscribe(&later);
        }
        PlayEventFanOut& fan;
        Ear& late;
        Ear& later;
    } first(log, fan, late, later);
    fan.subscribe(&first);
    fan.subscribe(&late);

    fan.ropeSnapped();
    EXPECT_EQ(log, "first snap;");
    log.clear();
    fan.unsubscribe(&first);
    fan.ropeSnapped();
    EXPECT_EQ(log, "later snap;");
}

}  // namespace
