#include "tests/engine/core/core_fixture.h"

#include <nlohmann/json.hpp>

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
    EXPECT_EQ(root->layer, 4);
    auto* p = root->GetComponent<Probe>();
    EXPECT_EQ(p->value, 7);
    EXPECT_EQ(p->mood, Mood::Angry);
    ASSERT_EQ(p->stats.size(), 3u);
    EXPECT_EQ(p->stats[0].amount, 50);
    EXPECT_EQ(p->stats[1].amount, 100);  // a record's own default
    EXPECT_FLOAT_EQ(p->tint.g, 128.0f / 255.0f);
    EXPECT_NEAR(root->transform().eulerAngles().y, 90.0f, 1e-3);
}

struct BadCase {
    const char* json;
    const char* expected;  // part of the message, after the file name
};

class LoaderErrorTest : public CoreTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LoaderErrorTest, BadDataIsAnErrorNamingTheFileAndTheJsonPath) {
    try {
        Template("bad/one", GetParam().json);
        FAIL() << "loaded without error";
    } catch (const eng::LoadError& e) {
        std::string msg = e.what();
        EXPECT_EQ(msg.rfind("template:bad/one: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
    }
}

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
        BadCase{R"({"name": "X" "oops"})", "not valid JSON"}));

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
    EXPECT_EQ(b->transform().GetChild(0).position(), eng::Vec3(5, 0, 0));
    EXPECT_EQ(a->name, "Root(Clone)");
}

TEST_F(CoreTest, InstantiatingALiveObjectCopiesItsCurrentValues) {
    eng::GameObject& o = world().CreateObject("Live");
    o.AddComponent<Probe>().value = 42;
    eng::GameObject& copy = world().Instantiate(o);
    EXPECT_EQ(copy.GetComponent<Probe>()->value, 42);
    EXPECT_EQ(copy.name, "Live(Clone)");
}

TEST_F(CoreTest, TemplatesThatReferToEachOtherLoad) {
    files_->Add("templates/monster.json", R"({"name": "Monster", "components": [{"type": "Probe", "fields": {"spawn": "template:corpse"}}]})");
    files_->Add("templates/corpse.json", R"({"name": "Corpse", "components": [{"type": "Probe", "fields": {"spawn": "template:monster"}}]})");
    eng::TemplateRef monster = world().templates().TryGet("monster");
    ASSERT_TRUE(monster);
    eng::TemplateRef corpse = monster.get()->GetComponent<Probe>()->spawn;
    ASSERT_TRUE(corpse);
    EXPECT_EQ(corpse.get()->GetComponent<Probe>()->spawn, monster);
}

TEST_F(CoreTest, AScenePlacesTemplatesWithOverrides) {
    files_->Add("templates/slime.json", R"({"name": "Slime", "components": [{"type": "Probe", "fields": {"value": 1}}]})");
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

TEST_F(CoreTest, ADuplicateNameIsAnErrorOnlyWhenAReferenceNeedsIt) {
    files_->Add("scenes/Alpha.json", R"({"objects": [{"name": "Twin"}, {"name": "Twin"}]})");
    EXPECT_TRUE(world().LoadScene("Alpha"));
    files_->Add("scenes/Beta.json", R"({"objects": [{"name": "Twin"}, {"name": "Twin"},
        {"name": "W", "components": [{"type": "Probe", "fields": {"target": "obj:Twin"}}]}]})");
    EXPECT_FALSE(world().LoadScene("Beta"));
    EXPECT_NE(world().log.lines().back().text.find("ambiguous"), std::string::npos);
}

TEST_F(CoreTest, UnsafeContentPathsAreRefused) {
    for (const char* p : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a\\b", "c:x", "./a"})
        EXPECT_FALSE(eng::IsSafeContentPath(p)) << p;
    for (const char* p : {"scenes/BaseCamp.json", "monsters/Slime", "a.b-c_d"}) EXPECT_TRUE(eng::IsSafeContentPath(p)) << p;
}

TEST_F(CoreTest, CurvesEaseThroughTheirKeysAndHoldOutside) {
    eng::Curve c;
    eng::Json keys = eng::Json::parse("[[-90, 1], [0, 1], [90, 0]]");
    eng::LoadContext ctx(world(), "test");
    eng::TypeOf<eng::Curve>().Load(&c, keys, ctx);
    EXPECT_FLOAT_EQ(c.Evaluate(-200), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(45), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(90), 0);
    EXPECT_GT(c.Evaluate(20), c.Evaluate(70));
}

}  // namespace
}  // namespace coretest
