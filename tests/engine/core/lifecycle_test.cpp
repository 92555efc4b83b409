/*
 * Checks when the engine calls component hooks and when creation, destruction and scene changes
 * take effect. Most tests instantiate a Probe, step the world with Frames and compare the shared
 * trace, clearing it first to leave out setup entries. Two helper components act from inside
 * Update, where destruction and scene loads are put off until the end of the frame. Frame length
 * matters: 0.001 s is too short for a physics step, which keeps FixedUpdate out of the expected
 * order.
 */
#include "tests/engine/core/core_fixture.h"

#include <algorithm>

namespace coretest {
namespace {

using ::testing::ElementsAre;

// Gives the position of the first matching entry, or -1 when the hook was never recorded; repeated
// entries do not change the result.
int IndexOf(const std::string& entry) {
    auto it = std::find(trace.begin(), trace.end(), entry);
    return it == trace.end() ? -1 : int(it - trace.begin());
}

// Spawns a probe from code, then lets the world take over.
class Spawner : public eng::Component {
public:
    eng::TemplateRef what;
    std::vector<eng::Ref<eng::GameObject>> made;
    // Not bound in Reflect, so data cannot set it and a test has to switch it on from code.
    bool destroyFirstProbe = false;
    // Makes one more object on each update while enabled, so a test that wants just one must
    // disable the component after a frame.
    void Update() override {
        if (eng::GameObject* o = world().Instantiate(what, eng::Vec3(0), eng::kIdentity)) made.push_back(o);
        if (destroyFirstProbe) {
            // Find gives null once the victim is gone, so later frames do nothing here.
            if (auto* p = world().Find("Victim")) world().Destroy(*p);
        }
    }
    static void Reflect(eng::Reflector<Spawner>& r) { ENG_FIELDS(r, what); }
};

TEST_F(CoreTest, AwakeAndOnEnableRunBeforeInstantiateReturns) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Probe"}]})");
    // Leaves only what Instantiate itself causes; no frame runs before the trace is compared.
    trace.clear();
    eng::GameObject* o = world().Instantiate(t, eng::Vec3(1, 2, 3), eng::kIdentity);
    ASSERT_NE(o, nullptr);
    EXPECT_THAT(trace, ElementsAre("P(Clone):Awake", "P(Clone):OnEnable"));
    EXPECT_EQ(o->transform().position(), eng::Vec3(1, 2, 3));
}

TEST_F(CoreTest, StartRunsBeforeTheFirstPhysicsStepAndTheFirstUpdate) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Probe"}]})");
    world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    trace.clear();
    // 0.02 s is long enough for one physics step, so FixedUpdate appears once, between Start and
    // Update.
    Frames(1, 0.02f);
    EXPECT_THAT(trace, ElementsAre("P(Clone):Start", "P(Clone):FixedUpdate", "P(Clone):Update", "P(Clone):LateUpdate"));
}

TEST_F(CoreTest, LateUpdateRunsAfterEveryUpdate) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Probe"}]})");
    // Both copies would otherwise be called "P(Clone)" and could not be told apart in the trace.
    world().Instantiate(t, eng::Vec3(0), eng::kIdentity)->name = "First";
    world().Instantiate(t, eng::Vec3(0), eng::kIdentity)->name = "Second";
    // Uses up the Start calls, so the next frame shows only the recurring hooks.
    Frames(1);
    trace.clear();
    Frames(1, 0.001f);  // too short for a physics step
    EXPECT_THAT(trace, ElementsAre("First:Update", "Second:Update", "First:LateUpdate", "Second:LateUpdate"));
}

TEST_F(CoreTest, AnObjectCreatedInsideUpdateStartsAndUpdatesFromTheNextFrame) {
    // Must come before the template that names Spawner, since loading an unregistered component
    // type is an error.
    ENG_COMPONENT(world().registry(), Spawner);
    Template("probe", R"({"name": "New", "components": [{"type": "Probe"}]})");
    auto t = Template("spawner", R"({"name": "S", "components": [{"type": "Spawner", "fields": {"what": "template:probe"}}]})");
    eng::GameObject* s = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    Frames(1, 0.001f);
    EXPECT_EQ(IndexOf("New(Clone):Update"), -1);
    EXPECT_NE(IndexOf("New(Clone):Awake"), -1);
    // Stops further spawning, so the second frame's trace holds the hooks of the one object made
    // in the first.
    s->GetComponent<Spawner>()->SetEnabled(false);
    trace.clear();
    Frames(1, 0.001f);
    EXPECT_THAT(trace, ElementsAre("New(Clone):Start", "New(Clone):Update", "New(Clone):LateUpdate"));
}

