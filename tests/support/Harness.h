// The headless harness: a runtime with no window and no audio device, driven by frames of an
// exact length.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "support/Printers.h"

namespace testing_support {

constexpr float kFrame60 = 1.f / 60.f;

struct Headless {
    engine::Runtime rt;
    explicit Headless(std::uint32_t seed = 1) : rt(seed) {}
    void Run(int frames, float dt = kFrame60) { rt.RunFrames(frames, dt); }
    // Runs frames until `seconds` of real time have passed.
    void RunFor(float seconds, float dt = kFrame60) {
        int frames = int(seconds / dt + 0.5f);
        rt.RunFrames(frames, dt);
    }
};

// A fresh, empty folder for one test, removed when it goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace testing_support
