/*
 * Feeds JSON to the loader and checks both the objects that come out and the errors that bad input
 * raises. Text goes in through Template, which throws LoadError, or through files that LoadScene
 * reads, which reports failure by returning false and leaving the reason in the log. The remaining
 * tests cover copying templates and live objects, content path rules, curve evaluation and the
 * macros that bind C++ fields to their names.
 */
#include "tests/engine/core/core_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/limits.h"
#include "engine/core/loader.h"

namespace coretest {
namespace {

TEST_F(CoreTest, FieldsLoadByTheirNamesWithEnumsRecordsAndColours) {
    auto t = Template("p", R"({"name": "P", "tag": "Enemy", "layer": "Water",
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "components": [{"type": "Probe", "fields": {
            "value": 7, "mood": "Angry", "tint": "#ff8000",
            "stats": [{"label": "hp", "amount": 50}, {"label": "mp"}, {}]}}]})");
    eng::GameObject* root = t.get();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isPrototype());
    EXPECT_EQ(root->tag(), "Enemy");
    // The layer is written as a name in the data and stored as a number; "Water" resolves to 4.
    EXPECT_EQ(root->layer, 4);
    auto* p = root->GetComponent<Probe>();
    EXPECT_EQ(p->value, 7);
    EXPECT_EQ(p->mood, Mood::Angry);
    ASSERT_EQ(p->stats.size(), 3u);
    EXPECT_EQ(p->stats[0].amount, 50);
    EXPECT_EQ(p->stats[1].amount, 100);  // a record's own default
    // The green byte of #ff8000 is 0x80, which is 128 of 255, or about 0.502.
    EXPECT_FLOAT_EQ(p->tint.g, 128.0f / 255.0f);
    // Uses a tolerance because turning a rotation back into Euler angles can round.
    EXPECT_NEAR(root->transform().eulerAngles().y, 90.0f, 1e-3);
}

struct BadCase {
    const char* json;
    const char* expected;  // part of the message, after the file name
};

// Takes the world from CoreTest and the data from the parameter, so each case runs in a fresh
// world.
class LoaderErrorTest : public CoreTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LoaderErrorTest, BadDataIsAnErrorNamingTheFileAndTheJsonPath) {
    try {
        Template("bad/one", GetParam().json);
        FAIL() << "loaded without error";
    } catch (const eng::LoadError& e) {
        std::string msg = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix without scanning the rest of the message.
        EXPECT_EQ(msg.rfind("template:bad/one: ", 0), 0u) << msg;
        // Matches anywhere in the message, which lets a case give just the tail of a long JSON
        // path.
        EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
    }
}

// The large numbers are chosen so that a careless cast would yield a plausible value. Cut to 32
// bits, 18446744073709551615 becomes -1, 4294967297 becomes 1 (the value of Angry) and 4294967296
// becomes 0. -2147483649 is one below the smallest int. 1e400 is too large even for a double and
// fails in the parser, while 1e39 fits a double but not a float and so fails at the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrorTest,
    ::testing::Values(
        BadCase{R"({"name": "X", "components": [{"type": "Nope"}]})", "/components/0/type: unknown component type \"Nope\""},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"valeu": 1}}]})", "/components/0/fields/valeu: unknown field"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"mood": "Sad"}}]})", "/fields/mood: unknown value \"Sad\" (one of: Calm, Angry)"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"value": 1.5}}]})", "/fields/value: expected a whole number"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"stats": [{"amount": "lots"}]}}]})", "/fields/stats/0/amount: expected a whole number"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"target": "obj:Missing"}}]})", "/fields/target: no object \"Missing\""},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"spawn": "template:../secret"}}]})", "not a template name"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"spawn": "template:does/not/exist"}}]})", "templates/does/not/exist.json: no such file"},
        BadCase{R"({"name": "X", "colour": "red"})", "/colour: unknown key"},
        BadCase{R"({"name": "X", "layer": "Nowhere"})", "/layer: unknown layer"},
        BadCase{R"({"name": "X", "children": [{"name": 3}]})", "/children/0/name: expected text"},
        BadCase{R"({"name": "X" "oops"})", "not valid JSON"},
        // Numbers out of range for the field's type, never wrapped or made infinite.
        BadCase{R"({"components": [{"type": "Probe", "fields": {"value": 1e400}}]})", "not valid JSON"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"value": 18446744073709551615}}]})", "/fields/value: number 18446744073709551615 is out of the 32-bit range"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"value": -2147483649}}]})", "/fields/value: number -2147483649 is out of the 32-bit range"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"tint": [1e39, 0, 0]}}]})", "/fields/tint/0: number 1e+39 is out of the range of a float"},
        BadCase{R"({"components": [{"type": "Probe", "fields": {"mood": 4294967297}}]})", "/fields/mood: no enum value 4294967297"},
        BadCase{R"({"name": "X", "layer": 4294967296})", "/layer: unknown layer 4294967296"}));

