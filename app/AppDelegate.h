#pragma once

#include <string>

#include "platform/core/Application.h"

namespace ZENTOVALE {

// The application object: launches the game and follows it into the background and back.
class AppDelegate : public platform::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    // What launch shows first: the logo (the default), or a game scene playing this map file.
    void setFirstMap(std::string mapFile) { _firstMap = std::move(mapFile); }

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::string _firstMap;
};

}  // namespace ZENTOVALE
