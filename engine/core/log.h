#pragma once
// The engine's log. Configuration gaps in scene data are reported here as one
// fixed line each; tests read the lines back.
#include <deque>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
        int frame;
    };

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    const std::deque<Line>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // a line equal to text
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

    // Lines at or above this level are also printed to standard error.
    LogLevel echoLevel = LogLevel::Warning;
    int frame = 0;               // stamped on each line
    size_t capacity = 10000;     // oldest lines are dropped beyond this

private:
    std::deque<Line> lines_;
};

}  // namespace eng
