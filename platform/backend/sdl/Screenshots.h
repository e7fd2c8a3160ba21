#pragma once

#include <ctime>
#include <string>

#include "platform/render/ImageCodec.h"

namespace platform::sdl {

// The pictures folder named in a user-dirs.dirs text (its XDG_PICTURES_DIR line, $HOME expanded);
// empty when it names none, or names the home folder itself (what "not set" looks like there).
std::string picturesFolderFromUserDirs(const std::string& text, const std::string& home);

// The player's pictures folder: what `xdg-user-dir PICTURES` says where that command exists, else
// the entry in ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs; empty when there is none.
std::string picturesFolder();

// "zentovale-YYYYMMDD-HHMMSS.png" for the local time `when`.
std::string screenshotName(std::time_t when);

// Writes `frame` as a new PNG in the pictures folder's zentovale/ folder, or in `fallbackFolder`
// when there is no pictures folder or it cannot be written. Returns the file written, or empty
// with the reason in `why`.
std::string saveScreenshot(const Image& frame, const std::string& fallbackFolder, std::string& why);

}  // namespace platform::sdl
