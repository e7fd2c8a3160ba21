#include "tools/bot/Search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/bot/Simulation.h"
#include "tools/bot/StageRunner.h"

namespace zvbot {

using platform::InputEvent;

namespace {

// Frames from the moment the hook is ready before the touch: 0 first, later ones to let a laser
// switch off or an alien pass.
const std::vector<int> kWaits = {0, 20, 45, 80, 120, 180, 260};
const std::vector<int> kOffsets = {-6, -4, -2, -1, 0, 1, 2, 4, 6};
const std::vector<float> kPulls = {128.0f, 80.0f};
// Where nothing of the close grid rescues robustly: every whole degree of a wider cone, more
// strengths, longer waits.
const std::vector<int> kWideWaits = {0, 10, 30, 60, 100, 150, 220, 300, 400};
const std::vector<float> kWidePulls = {128.0f, 100.0f, 64.0f};
std::vector<int> wideOffsets() {
    std::vector<int> out;
    for (int d = -15; d <= 15; ++d)
        out.push_back(d);
    return out;
}
const Reel kReels[] = {Reel::AUTO, Reel::RUB, Reel::AUTO_EARLY};
// How many of the fastest rescues of a stage are tried for robustness.
constexpr size_t kRobustTries = 8;
// A child that runs longer than this has hung.
constexpr unsigned kChildSeconds = 120;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

// Runs `body` in a child and waits for it; true when it exited cleanly.
bool inChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        alarm(kChildSeconds * 4);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<InputEvent> shifted(const std::vector<InputEvent>& events, int by) {
    std::vector<InputEvent> out = events;
    for (InputEvent& event : out)
        event.frame = static_cast<unsigned long long>(static_cast<long long>(event.frame) + by);
    return out;
}

std::vector<std::string> forkEach(int count, int jobs, const std::string& dir,
                                  const std::function<std::string(int)>& work) {
    std::map<pid_t, int> running;
    auto reap = [&]() {
        int status = 0;
        const pid_t done = wait(&status);
        if (done > 0) running.erase(done);
    };
    for (int i = 0; i < count; ++i) {
        while (static_cast<int>(running.size()) >= jobs)
            reap();
        const std::string path = dir + "/" + std::to_string(i) + ".txt";
        std::remove(path.c_str());
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(kChildSeconds);
            writeFile(path + ".part", work(i));
            std::rename((path + ".part").c_str(), path.c_str());
            _exit(0);
        }
        if (pid > 0) running[pid] = i;
    }
    while (!running.empty())
        reap();
    std::vector<std::string> results;
    for (int i = 0; i < count; ++i)
        results.push_back(readFile(dir + "/" + std::to_string(i) + ".txt"));
    return results;
}

Search::Search(Simulation& sim, SearchOptions options) : _sim(sim), _options(std::move(options)) {}

std::vector<Shot> Search::candidates(int astronautsLeft, int wait, bool wide) const {
    std::vector<Shot> out;
    for (int target = 0; target < astronautsLeft; ++target)
        for (int offset : wide ? wideOffsets() : kOffsets)
            for (float pull : wide ? kWidePulls : kPulls)
                for (Reel reel : kReels)
                    out.push_back(Shot{target, wait, offset, pull, reel});
    return out;
}

bool Search::robust(const std::vector<InputEvent>& play, int saved, bool won, unsigned long long end,
                    SearchResult& result) {
    const int shifts[] = {-1, 1};
    const std::vector<std::string> answers = forkEach(2, _options.jobs, _options.scratchDir, [&](int i) {
        const unsigned long long before = _sim.framesRun();
        _sim.schedule(shifted(play, shifts[i]));
        const bool ok = reaches(_sim, saved, won, end + 240);
        return std::string(ok ? "ok " : "fail ") + std::to_string(_sim.framesRun() - before);
    });
    bool ok = true;
    for (const std::string& answer : answers) {
        std::istringstream in(answer);
        std::string word;
        unsigned long long frames = 0;
        in >> word >> frames;
        result.framesSimulated += frames;
        ok = ok && word == "ok";
    }
    return ok;
}

SearchResult Search::run() {
    SearchResult result;
    const platform::Size visible = _sim.visibleSize();
    const platform::Vec2 tapPoint(visible.width * 0.5f, 260.0f);

    // The start prompt, then wait until the hook can be touched.
    result.events.push_back(touchEvent(InputEvent::Kind::TOUCH_DOWN, 1, tapPoint));
    result.events.push_back(touchEvent(InputEvent::Kind::TOUCH_UP, 2, tapPoint));
    _sim.schedule(result.events);
    for (;;) {
        _sim.frame();
        const Simulation::Snapshot s = _sim.snapshot();
        if (s.playing && s.docked && s.touchEnabled) break;
        if (s.lost || _sim.nextFrame() > 3600) {
            result.why = "play never became ready for a shot";
            return result;
        }
    }
    result.startFrame = _sim.nextFrame();
    result.framesSimulated = _sim.framesRun();
    const int total = _sim.snapshot().total;
    // One frame of room, so that the script can move a frame earlier.
    // The finger left the start prompt at frame 2.
    unsigned long long ready = std::max(result.startFrame + 1, result.events.back().frame + RELEASE_GAP);
    std::vector<InputEvent> play;

    for (int saved = 0; saved < total; ++saved) {
        bool committed = false;
        for (int pass = 0; pass < 2 && !committed; ++pass) {
            for (int wait : pass ? kWideWaits : kWaits) {
                const std::vector<Shot> shots = candidates(total - saved, wait, pass == 1);
                const std::string batchDir = _options.scratchDir;
                // A server replays the script so far once, then forks a child per shot.
                inChild([&]() {
                    _sim.schedule(play);
                    while (_sim.nextFrame() < ready)
                        _sim.frame();
                    const unsigned long long replayed = _sim.framesRun();
                    forkEach(static_cast<int>(shots.size()), _options.jobs, batchDir, [&](int i) {
                        StageOutcome outcome = playShot(_sim, shots[static_cast<size_t>(i)], ready, tapPoint);
                        outcome.frames = _sim.framesRun() - replayed;
                        return encode(outcome);
                    });
                });
                std::vector<std::pair<StageOutcome, Shot>> rescues;
                for (size_t i = 0; i < shots.size(); ++i) {
                    StageOutcome outcome;
                    const std::string text = readFile(batchDir + "/" + std::to_string(i) + ".txt");
                    ++result.shotsSampled;
                    if (!decode(text, outcome)) continue;
                    result.framesSimulated += outcome.frames;
                    if (outcome.rescued) {
                        ++result.shotsWon;
                        rescues.emplace_back(outcome, shots[i]);
                    }
                }
                std::stable_sort(rescues.begin(), rescues.end(),
                                 [](const auto& a, const auto& b) { return a.first.end < b.first.end; });
                for (size_t i = 0; i < rescues.size() && i < kRobustTries; ++i) {
                    const StageOutcome& outcome = rescues[i].first;
                    std::vector<InputEvent> trial = play;
                    trial.insert(trial.end(), outcome.events.begin(), outcome.events.end());
                    if (!robust(trial, saved + 1, outcome.won, outcome.end, result)) continue;
                    play = trial;
                    ready = std::max(outcome.end, outcome.lastUp + RELEASE_GAP);
                    result.winFrame = outcome.end;
                    result.savedFrame = outcome.savedAt;
                    result.chosen.push_back(rescues[i].second);
                    if (_options.verbose)
                        std::fprintf(stderr, "zv-bot: rescue %d of %d at frame %llu: %s\n", saved + 1, total,
                                     outcome.end, describe(rescues[i].second).c_str());
                    committed = true;
                    break;
                }
                if (committed) break;
            }
        }
        if (!committed) {
            result.why = "no robust shot rescues astronaut " + std::to_string(saved + 1) + " of " +
                         std::to_string(total);
            return result;
        }
    }
    result.events.insert(result.events.end(), play.begin(), play.end());

    // The whole script once more from the start of play, as it will be replayed.
    const bool won = inChild([&]() {
        _sim.schedule(play);
        if (!reaches(_sim, total, true, result.winFrame + 240)) _exit(3);
    });
    if (!won) {
        result.why = "the script did not win when replayed";
        return result;
    }
    result.solved = true;
    return result;
}

}  // namespace zvbot
