/*
 * Reads and lists files through a DiskFileSource and resolves folders through FindPaths, against a
 * real temporary tree. The fixture builds that tree anew for each of its tests and deletes it
 * afterwards: a content folder with good files, one badly named file, and a secret file just
 * outside it. The path tests then check which folders are chosen by override, by environment
 * variable and by default.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/platform/files.h"
#include "engine/platform/paths.h"

namespace fs = std::filesystem;

namespace {

class DiskFilesTest : public ::testing::Test {
protected:
    DiskFilesTest() {
        std::string tmpl = (fs::temp_directory_path() / "files-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside the buffer it is given, so tmpl has to be a writable
        // string and not a literal.
        top_ = mkdtemp(tmpl.data());
        // Content sits one level below the temporary folder, so "../secret.json" names a file that
        // really exists and a refusal is not just a missing file.
        root_ = top_ / "content";
        Write("build.json", "{}");
        Write("scenes/City.json", "city");
        Write("scenes/Title.json", "title");
        Write("scenes/notes.txt", "notes");
        Write("templates/monsters/Slime.json", "slime");
        Write("templates/monsters/bad:name.json", "unsafe");
        std::ofstream(top_ / "secret.json") << "outside";
    }
    ~DiskFilesTest() override { fs::remove_all(top_); }

    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }

    fs::path top_, root_;
};

TEST_F(DiskFilesTest, ReadsFilesByPathsRelativeToTheContentFolder) {
    eng::DiskFileSource files(root_);
    EXPECT_EQ(files.Read("scenes/City.json"), std::optional<std::string>("city"));
    EXPECT_EQ(files.Read("templates/monsters/Slime.json"), std::optional<std::string>("slime"));
    EXPECT_EQ(files.Read("scenes/Missing.json"), std::nullopt);
    EXPECT_EQ(files.Read("scenes"), std::nullopt) << "a folder is not a file";
}

TEST_F(DiskFilesTest, RefusesPathsThatCouldLeaveTheContentFolder) {
    eng::DiskFileSource files(root_);
    const std::string outside = (top_ / "secret.json").string();
    // Refusal goes by the form of the path: "./build.json" points at a file that exists inside the
    // folder and is still turned down.
    for (const std::string& path :
         {std::string("../secret.json"), std::string("scenes/../../secret.json"), outside,
          std::string("scenes\\City.json"), std::string("c:secret.json"), std::string("./build.json"), std::string("")})
        EXPECT_EQ(files.Read(path), std::nullopt) << path;
    EXPECT_TRUE(files.List("..", ".json").empty());
}

TEST_F(DiskFilesTest, ListsFilesByExtensionUnderAFolderSorted) {
    eng::DiskFileSource files(root_);
    EXPECT_EQ(files.List("scenes", ".json"), (std::vector<std::string>{"scenes/City.json", "scenes/Title.json"}));
    // bad:name.json is on disk and has the right extension, yet it must not appear, while
    // notes.txt drops out by its extension.
    EXPECT_EQ(files.List("", ".json"), (std::vector<std::string>{"build.json", "scenes/City.json", "scenes/Title.json",
                                                                 "templates/monsters/Slime.json"}))
        << "unsafe names are left out";
    EXPECT_EQ(files.List("templates", ".txt"), std::vector<std::string>{});
    EXPECT_EQ(files.List("nowhere", ".json"), std::vector<std::string>{});
    // Everything listed can be read back.
    for (auto& p : files.List("", "")) EXPECT_TRUE(files.Read(p).has_value()) << p;
}

TEST_F(DiskFilesTest, OverridesChooseTheFoldersAndTheDataFolderIsCreated) {
    // Neither "data" nor "arpg" exists yet, so both levels have to be created.
    eng::Paths p = eng::FindPaths({root_.string(), (top_ / "data" / "arpg").string()});
    EXPECT_EQ(p.content, root_);
    EXPECT_EQ(p.userData, top_ / "data" / "arpg");
    EXPECT_TRUE(fs::is_directory(p.userData));
    EXPECT_EQ(p.prefsFile(), top_ / "data" / "arpg" / "prefs.db");
}

TEST_F(DiskFilesTest, TheDataFolderDefaultsToArpgInTheXdgDataHome) {
    const char* old = getenv("XDG_DATA_HOME");
    // Copies the text, because the pointer from getenv may no longer be valid once setenv changes
    // the variable.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_DATA_HOME", (top_ / "xdg").c_str(), 1);
    eng::Paths p = eng::FindPaths();
    // Puts the variable back before the checks, so later tests in this process don't inherit a
    // folder that the destructor deletes.
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(p.userData, top_ / "xdg" / "arpg");
    EXPECT_TRUE(fs::is_directory(p.userData));
    EXPECT_EQ(p.prefsFile(), top_ / "xdg" / "arpg" / "prefs.db");
}

TEST(Paths, TheContentFolderDefaultsToTheSourceTreesWhenNoneIsBesideTheProgram) {
    if (!fs::exists(fs::path(ARPG_CONTENT_DIR) / "build.json")) GTEST_SKIP() << "no content/build.json yet";
    EXPECT_EQ(eng::FindPaths().content, fs::path(ARPG_CONTENT_DIR));
}

}  // namespace
