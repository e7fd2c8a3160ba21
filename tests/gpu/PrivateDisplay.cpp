#include "tests/gpu/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace zvtest {

namespace {

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path && *path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

PrivateDisplay start() {
    PrivateDisplay display;
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
        display.why = "Xvfb is not installed (tools/bootstrap.sh installs it)";
        return display;
    }
    display.installed = true;
    int fds[2];
    if (::pipe(fds) != 0) {
        display.why = "no pipe for Xvfb";
        return display;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        display.why = "cannot fork Xvfb";
        return display;
    }
    if (child == 0) {
        // Xvfb goes when the test program does, however it ends (SIGTERM lets it remove its lock).
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(1);
        ::close(fds[0]);
        // Its output would hold ctest's pipes open after the test has ended.
        const int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, 0);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        const std::string fd = std::to_string(fds[1]);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (::poll(&wait, 1, 20000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
        wait.revents = 0;
    }
    ::close(fds[0]);
    if (number.empty()) {
        ::kill(child, SIGTERM);
        display.why = "Xvfb did not start";
        return display;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    display.started = true;
    return display;
}

}  // namespace

const PrivateDisplay& startPrivateDisplay() {
    static const PrivateDisplay display = start();
    return display;
}

}  // namespace zvtest
