#pragma once
// Where the game's files live. Every path the game uses comes from FindPaths, so a
// port changes this one place.
#include <filesystem>
#include <string>

namespace eng {

struct PathOverrides {
    std::string content;   // the content folder, used as given
    std::string userData;  // the folder for the player's data, created when missing
};

struct Paths {
    // The content folder: the override, else a "content" folder beside the
    // executable (or in ../share/arpg beside it), else the source tree's that the
    // build names. Only a folder holding build.json qualifies. Empty when none does.
    std::filesystem::path content;
    // The player's data folder: the override, else the platform's per-user folder
    // for "arpg" ($XDG_DATA_HOME/arpg, by default ~/.local/share/arpg, on desktop).
    // Created by FindPaths. Empty when it cannot be made.
    std::filesystem::path userData;

    // The PrefStore file in userData; empty when userData is.
    std::filesystem::path prefsFile() const { return userData.empty() ? userData : userData / "prefs.db"; }
};

Paths FindPaths(const PathOverrides& overrides = {});

// FindPaths().prefsFile() as text: where the game keeps its PrefStore by default.
std::string DefaultPrefsPath();

}  // namespace eng