// A bad value is quoted in a short excerpt, however large it is.
TEST_F(CoreTest, AnErrorQuotesOnlyAnExcerptOfTheBadValue) {
    // Big enough to flood a message yet inside the loader's limits: a text of 50000 bytes (65536
    // allowed) in an array of 20001 elements (100000 allowed). The error must therefore come from
    // the field's type check, not from a limit.
    std::string big = "[\"" + std::string(50000, '7') + "\"";
    for (int i = 0; i < 20000; ++i) big += ", 7";
    big += "]";
    try {
        Template("bad/big", R"({"components": [{"type": "Probe", "fields": {"value": {"a": )" + big + "}}}]}");
        FAIL() << "loaded without error";
    } catch (const eng::LoadError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("/fields/value: expected a whole number, found {\"a\": [\"7777"), std::string::npos) << msg;
        EXPECT_LT(msg.size(), 200u) << msg;
    }
    // The parser's own message quotes the bad token: it is cut short too.
    try {
        // The layer becomes a number of 100001 digits, far beyond a double, so parsing fails on
        // that one token.
        Template("bad/token", R"({"name": "X", "layer": 1)" + std::string(100000, '0') + "}");
        FAIL() << "loaded without error";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
        EXPECT_LT(std::string(e.what()).size(), 400u);
    }
}

// Files past the stated limits are refused whole with a message naming the limit.
TEST_F(CoreTest, DataPastTheLimitsIsRefusedWithTheLimitNamed) {
    // Gives plain nested arrays; a depth of 2 yields "[[]]".
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    // Each step opens an object and an array inside it, so it adds two levels of nesting. The
    // result has no comma or closing bracket of its own for the caller's array, which is why the
    // cases append "]}".
    auto children = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s;
    };
    std::string longArray = "[0";
    // Together with the leading 0 this makes one element more than the limit allows.
    for (size_t i = 0; i < eng::limits::kArrayLength; ++i) longArray += ",0";
    longArray += "]";
    // Each case breaks one limit and is otherwise well-formed JSON. The text is one byte too long,
    // and the last file passes the size limit through trailing spaces alone. The "junk" key would
    // also be refused as unknown, so that case shows that the length limit is reported first.
    const struct {
        std::string json, expected;
    } cases[] = {
        {R"({"name": "Deep", "children": [)" + children(20000) + "]}", "nested deeper than 64 levels"},
        {R"({"name": ")" + std::string(eng::limits::kStringBytes + 1, 'x') + R"("})", "a text longer than 65536 bytes"},
        {R"({"name": "X", "junk": )" + longArray + "}", "an array or object of more than 100000 elements"},
        {R"({"name": "X"})" + std::string(eng::limits::kFileBytes, ' '), "the file is larger than 16 MB"},
    };
    int n = 0;
    for (const auto& c : cases) {
        try {
            // The counter gives each case its own template path, so no case can meet an entry left
            // by an earlier one.
            Template("bad/limit" + std::to_string(++n), c.json);
            ADD_FAILURE() << "loaded without error: " << c.expected;
        } catch (const eng::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // The inputs run from about a hundred thousand bytes to many megabytes, so this bound
            // shows that the message does not carry them along.
            EXPECT_LT(std::string(e.what()).size(), 300u);
        }
    }
    // The nesting limit counts every level: 64 parse, 65 do not.
    eng::LoadContext ctx(*world_, "nested.json");
    EXPECT_NO_THROW(eng::ParseJson(nested(eng::limits::kNestingDepth), ctx));
    EXPECT_THROW(eng::ParseJson(nested(eng::limits::kNestingDepth + 1), ctx), eng::LoadError);
}

