#include "platform/core/FramePacer.h"

#include <algorithm>

namespace platform {

FramePacer::FramePacer(double intervalSeconds, int maxFramesPerCall)
    : _interval(intervalSeconds), _maxFrames(std::max(1, maxFramesPerCall)) {}

int FramePacer::advance(double elapsedSeconds) {
    if (!(_interval > 0)) return 1;
    // A clock that went backwards (or a NaN) owes nothing.
    if (elapsedSeconds > 0) _owed += elapsedSeconds;
    // A hair short of an interval counts as one (the hair stays owed, as a debt): a display at
    // exactly the game's rate, whose clock reads jitter by microseconds, must not skip a frame
    // and then run two.
    const double slack = _interval * 1e-3;
    int due = 0;
    while (_owed + slack >= _interval && due < _maxFrames) {
        _owed -= _interval;
        ++due;
    }
    if (due == _maxFrames && _owed + slack >= _interval) _owed = 0;  // dropped: the game slows down
    return due;
}

double FramePacer::untilNextFrame() const {
    return std::max(0.0, _interval - _owed);
}

}  // namespace platform
