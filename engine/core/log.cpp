#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::Write(LogLevel level, std::string_view text) {
    if (lines_.size() >= capacity) lines_.pop_front();
    lines_.push_back({level, std::string(text), frame});
    if (level >= echoLevel) {
        static const char* const kNames[] = {"info", "warning", "error"};
        std::fprintf(stderr, "[%s] %.*s\n", kNames[int(level)], int(text.size()), text.data());
    }
}

bool Log::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

int Log::Count(std::string_view text) const {
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace eng