// A scene of 20,000 objects inside each other is refused, and the current scene stays.
TEST_F(CoreTest, ADeeplyNestedSceneIsRefusedWithoutCrashing) {
    // There has to be a current scene first, or the check that it stays would prove nothing.
    ASSERT_TRUE(world_->LoadScene("Alpha"));
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < 20000; ++i) scene += R"({"name": "N", "children": [)";
    for (int i = 0; i < 20000; ++i) scene += "]}";
    scene += "]}";
    // Reuses the name Beta because it is already in the build list; a name outside the list would
    // be refused before the JSON was looked at.
    files_->Add("scenes/Beta.json", scene);
    EXPECT_FALSE(world_->LoadScene("Beta"));
    EXPECT_EQ(world_->activeScene(), "Alpha");
    // LoadScene reports failure only as false, so the cause has to be read from the newest log
    // line.
    EXPECT_NE(world_->log.lines().back().text.find("nested deeper than 64 levels"), std::string::npos)
        << world_->log.lines().back().text;
}

// An "obj:" path names objects from the template's root down, and "#Probe" picks a component on
// the object it reaches. In a copy these references must lead to that copy's own objects; if they
// still led to the prototype or to another copy, changing one instance would affect the others.
TEST_F(CoreTest, ReferencesInsideATemplateAreRemappedToTheCopy) {
    auto t = Template("pair", R"({"name": "Root", "components": [{"type": "Probe", "fields": {
            "target": "obj:Root/Child", "peer": "obj:Root/Child#Probe"}}],
        "children": [{"name": "Child", "components": [{"type": "Probe", "fields": {"target": "obj:Root"}}]}]})");
    eng::GameObject* a = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    eng::GameObject* b = world().Instantiate(t, eng::Vec3(5, 0, 0), eng::kIdentity);
    eng::GameObject& aChild = a->transform().GetChild(0).gameObject();
    auto* pa = a->GetComponent<Probe>();
    EXPECT_EQ(pa->target.get(), &aChild);
    EXPECT_EQ(pa->peer.get(), aChild.GetComponent<Probe>());
    EXPECT_EQ(aChild.GetComponent<Probe>()->target.get(), a);
    EXPECT_NE(b->GetComponent<Probe>()->target.get(), &aChild);
    // The child has no position of its own, so its world position is that of its parent, (5, 0,
    // 0).
    EXPECT_EQ(b->transform().GetChild(0).position(), eng::Vec3(5, 0, 0));
    EXPECT_EQ(a->name, "Root(Clone)");
}

TEST_F(CoreTest, InstantiatingALiveObjectCopiesItsCurrentValues) {
    eng::GameObject& o = world().CreateObject("Live");
    // Differs from the default of 0, so a copy built from defaults rather than from the live
    // object would fail the check.
    o.AddComponent<Probe>().value = 42;
    eng::GameObject& copy = world().Instantiate(o);
    EXPECT_EQ(copy.GetComponent<Probe>()->value, 42);
    EXPECT_EQ(copy.name, "Live(Clone)");
}

