#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/formats/InputScript.h"
#include "tools/bot/Shot.h"

namespace zvbot {

class Simulation;

struct SearchOptions {
    int jobs = 2;            // candidate simulations at once
    std::string scratchDir;  // where candidates leave their results
    bool verbose = false;    // one line per stage on stderr
};

struct SearchResult {
    bool solved = false;
    std::string why;                           // when not solved
    std::vector<platform::InputEvent> events;  // the whole script, start tap included
    unsigned long long winFrame = 0;           // the frame the level was seen won
    unsigned long long savedFrame = 0;         // the frame the last astronaut was saved
    unsigned long long startFrame = 0;         // the frame play began at
    unsigned long long framesSimulated = 0;
    int shotsSampled = 0;
    int shotsWon = 0;  // sampled shots that rescued an astronaut
    std::vector<Shot> chosen;
};

// Finds the fastest sequence of shots it can, one astronaut at a time: from the moment the hook is
// ready, every candidate shot is played in a child process forked there (the simulation is
// deterministic, so a fork's future is a replay's), the fastest rescues are kept, and the first
// of them that still works with every play event one frame earlier and one frame later is taken.
class Search {
public:
    Search(Simulation& sim, SearchOptions options);
    SearchResult run();

private:
    // Candidates for the next rescue, with one wait: a close grid around each astronaut, or a wide one.
    std::vector<Shot> candidates(int astronautsLeft, int wait, bool wide) const;
    bool robust(const std::vector<platform::InputEvent>& play, int saved, bool won, unsigned long long end,
                SearchResult& result);

    Simulation& _sim;
    SearchOptions _options;
};

// Runs `work(i)` for i in [0, count) in child processes of this one, at most `jobs` at once, and
// returns what each returned (empty for a child that died). Each child exits without cleaning up.
std::vector<std::string> forkEach(int count, int jobs, const std::string& dir,
                                  const std::function<std::string(int)>& work);

std::vector<platform::InputEvent> shifted(const std::vector<platform::InputEvent>& events, int by);

}  // namespace zvbot
