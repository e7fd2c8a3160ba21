#pragma once

#include <string>

#include "app/CommandLine.h"
#include "platform/core/Application.h"

namespace ZENTOVALE {

// The application object: launches the game and follows it into the background and back.
class AppDelegate : public platform::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    // What launch shows first: the logo (the default), a game scene playing this map file, the
    // catalogue level of this id (from 1), or one front-end scene with the packages it needs
    // loaded, as its loading screen would have. A level whose map is not in the data, a map file
    // that is not a map, or a world the catalogue does not have, fails the launch with a message.
    void setFirstMap(std::string mapFile) { _firstMap = std::move(mapFile); }
    // The first map is played again whenever it or a file it names changes (see MapWatcher).
    void setWatchFirstMap(bool watch) { _watchFirstMap = watch; }
    void setFirstLevel(int levelId) { _firstLevel = levelId; }
    void setFirstScene(SceneChoice choice) { _firstScene = std::move(choice); }
    // The tutorial, as the main menu's tutorial button opens it.
    void setFirstTutorial(bool tutorial) { _firstTutorial = tutorial; }

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The running scene and its layers lay themselves out again for the new visible size.
    void applicationDidResize() override;
    // During play the pause menu opens: the player is elsewhere, the oxygen must not run out.
    void applicationDidLoseFocus() override;
    // Remembered in settings.xml for the next run.
    void applicationDidChangeFullscreen(bool fullscreen) override;

    // True once a launch has shown its first scene.
    bool hasLaunched() const { return _launched; }

private:
    bool _launched = false;
    std::string _firstMap;
    bool _watchFirstMap = false;
    int _firstLevel = 0;
    SceneChoice _firstScene;
    bool _firstTutorial = false;
};

}  // namespace ZENTOVALE
