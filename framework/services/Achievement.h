#pragma once

#include <string>

namespace KORVELAB3 {

// One achievement of the games service, by its identifier there. The unlocked flag only remembers
// that this run has sent the unlock; the games service keeps the real state.
class Achievement {
public:
    explicit Achievement(std::string code);
    // For achievements counted in steps: valueToIncrement = 100 / steps (integer division).
    Achievement(std::string code, int steps);

    void setCode(const std::string& code) { _code = code; }
    const std::string& getCode() const { return _code; }
    int getValueToIncrement() const { return _valueToIncrement; }
    bool isUnlocked() const { return _unlocked; }
    void unlock() { _unlocked = true; }

private:
    std::string _code;
    bool _unlocked = false;
    int _valueToIncrement = 0;
};

}  // namespace KORVELAB3
