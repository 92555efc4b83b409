#pragma once
// Content read from a folder on disk (the folder itself comes from paths.h).
#include <filesystem>

#include "engine/core/files.h"
#include "engine/platform/paths.h"

namespace eng {

// Reads files under `root` (the content folder). A path that is not a safe content
// path (see IsSafeContentPath) is refused like a missing file, so names that come
// from data never reach outside the folder.
class DiskFileSource : public FileSource {
public:
    explicit DiskFileSource(std::filesystem::path root) : root_(std::move(root)) {}

    std::optional<std::string> Read(std::string_view path) const override;
    // `folder` empty lists the whole content folder. Files whose relative path is
    // not safe (Read would refuse them) are left out; paths use '/'.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const override;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace eng
