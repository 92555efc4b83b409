// Fuzz target: opening a store file. Whatever the file holds, the store opens or
// moves the file aside unchanged, never crashes, and a store it opens takes a write.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("arpg-prefs-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    const fs::path file = dir / "store.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    {
        eng::Log log;
        eng::PrefStore store(log, file.string());
        store.SetInt("FuzzKey", 7);
        store.Flush();
        if (store.GetInt("FuzzKey") != 7) std::abort();
    }
    // A file moved aside is kept exactly as it was found.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("store.db.damaged-") && !sidecar && ReadAll(entry.path()) != bytes)
            std::abort();
    }
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    return 0;
}
