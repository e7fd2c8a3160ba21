#include "platform/base/Log.h"

#include <cstdio>
#include <set>
#include <tuple>

namespace platform::log {
namespace {

struct State {
    bool verbose = false;
    int warnings = 0;
    int errors = 0;
    Sink sink;
    std::set<std::tuple<Level, std::string, std::string>> seen;
};

State& state() {
    static State s;
    return s;
}

const char* levelName(Level level) {
    switch (level) {
        case Level::Error:
            return "error";
        case Level::Warning:
            return "warning";
        case Level::Info:
            return "info";
    }
    return "info";
}

void write(const Entry& entry) {
    if (state().sink) {
        state().sink(entry);
        return;
    }
    std::fprintf(stderr, "%s\n", format(entry).c_str());
    std::fflush(stderr);
}

void report(Level level, std::string_view where, std::string_view message) {
    State& s = state();
    if (level == Level::Info && !s.verbose) return;
    if (!s.seen.emplace(level, std::string(where), std::string(message)).second) return;
    if (level == Level::Warning)
        ++s.warnings;
    else if (level == Level::Error)
        ++s.errors;
    write(Entry{level, std::string(where), std::string(message)});
}

std::string withLine(std::string_view file, int line) {
    return std::string(file) + ":" + std::to_string(line);
}

}  // namespace

void error(std::string_view where, std::string_view message) {
    report(Level::Error, where, message);
}
void warning(std::string_view where, std::string_view message) {
    report(Level::Warning, where, message);
}
void info(std::string_view where, std::string_view message) {
    report(Level::Info, where, message);
}
void warning(std::string_view file, int line, std::string_view message) {
    report(Level::Warning, withLine(file, line), message);
}
void error(std::string_view file, int line, std::string_view message) {
    report(Level::Error, withLine(file, line), message);
}

void setVerbose(bool verbose) {
    state().verbose = verbose;
}
bool verbose() {
    return state().verbose;
}
int warningCount() {
    return state().warnings;
}
int errorCount() {
    return state().errors;
}

std::string format(const Entry& entry) {
    std::string line = "zentovale: ";
    line += levelName(entry.level);
    line += ": ";
    if (!entry.where.empty()) {
        line += entry.where;
        line += ": ";
    }
    line += entry.message;
    return line;
}

Sink setSink(Sink sink) {
    Sink previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

void reset() {
    State& s = state();
    s.warnings = 0;
    s.errors = 0;
    s.seen.clear();
}

Hold::Hold() {
    _previous = setSink([this](const Entry& entry) { _held.push_back(entry); });
}

Hold::~Hold() {
    if (_holding) setSink(std::move(_previous));
}

void Hold::release() {
    if (!_holding) return;
    _holding = false;
    setSink(std::move(_previous));
    for (const Entry& entry : _held)
        write(entry);
    _held.clear();
}

Capture::Capture() {
    reset();
    _previous = setSink([this](const Entry& entry) { _entries.push_back(entry); });
}

Capture::~Capture() {
    setSink(std::move(_previous));
    reset();
}

std::string Capture::text() const {
    std::string out;
    for (const Entry& entry : _entries) {
        out += format(entry);
        out += '\n';
    }
    return out;
}

bool Capture::has(std::initializer_list<std::string_view> pieces) const {
    for (const Entry& entry : _entries) {
        const std::string line = format(entry);
        bool all = true;
        for (std::string_view piece : pieces)
            all = all && line.find(piece) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace platform::log
