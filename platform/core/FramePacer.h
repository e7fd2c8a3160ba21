#pragma once

namespace platform {

// Game frames at a fixed rate of the clock, whatever the display does: the time that passes is
// gathered, and each whole interval of it is one game frame owed. A display faster than the game
// gets no frame on some refreshes (it shows the last one again); a slower one gets several. A
// stall owes at most `maxFramesPerCall` frames: past that the game slows down rather than spending
// every refresh catching up (each catch-up frame takes time, which would be owed too).
class FramePacer {
public:
    explicit FramePacer(double intervalSeconds, int maxFramesPerCall = 4);

    // `elapsedSeconds` of the clock have passed since the last call: the game frames due now.
    int advance(double elapsedSeconds);
    // Seconds until the next frame is due (0 when one already is).
    double untilNextFrame() const;

    void setInterval(double intervalSeconds) { _interval = intervalSeconds; }
    double getInterval() const { return _interval; }

private:
    double _interval;
    int _maxFrames;
    double _owed = 0;  // seconds of the clock not yet turned into frames
};

}  // namespace platform
