/*
 * Keeps log lines in a ring that is sized on the first write, then hands each line to the sink
 * and, from echoLevel up, to standard error.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {

void Log::Write(LogLevel level, std::string_view text) {
    if (ring_.empty()) ring_.resize(kCapacity);
    size_t slot;
    if (count_ < ring_.size()) {
        slot = (first_ + count_++) % ring_.size();
    } else {
        slot = first_;  // the oldest line makes room
        first_ = (first_ + 1) % ring_.size();
    }
    Line& line = ring_[slot];
    line.level = level;
    line.text.assign(text);  // reuses the slot's storage
    line.frame = frame;
    // The sink gets a reference to the ring slot, which a later write overwrites, so it must copy
    // what it keeps.
    if (sink) sink(line);
    if (level >= echoLevel) {
        static const char* const kNames[] = {"info", "warning", "error"};
        std::fprintf(stderr, "[%s] %.*s\n", kNames[int(level)], int(text.size()), text.data());
    }
}

bool Log::Contains(std::string_view text) const {
    for (const Line& l : lines())
        if (l.text == text) return true;
    return false;
}

int Log::Count(std::string_view text) const {
    int n = 0;
    for (const Line& l : lines()) n += l.text == text;
    return n;
}

}  // namespace eng