TEST_F(CoreTest, DestructionHappensAtTheEndOfTheFrameAndTheRefResolvesUntilThen) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Probe"}]})");
    eng::Ref<eng::GameObject> ref = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    Frames(1);
    // Only marks the object: the reference still resolves, and the next frame removes it.
    world().Destroy(*ref);
    EXPECT_TRUE(ref);  // still there during this frame
    EXPECT_TRUE(ref->destroying());
    trace.clear();
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_THAT(trace, ElementsAre("P(Clone):OnDisable", "P(Clone):OnDestroy"));  // no Update once doomed
}

TEST_F(CoreTest, DestroyWithADelayWaitsThatMuchGameTime) {
    eng::GameObject& o = world().CreateObject("Timed");
    eng::Ref<eng::GameObject> ref(o);
    world().Destroy(o, 0.5f);
    // 29 frames are 0.483 s and 31 are 0.517 s. Frame 30 lands on the delay itself, where float
    // rounding could go either way, so the test steps over it.
    Frames(29);  // 0.483 s
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, AnObjectDestroyedInsideTheWalkIsSkippedForTheRestOfIt) {
    ENG_COMPONENT(world().registry(), Spawner);
    // Gives the killer something harmless to spawn, so its Update can go on to the destroy step.
    Template("nothing", R"({"name": "N"})");
    auto killer = Template("k", R"({"name": "Killer", "components": [{"type": "Spawner", "fields": {"what": "template:nothing"}}]})");
    auto victim = Template("v", R"({"name": "Victim", "components": [{"type": "Probe"}]})");
    // The killer is created before the victim and so updates first, which dooms the victim before
    // its own turn comes.
    world().Instantiate(killer, eng::Vec3(0), eng::kIdentity)->GetComponent<Spawner>()->destroyFirstProbe = true;
    // Drops the "(Clone)" suffix, because the killer looks for exactly "Victim".
    world().Instantiate(victim, eng::Vec3(0), eng::kIdentity)->name = "Victim";
    trace.clear();
    Frames(1, 0.001f);
    EXPECT_EQ(IndexOf("Victim:Update"), -1);
    // OnDestroy shows up after a single frame, so the removal was not held over to the next one.
    EXPECT_NE(IndexOf("Victim:OnDestroy"), -1);
    EXPECT_EQ(world().Find("Victim"), nullptr);
}

TEST_F(CoreTest, DeactivatingCallsOnDisableAndReactivatingOnEnableWithoutAnotherAwakeOrStart) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Probe"}]})");
    eng::GameObject* o = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    Frames(1);
    trace.clear();
    o->SetActive(false);
    // An inactive object adds nothing to the trace during this frame, which is why only two
    // entries are expected.
    Frames(1);
    o->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("P(Clone):OnDisable", "P(Clone):OnEnable"));
}

TEST_F(CoreTest, AnObjectCreatedInactiveAwakesWhenFirstActivated) {
    auto t = Template("p", R"({"name": "P", "active": false, "components": [{"type": "Probe"}]})");
    eng::GameObject* o = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    Frames(1);
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    // Both hooks run inside SetActive, since no frame has passed; Start is absent because it waits
    // for one.
    EXPECT_THAT(trace, ElementsAre("P(Clone):Awake", "P(Clone):OnEnable"));
}

TEST_F(CoreTest, ADisabledComponentAwakesButGetsNoOtherHooksUntilEnabled) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Probe", "enabled": false}]})");
    eng::GameObject* o = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    Frames(2);
    EXPECT_THAT(trace, ElementsAre("P(Clone):Awake"));
    trace.clear();
    o->GetComponent<Probe>()->SetEnabled(true);
    // Start was held back while the component was disabled and now comes once, ahead of its first
    // Update.
    Frames(1, 0.001f);
    EXPECT_THAT(trace, ElementsAre("P(Clone):OnEnable", "P(Clone):Start", "P(Clone):Update", "P(Clone):LateUpdate"));
}

