#pragma once

#include <cstddef>
#include <memory>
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
    void addLevel(std::unique_ptr<Level> level) { levels.push_back(std::move(level)); }
    int getNumberLevels() const { return static_cast<int>(levels.size()); }
    // n within the count.
    Level* getLevel(int n) const { return levels[static_cast<size_t>(n)].get(); }

private:
    int packageNumber = 0;
    int batteryPoints;
    std::vector<std::unique_ptr<Level>> levels;
};

}  // namespace ZENTOVALE
