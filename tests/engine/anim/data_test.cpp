/*
 * Loads clip files and controllers from JSON and checks what the loader makes of them or which
 * error it logs. Broken inputs are written as extra files, requested through the assets and
 * matched against the last log line, which must name the file and the place within it. The last
 * test goes through the clip and controller files that the world lists and expects each to load.
 * No frames are run, because only the loading is examined.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "tests/engine/anim/anim_fixture.h"

namespace animtest {
namespace {

class AnimDataTest : public AnimTest {
protected:
    // The error logged when asking for `kind:name`, or "" when it loaded.
    std::string LoadErrorOf(const char* kind, const std::string& name) {
        // The log is cleared first, so the last line read below can only come from this request.
        world().log.Clear();
        if (world().assets().TryGet(kind, name)) return "";
        // The placeholder sets a load that failed silently apart from one that worked, which
        // returns an empty string.
        return world().log.lines().empty() ? "(nothing logged)" : world().log.lines().back().text;
    }
};

TEST_F(AnimDataTest, OneFileHoldsSeveralClipsNamedByFileAndKey) {
    const auto* slide = world().assets().TryGet<eng::AnimationClip>("t/slide");
    const auto* idle = world().assets().TryGet<eng::AnimationClip>("t/idle");
    ASSERT_TRUE(slide && idle);
    EXPECT_EQ(slide->name, "t/slide");
    EXPECT_EQ(idle->wrapMode, eng::WrapMode::Loop);
    EXPECT_EQ(slide->tracks.size(), 2u);
    EXPECT_EQ(slide->tracks[1].path, "Leg");
    // The folders stay in the clip's name: key "a" in clips/deep/folder.json becomes
    // "deep/folder/a". The file may be added after other clips have been loaded, since it is read
    // when asked for.
    AddFile("clips/deep/folder.json", R"({ "clips": { "a": { "tracks": [ { "rotation": [[0, 0, 0, 0], [0.75, 0, 9, 0]] } ] } } })");
    const auto* deep = world().assets().TryGet<eng::AnimationClip>("deep/folder/a");
    ASSERT_NE(deep, nullptr);
    EXPECT_FLOAT_EQ(deep->length, 0.75f);  // the last key's time when no length is given
    EXPECT_EQ(deep->tracks[0].path, "");
}

TEST_F(AnimDataTest, BrokenClipFilesNameTheFileAndThePlace) {
    // The expected text is a path into the JSON followed by the reason. It is searched for within
    // the message, so an entry such as "/clips/c/wrapMode:" can check the place and leave the
    // wording open.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({ "clips": { "c": { "tracks": [ { "path": "A", "position": [[0, 0, 0, 0], [0, 1, 0, 0]] } ] } } })",
         "/clips/c/tracks/0/position/1: key times must rise"},
        {R"({ "clips": { "c": { "tracks": [ { "path": "A", "postion": [[0, 0, 0, 0]] } ] } } })",
         "/clips/c/tracks/0/postion: unknown key \"postion\""},
        {R"({ "clips": { "c": { "wrapMode": "Forever", "tracks": [] } } })", "/clips/c/wrapMode:"},
        {R"({ "clips": { "c": { "tracks": [ { "path": "A", "scale": [[0, 1, 1]] } ] } } })",
         "/clips/c/tracks/0/scale/0: expected a key [time, x, y, z]"},
        {R"({ "clips": { "c": { "tracks": [ { "path": "A" } ] } } })",
         "/clips/c/tracks/0: a track needs position, rotation or scale keys"},
        {R"({ "clips": { "c": { "tracks": [] } } })", "/clips/c: a clip's length must be above 0 seconds"},
        {R"({ "clips": { "c": { "length": 1, "tracks": [ { "path": "A", "position": [[0, 0, 0, 0]] },
                                                         { "path": "A", "scale": [[0, 1, 1, 1]] } ] } } })",
         "/clips/c/tracks/1: two tracks for the part \"A\""},
        {R"({ "clip": {} })", "/clip: unknown key \"clip\""},
        {R"({ "clips": { "c": )", "not valid JSON"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets a file of its own (bad0, bad1 and so on), so no earlier load under the
        // same name can affect the result.
        std::string file = "bad" + std::to_string(n++);
        SCOPED_TRACE(file);
        AddFile("clips/" + file + ".json", c.json);
        // The request is for clip "c" even where the file does not define one. The whole file is
        // parsed first, so the unknown key "clip" is reported instead of a missing clip.
        std::string error = LoadErrorOf("clip", file + "/c");
        EXPECT_NE(error.find("clips/" + file + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(AnimDataTest, AClipMissingFromItsFileOrAMissingFileIsNoClip) {
    // A file that lacks the key and a file that does not exist give the same message, so a caller
    // sees one kind of failure.
    EXPECT_NE(LoadErrorOf("clip", "t/nope").find("no clip named \"t/nope\""), std::string::npos);
    EXPECT_NE(LoadErrorOf("clip", "absent/idle").find("no clip named \"absent/idle\""), std::string::npos);
}

TEST_F(AnimDataTest, BrokenControllersNameTheFileAndThePlace) {
    // A valid list of two states, placed in most cases so that each has a single thing wrong. It
    // has no braces of its own, because the cases add transitions beside it.
    const std::string states = R"("states": [ { "name": "a", "clip": "clip:t/idle" }, { "name": "b" } ])";
    // The JSON is held as a std::string and not as a pointer, because many cases are joined
    // together at run time and a pointer into such a temporary would dangle.
    struct Case {
        std::string json;
        const char* error;
    } cases[] = {
        {R"({ "layers": [ { )" + states + R"(, "transitions": [ { "from": "a", "to": "c", "exitTime": 1 } ] } ] })",
         "/layers/0/transitions/0/to: no state \"c\" in layer"},
        {R"({ "layers": [ { )" + states + R"(, "transitions": [ { "from": "a", "to": "b" } ] } ] })",
         "/layers/0/transitions/0: a transition needs conditions or an exit time"},
        {R"({ "parameters": [ { "name": "f", "type": "Float" } ], "layers": [ { )" + states +
             R"(, "transitions": [ { "from": "a", "to": "b", "conditions": [ { "param": "f", "mode": "If" } ] } ] } ] })",
         "/layers/0/transitions/0/conditions/0/mode: this mode does not fit the parameter's type"},
        {R"({ "layers": [ { )" + states +
             R"(, "transitions": [ { "from": "*", "to": "b", "conditions": [ { "param": "x" } ] } ] } ] })",
         "/layers/0/transitions/0/conditions/0/param: no parameter \"x\""},
        {R"({ "parameters": [ { "name": "p", "type": "Bool" }, { "name": "p", "type": "Int" } ], "layers": [ { )" +
             states + " } ] }",
         "/parameters/1: two parameters named \"p\""},
        {R"({ "layers": [ { "states": [ { "name": "a", "clip": "clip:t/missing" } ] } ] })",
         "/layers/0/states/0/clip: no clip named \"t/missing\""},
        {R"({ "layers": [] })", "/layers: a controller needs an array of layers"},
        // A whole number past 32 bits is an error, not a wrapped value.
        {R"({ "parameters": [ { "name": "i", "type": "Int", "default": 18446744073709551615 } ], "layers": [ { )" +
             states + " } ] }",
         "/parameters/0/default: number 18446744073709551615 is out of the 32-bit range"},
        // A bad value is quoted short however large it is.
        {R"({ "parameters": [ { "name": "f", "type": "Float", "default": [)" + std::string(20000, '[') +
             std::string(20000, ']') + R"(] } ], "layers": [ { )" + states + " } ] }",
         "nested deeper than 64 levels"},
        {R"({ "parameters": [ { "name": "b", "type": "Bool", "default": ")" + std::string(5000, 'x') +
             R"(" } ], "layers": [ { )" + states + " } ] }",
         "/parameters/0/default: expected true or false, found \"xxxxxxxx"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "bad" + std::to_string(n++);
        SCOPED_TRACE(name);
        AddFile("animators/" + name + ".json", c.json);
        // Controllers are one to a file, so the file's name is the asset's name, with no key after
        // it as for clips.
        std::string error = LoadErrorOf("animator", name);
        EXPECT_NE(error.find("animators/" + name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Matters for the cases with 20000 nested brackets and 5000 letters, where quoting the
        // whole value would make the message thousands of characters long.
        EXPECT_LT(error.size(), 300u) << "the message quotes the bad value short";
    }
}

TEST_F(AnimDataTest, EveryShippedClipFileAndControllerLoads) {
    auto clipFiles = world().files().List("clips", ".json");
    EXPECT_FALSE(clipFiles.empty());
    for (const std::string& file : clipFiles) {
        SCOPED_TRACE(file);
        // Clip files are parsed directly instead of through the assets, because a request there
        // needs a clip's name and the keys in each file are not known here. One parse covers all
        // the clips in the file.
        eng::LoadContext ctx(world(), file);
        // Drops the 6 characters of "clips/" and the 5 of ".json": "clips/t.json" has 12, which
        // leaves the single character "t".
        std::string prefix = file.substr(6, file.size() - 6 - 5);  // "clips/<prefix>.json"
        std::vector<std::unique_ptr<eng::AnimationClip>> clips;
        EXPECT_NO_THROW(clips = eng::ParseClipFile(eng::ReadJsonFile(world(), file), prefix, ctx));
        EXPECT_FALSE(clips.empty());
    }
    auto animators = world().files().List("animators", ".json");
    EXPECT_FALSE(animators.empty());
    for (const std::string& file : animators) {
        SCOPED_TRACE(file);
        // Here the folder part takes 10 characters, so "animators/small.json" with its 20 leaves
        // the 5 of "small".
        std::string name = file.substr(10, file.size() - 10 - 5);  // "animators/<name>.json"
        // An empty result means the controller loaded. Otherwise the comparison prints the logged
        // error.
        EXPECT_EQ(LoadErrorOf("animator", name), "");
    }
}

}  // namespace
}  // namespace animtest
