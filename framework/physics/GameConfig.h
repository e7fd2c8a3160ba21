#pragma once

namespace KORVELAB3 {

// The two developer switches of the physics debug overlay: outline drawing of every body and
// dragging bodies with a finger. Both start off and nothing in the game turns them on; the
// command line can, and a game scene reads them when it is created.
class GameConfig {
public:
    static void setDrawDebug(bool on) { drawDebug = on; }
    static void setMouseDebug(bool on) { mouseDebug = on; }
    static bool isDrawDebug() { return drawDebug; }
    static bool isMouseDebug() { return mouseDebug; }

private:
    static bool drawDebug;
    static bool mouseDebug;
};

}  // namespace KORVELAB3
