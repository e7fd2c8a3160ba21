#pragma once

#include <string>

namespace zvtest {

// An X server of this test program's own: Xvfb on a display number it picks itself (so parallel
// tests never meet), with Mesa's software GL, started at the first call and gone when the program
// exits. DISPLAY points at it from then on. The same picture on every machine, and no window on
// the developer's desktop.
//
// False, with the reason, when Xvfb is not installed (the caller skips) or does not start (the
// caller fails: the bootstrap installs it).
struct PrivateDisplay {
    bool started = false;
    bool installed = false;
    std::string why;
};
const PrivateDisplay& startPrivateDisplay();

}  // namespace zvtest