// The Probe sits between the Plain components, so the order has to hold even when other types lie
// in between.
TEST_F(CoreTest, SeveralComponentsOfOneTypeKeepTheirOrder) {
    auto t = Template("p", R"({"name": "P", "components": [
        {"type": "Plain", "fields": {"value": 1}}, {"type": "Probe"},
        {"type": "Plain", "fields": {"value": 2}}, {"type": "Plain", "fields": {"value": 3}}]})");
    eng::GameObject* o = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    std::vector<int> values;
    for (Plain* p : o->GetComponents<Plain>()) values.push_back(p->value);
    EXPECT_THAT(values, ElementsAre(1, 2, 3));
}

TEST_F(CoreTest, DestroyingAComponentRemovesOnlyIt) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Plain"}, {"type": "Probe"}]})");
    eng::GameObject* o = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    eng::Ref<Probe> probe = o->GetComponent<Probe>();
    world().Destroy(*probe);
    // Destroying a component is deferred like destroying an object, so a frame must pass before it
    // is gone.
    Frames(1);
    EXPECT_FALSE(probe);
    EXPECT_NE(o->GetComponent<Plain>(), nullptr);
    // Only the Plain is left; the transform is not counted among the components.
    EXPECT_EQ(o->components().size(), 1u);
}

TEST_F(CoreTest, AddComponentAtRunTimeWakesItAtOnce) {
    eng::GameObject& o = world().CreateObject("Late");
    Probe& p = o.AddComponent<Probe>();
    EXPECT_THAT(trace, ElementsAre("Late:Awake", "Late:OnEnable"));
    EXPECT_EQ(o.GetComponent<Probe>(), &p);
}

TEST_F(CoreTest, MessagesReachEveryHandlerOnTheObjectAndNobodyHandlingIsFine) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Plain"}, {"type": "Probe"}, {"type": "Plain"}]})");
    eng::GameObject* o = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    // The message is matched by method name, so it reaches both Plain components and the Probe,
    // which is of another type.
    o->SendMessage("AddValue", 5);
    for (Plain* p : o->GetComponents<Plain>()) EXPECT_EQ(p->value, 5);
    EXPECT_EQ(o->GetComponent<Probe>()->value, 5);
    o->SendMessage("NobodyHasThis");
    o->SendMessage("Activate", 3);  // the argument is not needed and is dropped
    EXPECT_EQ(trace.back(), "P(Clone):Activate");
    // A message that no component handles leaves no log line.
    EXPECT_TRUE(world().log.lines().empty());
}

TEST_F(CoreTest, InactiveObjectsGetNoMessagesButDisabledComponentsDo) {
    auto t = Template("p", R"({"name": "P", "components": [{"type": "Plain", "enabled": false}]})");
    eng::GameObject* o = world().Instantiate(t, eng::Vec3(0), eng::kIdentity);
    o->SendMessage("AddValue", 1);
    o->SetActive(false);
    o->SendMessage("AddValue", 10);
    // The first message arrives although the component is disabled; the second does not because
    // the object is inactive. A sum of 11 would mean both arrived, and 0 neither.
    EXPECT_EQ(o->GetComponent<Plain>()->value, 1);
}

TEST_F(CoreTest, TagLookupsSkipInactiveObjectsAndKeepCreationOrder) {
    eng::GameObject& a = world().CreateObject("A");
    eng::GameObject& b = world().CreateObject("B");
    eng::GameObject& c = world().CreateObject("C");
    // Tags are set in the order C, A, B, so the expected A, C can only come from creation order.
    c.SetTag("Enemy");
    a.SetTag("Enemy");
    b.SetTag("Enemy");
    b.SetActive(false);
    auto found = world().FindGameObjectsWithTag("Enemy");
    EXPECT_THAT(found, ElementsAre(&a, &c));
    EXPECT_EQ(world().FindWithTag("Enemy"), &a);
    EXPECT_EQ(world().Find("B"), nullptr);
}

