#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/base/Types.h"
#include "platform/core/FrameLoop.h"
#include "platform/formats/InputScript.h"

namespace ZENTOVALE {
class Astronaut;
class Level;
}  // namespace ZENTOVALE

namespace zvbot {

// One headless run of a map in this process, driven as `zentovale --headless --input` drives it:
// the same start-up, the same frame loop, and events handed to the loop's own script so that they
// go through the replay path. Only the rasterising is left out, as a headless run leaves it out.
class Simulation {
public:
    // What the play looks like between two frames.
    struct Snapshot {
        bool playing = false;
        bool won = false;   // every astronaut saved and gone aboard
        bool lost = false;  // somebody died, the rope snapped, or play ended otherwise
        bool docked = false;
        bool touchEnabled = false;
        bool autoReeling = false;
        int saved = 0;
        int total = 0;
        platform::Vec2 hook;  // design points
    };

    // Starts the engine on `mapPath` in a view of `width` x `height` pixels with `seed`. The engine
    // is global: one simulation per process.
    Simulation(const std::string& dataDir, const std::string& saveDir, const std::string& mapPath, int width,
               int height, unsigned seed);
    bool launched() const { return _launched; }

    // Queues events at their frames (never earlier than the next frame).
    void schedule(const std::vector<platform::InputEvent>& events);
    // Runs one frame.
    void frame();
    // The frame the next run will be numbered (what an input file calls FRAME).
    unsigned long long nextFrame() const { return _loop->getIteration(); }
    unsigned long long framesRun() const { return _framesRun; }

    Snapshot snapshot() const;
    // The astronauts still in play, in map order, with their positions in design points.
    std::vector<platform::Vec2> astronautPositions() const;
    // Whether any astronaut is held by the hook.
    bool anyHooked() const;
    platform::Size visibleSize() const;
    static ZENTOVALE::Level* level();

private:
    ZENTOVALE::AppDelegate _app;
    platform::RunOptions _options;
    std::optional<platform::FrameLoop> _loop;
    bool _launched = false;
    unsigned long long _framesRun = 0;
};

}  // namespace zvbot
