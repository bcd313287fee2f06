// Helpers of the store's tests: a scratch folder per test and a recorder of log lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/LogRecorder.h"

namespace prefs_test {

namespace fs = std::filesystem;

// A fresh folder under the build tree, named after the running test and process, removed at
// the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_dir =
            fs::path(MT_BINARY_DIR) / "test-scratch" / (name + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& Dir() const { return m_dir; }
    std::string File(const std::string& name) const { return (m_dir / name).string(); }

    // Every file of the folder whose name starts with `prefix`, sorted.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(m_dir)) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) found.push_back(e.path().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    fs::path m_dir;
};

using testing_support::LogRecorder;

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace prefs_test
