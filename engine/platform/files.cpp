/*
 * Reads and lists content files below one root folder. Names are checked with IsSafeContentPath,
 * and a file or folder that cannot be opened gives an empty result, since the file system queries
 * report through error codes instead of throwing.
 */
#include "engine/platform/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace eng {

std::optional<std::string> DiskFileSource::Read(std::string_view path) const {
    if (!IsSafeContentPath(path)) return std::nullopt;
    const fs::path file = root_ / fs::path(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::vector<std::string> DiskFileSource::List(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafeContentPath(folder)) return out;
    std::error_code ec;
    const fs::path start = folder.empty() ? root_ : root_ / fs::path(folder);
    if (!fs::is_directory(start, ec)) return out;
    // An error while stepping ends the walk and keeps the files found so far.
    for (auto it = fs::recursive_directory_iterator(start, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string rel = it->path().lexically_relative(root_).generic_string();
        // The length test comes first because the subtraction would wrap around for a path shorter
        // than the extension.
        if (rel.size() < extension.size() ||
            rel.compare(rel.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        if (IsSafeContentPath(rel)) out.push_back(std::move(rel));
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
