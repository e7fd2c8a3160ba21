#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/GameSandbox.h"

namespace zvtest {

// A game test in a sandbox of its own, made before the test and gone after it. A fixture that needs
// another window or seed passes its options, or sets `sandboxOptions` before this SetUp runs.
class SandboxTest : public ::testing::Test, public SandboxPlay {
protected:
    explicit SandboxTest(SandboxOptions options = {}) : sandboxOptions(options) {}

    void SetUp() override {
        sandbox_.emplace(sandboxOptions);
        audio = sandbox_->audio();
    }
    void TearDown() override {
        audio = nullptr;
        sandbox_.reset();
    }

    // A fresh engine in a window of that size; the scratch folder stays.
    void restart(float width, float height) {
        sandbox_->restart(width, height);
        audio = sandbox_->audio();
    }

    GameSandbox& sandbox() { return *sandbox_; }
    const std::filesystem::path& scratch() const { return sandbox_->folder(); }

    SandboxOptions sandboxOptions;
    // The sounds of this engine; a restart installs another recorder.
    platform::headless::RecordingAudio* audio = nullptr;

private:
    std::optional<GameSandbox> sandbox_;
};

}  // namespace zvtest
