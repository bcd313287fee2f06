/*
 * Makes and removes a test's temporary folder, whose name joins a clock stamp with a process-wide
 * counter so that two folders made in one process differ.
 */
#include "support/Harness.h"

#include <atomic>
#include <chrono>
#include <random>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_path = std::filesystem::temp_directory_path() /
             ("mousetrail-test-" + std::to_string(stamp) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    // With an error code passed in, a failed removal is ignored instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace testing_support
