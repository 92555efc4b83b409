/*
 * Checks content paths and serves files from memory in front of an optional fallback source. Read
 * prefers the bytes in memory, and List merges the paths of both sources.
 */
#include "engine/core/files.h"

#include <algorithm>

namespace eng {

bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // The <= gives a trailing slash one more pass: "a/" has size 2, so start reaches 2, the
    // segment is empty and the path is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        // Without the cast, UTF-8 bytes would be negative where char is signed, and count as
        // control characters.
        for (char c : seg)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> MemoryFileSource::Read(std::string_view path) const {
    if (!IsSafeContentPath(path)) return std::nullopt;
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    if (fallback_) return fallback_->Read(path);
    return std::nullopt;
}

std::vector<std::string> MemoryFileSource::List(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out = fallback_ ? fallback_->List(folder, extension) : std::vector<std::string>{};
    // The added slash keeps folder "maps" from matching "maps2/a".
    std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    for (auto& [path, bytes] : files_) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        if (path.size() < extension.size() || path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        bool seen = false;
        for (auto& p : out) seen = seen || p == path;
        if (!seen) out.push_back(path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
