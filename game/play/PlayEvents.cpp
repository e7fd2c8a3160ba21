#include "game/play/PlayEvents.h"

#include <algorithm>

namespace ZENTOVALE {

void PlayEventFanOut::subscribe(PlayEvents* listener) {
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void PlayEventFanOut::unsubscribe(PlayEvents* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

template <class Call>
void PlayEventFanOut::each(Call call) {
    // An answer may change the list (a layer leaving with its scene): walk a copy.
    const std::vector<PlayEvents*> now = listeners;
    for (PlayEvents* listener : now) {
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) call(*listener);
    }
}

void PlayEventFanOut::levelBuilding(platform::Layer* layer) {
    each([layer](PlayEvents& l) { l.levelBuilding(layer); });
}

void PlayEventFanOut::tutorialMapLoaded() {
    each([](PlayEvents& l) { l.tutorialMapLoaded(); });
}

void PlayEventFanOut::shotFired() {
    each([](PlayEvents& l) { l.shotFired(); });
}

void PlayEventFanOut::hookDocked() {
    each([](PlayEvents& l) { l.hookDocked(); });
}

void PlayEventFanOut::hookGripped() {
    each([](PlayEvents& l) { l.hookGripped(); });
}

void PlayEventFanOut::ropeReeled(float degrees) {
    each([degrees](PlayEvents& l) { l.ropeReeled(degrees); });
}

void PlayEventFanOut::ropeSnapped() {
    each([](PlayEvents& l) { l.ropeSnapped(); });
}

void PlayEventFanOut::astronautHit(LossReason reason) {
    each([reason](PlayEvents& l) { l.astronautHit(reason); });
}

void PlayEventFanOut::astronautDied(LossReason reason) {
    each([reason](PlayEvents& l) { l.astronautDied(reason); });
}

void PlayEventFanOut::levelLost() {
    each([](PlayEvents& l) { l.levelLost(); });
}

void PlayEventFanOut::levelCleared() {
    each([](PlayEvents& l) { l.levelCleared(); });
}

void PlayEventFanOut::nextLevelChosen(int levelIndex) {
    each([levelIndex](PlayEvents& l) { l.nextLevelChosen(levelIndex); });
}

void PlayEventFanOut::packageFinished(int package, int nextPackage) {
    each([package, nextPackage](PlayEvents& l) { l.packageFinished(package, nextPackage); });
}

}  // namespace ZENTOVALE
