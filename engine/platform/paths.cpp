#include "engine/platform/paths.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace fs = std::filesystem;

namespace eng {

namespace {

bool IsContentFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec);
}

fs::path FindContent() {
    if (char* base = SDL_GetBasePath()) {
        const fs::path exeDir(base);
        SDL_free(base);
        for (const fs::path& dir : {exeDir / "content", exeDir / ".." / "share" / "arpg" / "content"})
            if (IsContentFolder(dir)) return dir.lexically_normal();
    }
#ifdef ARPG_CONTENT_DIR
    if (IsContentFolder(ARPG_CONTENT_DIR)) return fs::path(ARPG_CONTENT_DIR);
#endif
    return {};
}

fs::path FindUserData() {
    // SDL knows each platform's per-user folder (XDG data home on Linux, internal
    // storage on Android) and creates it.
    char* pref = SDL_GetPrefPath("", "arpg");
    if (!pref) return {};
    fs::path dir(pref);
    SDL_free(pref);
    return dir.lexically_normal();
}

}  // namespace

Paths FindPaths(const PathOverrides& overrides) {
    Paths p;
    p.content = overrides.content.empty() ? FindContent() : fs::path(overrides.content);
    if (overrides.userData.empty()) {
        p.userData = FindUserData();
    } else {
        std::error_code ec;
        fs::create_directories(overrides.userData, ec);
        if (fs::is_directory(overrides.userData, ec)) p.userData = overrides.userData;
    }
    // Trailing separators from SDL would give "" as the last component.
    if (!p.userData.empty() && !p.userData.has_filename()) p.userData = p.userData.parent_path();
    return p;
}

std::string DefaultPrefsPath() {
    return FindPaths().prefsFile().string();
}

}  // namespace eng
