#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The one log channel: "zentovale: warning: FILE: what is wrong" on stderr, one line per
// distinct problem. Readers report here and then carry on with their empty result or default.
namespace platform::log {

enum class Level { Error, Warning, Info };

struct Entry {
    Level level = Level::Info;
    std::string where;  // the file, "FILE:LINE" when the reader knows the line, or "" for none
    std::string message;
};

// Each distinct (level, where, message) is reported once per run; repeats are dropped, so a
// fault met every frame prints one line.
void error(std::string_view where, std::string_view message);
void warning(std::string_view where, std::string_view message);
void info(std::string_view where, std::string_view message);
void warning(std::string_view file, int line, std::string_view message);
void error(std::string_view file, int line, std::string_view message);

// Info lines are dropped unless verbose.
void setVerbose(bool verbose);
bool verbose();

// Distinct problems reported since start (or the last reset).
int warningCount();
int errorCount();

// The line as written to stderr, without the newline.
std::string format(const Entry& entry);

// Where lines go; an empty sink restores stderr. Returns the previous sink.
using Sink = std::function<void(const Entry&)>;
Sink setSink(Sink sink);

// Forgets what was reported and the counts (a fresh run, for tests and tools).
void reset();

// Holds back the lines reported while it lives (they still count and are still remembered as
// reported); release() passes them on to where lines went before, else they are dropped. For a
// check whose own failure says it all in one line.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    void release();

private:
    std::vector<Entry> _held;
    Sink _previous;
    bool _holding = true;
};

// Collects every line reported while it lives, instead of printing them, starting from a fresh
// state; restores the previous sink when it goes.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Entry>& entries() const { return _entries; }
    // Every captured line, formatted, one per line.
    std::string text() const;
    // True when some captured line, formatted, contains every one of the given pieces.
    bool has(std::initializer_list<std::string_view> pieces) const;
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    Sink _previous;
};

}  // namespace platform::log
