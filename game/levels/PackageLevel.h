#pragma once

#include <cstddef>
#include <vector>

namespace ZENTOVALE {

class Level;

// The levels of one world, in catalogue order; the package owns them.
class PackageLevel {
public:
    explicit PackageLevel(int batteryPoints) : batteryPoints(batteryPoints) {}
    ~PackageLevel();
    PackageLevel(const PackageLevel&) = delete;
    PackageLevel& operator=(const PackageLevel&) = delete;

    void setPackageNumber(int number) { packageNumber = number; }
    int getPackageNumber() const { return packageNumber; }
    int getBatteryPoints() const { return batteryPoints; }
    void addLevel(Level* level) { levels.push_back(level); }
    int getNumberLevels() const { return static_cast<int>(levels.size()); }
    // n within the count.
    Level* getLevel(int n) const { return levels[static_cast<size_t>(n)]; }
    bool contains(const Level* level) const;

private:
    int packageNumber = 0;
    int batteryPoints;
    std::vector<Level*> levels;
};

}  // namespace ZENTOVALE
