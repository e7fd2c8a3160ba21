#pragma once

#include <string>

namespace ZENTOVALE {

// The world catalogue's record of one level.
class LevelData {
public:
    LevelData(int id, std::string file) : id(id), file(std::move(file)) {}
    // The level's number in play order, from 1 over the whole game.
    int getId() const { return id; }
    std::string getFile() const { return file; }

private:
    int id;
    std::string file;
};

}  // namespace ZENTOVALE