// The two templates form a cycle, so the loader has to hand out a reference to a template whose
// own load is not finished. Following each reference to its end first would never return.
TEST_F(CoreTest, TemplatesThatReferToEachOtherLoad) {
    files_->Add("templates/monster.json", R"({"name": "Monster", "components": [{"type": "Probe", "fields": {"spawn": "template:corpse"}}]})");
    files_->Add("templates/corpse.json", R"({"name": "Corpse", "components": [{"type": "Probe", "fields": {"spawn": "template:monster"}}]})");
    eng::TemplateRef monster = world().templates().TryGet("monster");
    ASSERT_TRUE(monster);
    eng::TemplateRef corpse = monster.get()->GetComponent<Probe>()->spawn;
    ASSERT_TRUE(corpse);
    // Back at the start of the cycle the reference equals the first one, so the monster was not
    // loaded a second time under the same name.
    EXPECT_EQ(corpse.get()->GetComponent<Probe>()->spawn, monster);
}

TEST_F(CoreTest, AScenePlacesTemplatesWithOverrides) {
    files_->Add("templates/slime.json", R"({"name": "Slime", "components": [{"type": "Probe", "fields": {"value": 1}}]})");
    // Big starts from the slime template and changes it in several ways: it takes a new name and
    // position, its Probe value goes from 1 to 9, and a Plain component and a child are added.
    // Watcher refers to it by the new name, so references are resolved against the names given in
    // the scene.
    files_->Add("scenes/Alpha.json", R"({"objects": [
        {"template": "slime", "name": "Big", "transform": {"position": [3, 0, 0]}, "override": {"Probe": {"value": 9}},
         "components": [{"type": "Plain", "fields": {"value": 4}}], "children": [{"name": "Hat"}]},
        {"name": "Watcher", "components": [{"type": "Probe", "fields": {"target": "obj:Big"}}]}]})");
    ASSERT_TRUE(world().LoadScene("Alpha"));
    eng::GameObject* big = world().Find("Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetComponent<Probe>()->value, 9);
    ASSERT_NE(big->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(big->GetComponent<Plain>()->value, 4);
    EXPECT_NE(big->transform().Find("Hat"), nullptr);
    EXPECT_EQ(big->transform().position(), eng::Vec3(3, 0, 0));
    EXPECT_EQ(world().Find("Watcher")->GetComponent<Probe>()->target.get(), big);
    // Scene objects wake only once the whole scene is there.
    EXPECT_EQ(trace.front(), "Big:Awake");
}

// Names need not be unique in themselves. Alpha loads with two objects called Twin, while Beta
// fails because "obj:Twin" could mean either of them.
TEST_F(CoreTest, ADuplicateNameIsAnErrorOnlyWhenAReferenceNeedsIt) {
    files_->Add("scenes/Alpha.json", R"({"objects": [{"name": "Twin"}, {"name": "Twin"}]})");
    EXPECT_TRUE(world().LoadScene("Alpha"));
    files_->Add("scenes/Beta.json", R"({"objects": [{"name": "Twin"}, {"name": "Twin"},
        {"name": "W", "components": [{"type": "Probe", "fields": {"target": "obj:Twin"}}]}]})");
    EXPECT_FALSE(world().LoadScene("Beta"));
    EXPECT_NE(world().log.lines().back().text.find("ambiguous"), std::string::npos);
}

