#pragma once

#include "platform/core/Application.h"

namespace ZENTOVALE {

// The application object: launches the game and follows it into the background and back.
class AppDelegate : public platform::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace ZENTOVALE
