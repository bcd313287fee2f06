// Records every log line while it lives and keeps standard error quiet meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace testing_support {

// The handler registered in the constructor captures `this`, so the recorder must stay at one
// address until the destructor removes that handler; copying is deleted for the same reason.
class LogRecorder {
public:
    struct Line {
        std::string text;
        engine::LogType type;
    };
    LogRecorder() {
        engine::Log::SetEchoToStderr(false);
        m_id = engine::Log::AddHandler(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                m_lines.push_back({m, t});
            });
    }
    ~LogRecorder() {
        // The handler appends to m_lines, so it is removed here, before the members are destroyed.
        engine::Log::RemoveHandler(m_id);
        engine::Log::SetEchoToStderr(true);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    // The lines of `type` that hold `part`.
    std::vector<std::string> Containing(engine::LogType type, const std::string& part) const {
        std::vector<std::string> found;
        for (const auto& l : m_lines)
            if (l.type == type && l.text.find(part) != std::string::npos) found.push_back(l.text);
        return found;
    }
    // Counts lines, not occurrences: a line that holds `part` twice counts once, and an empty
    // `part` matches each line of `type`.
    int CountContaining(engine::LogType type, const std::string& part) const {
        return int(Containing(type, part).size());
    }

private:
    std::uint64_t m_id = 0;
    std::vector<Line> m_lines;
};

}  // namespace testing_support