TEST_F(CoreTest, UnsafeContentPathsAreRefused) {
    // One path for each refused form: empty, absolute, leading and inner parent steps, an empty
    // segment, a backslash, a colon and a leading "./".
    for (const char* p : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a\\b", "c:x", "./a"})
        EXPECT_FALSE(eng::IsSafeContentPath(p)) << p;
    // Dots, dashes and underscores inside a name are allowed, so a dot alone is not a reason to
    // refuse a path.
    for (const char* p : {"scenes/BaseCamp.json", "monsters/Slime", "a.b-c_d"}) EXPECT_TRUE(eng::IsSafeContentPath(p)) << p;
}

// Each key is an input and an output. Between keys at 0 and 90 the output falls from 1 to 0, so
// 45, halfway, gives 0.5. Inputs outside the keys take the value of the nearest one, as -200 takes
// the 1 stored at -90.
TEST_F(CoreTest, CurvesEaseThroughTheirKeysAndHoldOutside) {
    eng::Curve c;
    eng::Json keys = eng::Json::parse("[[-90, 1], [0, 1], [90, 0]]");
    eng::LoadContext ctx(world(), "test");
    // Load fills the curve through an untyped pointer, so the object passed must be of the type
    // named in TypeOf.
    eng::TypeOf<eng::Curve>().Load(&c, keys, ctx);
    EXPECT_FLOAT_EQ(c.Evaluate(-200), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(45), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(90), 0);
    EXPECT_GT(c.Evaluate(20), c.Evaluate(70));
}

// More names than one rescan pass of the binding macro unrolls, and a field of a base.
struct WideBase {
    int inherited = 0;
};
// Its field names follow their order, which lets the test work out the expected name from the
// index alone.
struct Wide : WideBase {
    int f00 = 0, f01 = 0, f02 = 0, f03 = 0, f04 = 0, f05 = 0, f06 = 0, f07 = 0, f08 = 0, f09 = 0, f10 = 0, f11 = 0,
        f12 = 0, f13 = 0, f14 = 0, f15 = 0, f16 = 0, f17 = 0, f18 = 0, f19 = 0, f20 = 0, f21 = 0, f22 = 0, f23 = 0,
        f24 = 0, f25 = 0, f26 = 0, f27 = 0, f28 = 0, f29 = 0, f30 = 0, f31 = 0, f32 = 0, f33 = 0, f34 = 0, f35 = 0,
        f36 = 0, f37 = 0, f38 = 0, f39 = 0, f40 = 0, f41 = 0, f42 = 0, f43 = 0, f44 = 0, f45 = 0, f46 = 0, f47 = 0,
        f48 = 0, f49 = 0, f50 = 0, f51 = 0, f52 = 0, f53 = 0, f54 = 0, f55 = 0, f56 = 0, f57 = 0, f58 = 0, f59 = 0,
        f60 = 0, f61 = 0, f62 = 0, f63 = 0, f64 = 0, f65 = 0, f66 = 0, f67 = 0, f68 = 0, f69 = 0;
    static void Reflect(eng::Reflector<Wide>& r) {
        // The inherited field is bound first and so gets index 0; the second ENG_FIELDS call
        // appends after it instead of starting again.
        ENG_FIELDS(r, inherited);
        ENG_FIELDS(r, f00, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18,
                   f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38,
                   f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58,
                   f59, f60, f61, f62, f63, f64, f65, f66, f67, f68, f69);
    }
};

TEST(BindingMacros, NameEveryFieldFromItsCppNameInOrder) {
    const eng::RecordInfo& info = *eng::TypeOf<Wide>().record();
    // One inherited field and the seventy from f00 to f69.
    ASSERT_EQ(info.fields.size(), 71u);
    EXPECT_EQ(info.fields[0].name, "inherited");
    for (size_t i = 1; i < info.fields.size(); ++i) {
        // Index 0 is the inherited field, so index i stands for number i - 1. The extra zero pads
        // single digits: i = 10 gives "f09" and i = 11 gives "f10".
        EXPECT_EQ(info.fields[i].name, (i <= 10 ? "f0" : "f") + std::to_string(i - 1));
    }
    Wide w;
    *static_cast<int*>(info.fields[70].access(&w)) = 7;
    *static_cast<int*>(info.fields[0].access(&w)) = 3;
    // Writing through the first and last accessors shows that each leads to its own member,
    // including the one that lives in the base.
    EXPECT_EQ(w.f69, 7);
    EXPECT_EQ(w.inherited, 3);
}

}  // namespace
}  // namespace coretest
