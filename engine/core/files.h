#pragma once
// Where content comes from. The engine reads data files only through a FileSource,
// by paths relative to the content folder; the platform area supplies the disk one.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// True for a relative path of plain segments: no "..", no leading '/', no '\\',
// no ':' and no control characters. Names that come from data never leave the content folder.
bool IsSafeContentPath(std::string_view path);

class FileSource {
public:
    virtual ~FileSource() = default;
    // The file's bytes, or nothing when it is missing or the path is unsafe.
    virtual std::optional<std::string> Read(std::string_view path) const = 0;
    // Paths of the files under `folder` (recursively) whose names end with `extension`, sorted.
    virtual std::vector<std::string> List(std::string_view folder, std::string_view extension) const = 0;
};

// Files held in memory, over an optional fallback source (tests add files to real content).
class MemoryFileSource : public FileSource {
public:
    explicit MemoryFileSource(std::shared_ptr<const FileSource> fallback = nullptr)
        : fallback_(std::move(fallback)) {}
    void Add(std::string path, std::string bytes) { files_[std::move(path)] = std::move(bytes); }
    std::optional<std::string> Read(std::string_view path) const override;
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const override;

private:
    std::shared_ptr<const FileSource> fallback_;
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace eng