TEST_F(CoreTest, TheInactiveInclusiveTagLookupFindsAHiddenObjectButNotADestroyedOne) {
    eng::GameObject& a = world().CreateObject("A");
    eng::GameObject& b = world().CreateObject("B");
    a.SetTag("Player");
    b.SetTag("Player");
    a.SetActive(false);
    // A is found although hidden, and ahead of the active B, because it was created first.
    EXPECT_EQ(world().FindWithTagIncludingInactive("Player"), &a);
    world().Destroy(a);
    // No frame has run since Destroy, so the lookup leaves out an object as soon as it is marked,
    // even before it is removed.
    EXPECT_EQ(world().FindWithTagIncludingInactive("Player"), &b);
    EXPECT_EQ(world().FindWithTagIncludingInactive("Enemy"), nullptr);
}

TEST_F(CoreTest, ScenesLoadByNameAndIndexAndKeepObjectsMarkedToSurvive) {
    ASSERT_TRUE(world().LoadScene("Alpha"));
    eng::GameObject& hero = world().CreateObject("Hero");
    world().DontDestroyOnLoad(hero);
    eng::Ref<eng::GameObject> a1 = world().Find("A1");
    ASSERT_TRUE(a1);
    // Index 1 is Beta, the second entry of the build list. Outside a frame the load is done when
    // the call returns, so the old reference is already empty on the next line.
    ASSERT_TRUE(world().LoadScene(1));
    EXPECT_FALSE(a1);
    EXPECT_NE(world().Find("B1"), nullptr);
    EXPECT_NE(world().Find("Hero"), nullptr);
    EXPECT_EQ(world().activeScene(), "Beta");
}

class SceneSwitcher : public eng::Component {
public:
    // Starts as true, so finding it false later also proves that Update ran.
    bool sawNewSceneAtOnce = true;
    void Update() override {
        world().LoadScene("Beta");
        sawNewSceneAtOnce = world().Find("B1") != nullptr;
        // Asks for the scene once; if it stayed enabled, Beta would be requested again on each
        // frame.
        SetEnabled(false);
    }
};

TEST_F(CoreTest, ASceneLoadRequestedInAFrameHappensAtItsEnd) {
    ENG_COMPONENT(world().registry(), SceneSwitcher);
    ASSERT_TRUE(world().LoadScene("Alpha"));
    eng::GameObject& keeper = world().CreateObject("Keeper");
    // Keeps the object through the scene change, so the component reference taken below is still
    // valid after the frame.
    world().DontDestroyOnLoad(keeper);
    auto& switcher = keeper.AddComponent<SceneSwitcher>();
    Frames(1);
    EXPECT_FALSE(switcher.sawNewSceneAtOnce);
    EXPECT_NE(world().Find("B1"), nullptr);
    EXPECT_EQ(world().Find("A1"), nullptr);
}

TEST_F(CoreTest, ASceneNotInTheBuildListIsRefusedWithALogLine) {
    // The file exists, so the refusal comes from the build list and not from a missing file.
    files_->Add("scenes/Secret.json", R"({"objects": [{"name": "S"}]})");
    EXPECT_FALSE(world().LoadScene("Secret"));
    EXPECT_FALSE(world().LoadScene("../../etc/passwd"));
    EXPECT_TRUE(world().log.Contains("Scene \"Secret\" is not in the build list"));
    EXPECT_EQ(world().Find("S"), nullptr);
}

TEST_F(CoreTest, ABrokenSceneIsRefusedAndTheCurrentSceneStays) {
    // Replaces a listed scene, so the load gets as far as building the objects and fails on the
    // unknown type.
    files_->Add("scenes/Beta.json", R"({"objects": [{"name": "B1", "components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(world().LoadScene("Alpha"));
    EXPECT_FALSE(world().LoadScene("Beta"));
    EXPECT_NE(world().Find("A1"), nullptr);
    // B1's name is valid and only its component is bad, so this shows that no half-built object is
    // left behind.
    EXPECT_EQ(world().Find("B1"), nullptr);
    EXPECT_EQ(world().activeScene(), "Alpha");
    ASSERT_FALSE(world().log.lines().empty());
    EXPECT_NE(world().log.lines().back().text.find("unknown component type \"Nope\""), std::string::npos);
}

}  // namespace
}  // namespace coretest
