// Input sessions: the text format, scripted input, and replays that reproduce a live run.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/loader.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/input/session.h"
#include "tests/support/fixture.h"

namespace {

// Moves by the stick and a random wobble; "e" spawns a marker at a random spot.
class Wanderer : public eng::Component {
public:
    // Scales the step. The second wanderer of WandererWorld gets 2, so the two objects leave
    // different traces in the compared state.
    float speed = 4;
    // Each call draws from the world's generator, and one more time when a marker is spawned. A
    // replay therefore matches only if updates run in the same number and order with the same
    // input.
    void Update() override {
        eng::Input& in = world().Get<eng::Input>();
        const float dt = world().time.deltaTime;
        eng::Vec3 step(in.GetAxis("Horizontal"), 0, in.GetAxis("Vertical"));
        step.x += world().random.Range(-0.1f, 0.1f);
        transform().Translate(step * speed * dt, eng::Space::World);
        if (in.GetKeyDown("e") || in.GetButtonDown("Fire1")) {
            eng::GameObject& marker = world().CreateObject("Marker");
            // The x comes from the generator and the z from the pointer, so a wrong random state
            // or a lost mouse move both end up in the marker's position.
            marker.transform().SetPosition({float(world().random.Range(0, 100)), 0, in.mousePosition().x});
        }
    }
};

// Everything a replay must reproduce: object names and poses, time and the generator.
std::string WorldState(eng::World& w) {
    // The generator's state is part of the text, so a stray extra draw is noticed even when it has
    // not moved anything yet.
    std::string s = std::to_string(w.time.frameCount) + " " + std::to_string(w.time.unscaledTimeExact) + " " +
                    std::to_string(w.random.State()) + "\n";
    for (eng::GameObject* o : w.objects()) {
        eng::Vec3 p = o->transform().position();
        char buf[160];
        // Nine significant digits are enough to tell any two different floats apart, so a drift of
        // a single float step changes the line.
        std::snprintf(buf, sizeof buf, "%s %.9g %.9g %.9g\n", o->name.c_str(), p.x, p.y, p.z);
        s += buf;
    }
    return s;
}

// Both the live run and the replay build their world here. The same seed and the same order of
// creation are what make the two runs comparable. The component is registered with the world
// before objects use it.
std::unique_ptr<eng::World> WandererWorld(uint64_t seed) {
    auto w = test::MakeWorld(seed);
    ENG_COMPONENT(w->registry(), Wanderer);
    w->CreateObject("Hero").AddComponent<Wanderer>();
    w->CreateObject("Shade").AddComponent<Wanderer>().speed = 2;
    return w;
}

TEST(InputSession, ItsTextRoundTripsEveryEntryExactly) {
    eng::InputSession s;
    s.seed = 987654321012345ull;
    s.options = {{"scene", "BaseCamp"}, {"scheme", "click"}};
    s.SetScreen({1920, 1080, 401.5f});
    // Values such as 0.1f and 719.99f have no exact short decimal form, so they show whether the
    // text keeps enough digits to give back the same float.
    s.KeyDown("left shift").KeyUp("[+]").MouseMove({0.1f, 719.99f}).MouseDelta({-3, 2.5f});
    s.MouseDown(2).MouseUp(2).Post({eng::InputEventKind::Wheel, 0, {0, -1}});
    s.TouchBegan(7, {1, 2}).TouchMoved(7, {3, 4}).TouchEnded(7, {5, 6}).Post({eng::InputEventKind::TouchCancelled, 9});
    s.Post({eng::InputEventKind::PadDown, eng::GamepadButtonFromName("dpup")});
    s.Post({eng::InputEventKind::PadAxis, eng::GamepadAxisFromName("righty"), {-0.333333343f, 0}});
    // Text outside ASCII and frame steps that are not round decimals are the entries most easily
    // damaged on the way through text.
    s.Text("héllo ✓").Post({eng::InputEventKind::ReleaseAll}).Frame(1.0f / 60.0f).Frame(0.1f / 3.0f);

    const std::string text = s.ToText();
    eng::InputSession back = eng::InputSession::Parse(text, "run.input");
    EXPECT_EQ(back.seed, s.seed);
    EXPECT_EQ(back.options, s.options);
    EXPECT_EQ(back.Option("scheme"), "click");
    EXPECT_EQ(back.Option("missing"), "");
    // An assert, because the loop indexes both lists by the first one's size.
    ASSERT_EQ(back.entries.size(), s.entries.size());
    for (size_t i = 0; i < s.entries.size(); ++i) {
        const auto &a = s.entries[i], &b = back.entries[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        // Floats are compared for equality, not nearness: a replay that is off by one bit in a
        // step would slowly leave the recorded run.
        EXPECT_EQ(a.dt, b.dt) << i;
        EXPECT_EQ(a.event.kind, b.event.kind) << i;
        EXPECT_EQ(a.event.code, b.event.code) << i;
        EXPECT_EQ(a.event.value, b.event.value) << i;
        EXPECT_EQ(a.event.Text(), b.event.Text()) << i;
        EXPECT_EQ(a.screen.width, b.screen.width) << i;
        EXPECT_EQ(a.screen.dpi, b.screen.dpi) << i;
    }
    // Writing the parsed session again also covers what the loop leaves out, such as the screen's
    // height.
    EXPECT_EQ(back.ToText(), text);
    EXPECT_EQ(back.frameCount(), 2);
}

TEST(InputSession, BrokenTextFailsWithTheFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"frame 0.1\n", "a.input: line 1: not an input session (expected \"arpg-input <version>\")"},
        {"arpg-input 9\n", "a.input: line 1: session format 9 is not read (versions 1 to 1)"},
        {"arpg-input 1\n# note\nkey down hyper\n", "a.input: line 3: unknown key \"hyper\""},
        {"arpg-input 1\nmouse move 1\n", "a.input: line 2: the line ends too early"},
        {"arpg-input 1\nframe fast\n", "a.input: line 2: bad number \"fast\""},
        {"arpg-input 1\nframe -1\n", "a.input: line 2: a frame step is 0 to 10 seconds"},
        {"arpg-input 1\nmouse down 0 1\n", "a.input: line 2: unexpected \"1\""},
        {"arpg-input 1\njump\n", "a.input: line 2: unknown entry \"jump\""},
        {"arpg-input 1\ntext 6g\n", "a.input: line 2: bad text bytes"},
        {"arpg-input 1\noption scene\n", "a.input: line 2: the line ends too early"},
        {"", "a.input: line 1: not an input session (expected \"arpg-input <version>\")"},
        // A zero byte would end the text early: written back, the line would not read (found by fuzzing).
        {"arpg-input 1\ntext 6100\n", "a.input: line 2: bad text bytes (a zero byte ends the text)"},
        {"arpg-input 1\nscreen 800 600 0\n", "a.input: line 2: bad screen dpi"},
        {"arpg-input 1\nscreen 800 600 -96\n", "a.input: line 2: bad screen dpi"},
        {"arpg-input 1\nscreen 800 600 nan\n", "a.input: line 2: bad number \"nan\""},
        {"arpg-input 1\nmouse move inf 0\n", "a.input: line 2: bad number \"inf\""},
        {"arpg-input 1\ntouch began 99999999999 1 2\n", "a.input: line 2: bad finger id"},
        {"arpg-input 1\n" + std::string(200, 'j') + "\n", "a.input: line 2: unknown entry \"" + std::string(60, 'j') + "\"..."},
        {"arpg-input 1\njump " + std::string(5000, 'x') + "\n", "a.input: line 2: a line longer than 4096 bytes"},
        // A carriage return inside a value would be dropped when written back (found by fuzzing).
        {"arpg-input 1\noption scene Camp\r\r\n", "a.input: line 2: a control character in the line"},
        {std::string("arpg-input 1\noption s\0ne x\n", 27), "a.input: line 2: a control character in the line"},
    };
    for (const Case& c : cases) {
        try {
            eng::InputSession::Parse(c.text, "a.input");
            // Does not stop the loop, so the remaining cases are still tried after one wrongly
            // parses.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const eng::LoadError& e) {
            // The whole message is compared, so rewording an error in the parser means changing
            // the table too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(InputSession, AScriptedSessionFeedsItsEventsBeforeEachFrame) {
    auto w = test::MakeWorld(3);
    eng::Input& in = w->Get<eng::Input>();
    eng::InputSession s;
    // One empty frame, then a press and a release frame for the key, then the same two for the
    // tap: 1 + 2 + 2 = 5 frames.
    s.Frame().PressKey("e").Tap({40, 50});
    eng::InputPlayer player(s);
    ASSERT_TRUE(player.StepFrame(*w));
    // The first step plays the empty frame and must not reach ahead to the key press behind it.
    EXPECT_FALSE(in.GetKey("e"));
    ASSERT_TRUE(player.StepFrame(*w));
    EXPECT_TRUE(in.GetKeyDown("e"));
    ASSERT_TRUE(player.StepFrame(*w));
    EXPECT_TRUE(in.GetKeyUp("e"));
    ASSERT_TRUE(player.StepFrame(*w));
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    ASSERT_TRUE(player.StepFrame(*w));
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    // With the entries used up, the call returns false and does not step the world: the frame
    // count below stays at 5.
    EXPECT_FALSE(player.StepFrame(*w));
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.framesPlayed(), 5);
    EXPECT_EQ(w->time.frameCount, 5);
}

TEST(InputSession, AReplayOfARecordedSessionReproducesTheLiveRun) {
    std::string live, streamed;
    {
        // This world and its recorder are gone when the block ends, so the replay has nothing but
        // the streamed text to go by.
        auto w = WandererWorld(77);
        w->screen = {800, 600, 96};
        eng::Input& in = w->Get<eng::Input>();
        // The recorder is given the same seed as the world. The replay builds its own world from
        // the seed it reads back, so a different number here would break the match.
        eng::InputRecorder recorder(*w, 77);
        recorder.sink = [&](std::string_view chunk) { streamed += chunk; };
        // A live run fed through the device API, with uneven frame steps.
        for (int f = 0; f < 240; ++f) {
            if (f == 10) in.KeyDown("d");
            if (f == 50) in.KeyDown("w");
            if (f == 70) in.KeyUp("d");
            // Pressed at frames 5, 42, 79, 116, 153, 190 and 227, and released one frame later so
            // that the next press counts as a new one. Both wanderers answer each press with a
            // marker.
            if (f % 37 == 5) in.KeyDown("e");
            if (f % 37 == 6) in.KeyUp("e");
            if (f == 90) in.MouseMove({123.5f, 77});
            // Both ends of the touch fall before a single step, so the recording has to keep the
            // order of events within one frame.
            if (f == 120) in.TouchBegan(1, {400, 300}), in.TouchEnded(1, {400, 300});
            if (f == 150) in.GamepadAxis("lefty", -0.75f);
            if (f == 200) w->screen = {1024, 768, 96};
            // Steps of 1/30 and 1/60 s are mixed, so a replay that assumed a fixed step would end
            // at another time and place.
            w->Step(f % 3 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f);
        }
        live = WorldState(*w);
        EXPECT_TRUE(recorder.session().entries.empty()) << "what the sink was given is not kept";
    }
    // The time line and the two wanderers give three lines. Without a marker, the comparison below
    // would say nothing about spawning.
    ASSERT_GT(std::count(live.begin(), live.end(), '\n'), 3);  // markers were spawned

    eng::InputSession fromFile = eng::InputSession::Parse(streamed, "run.input");
    // Writing the parsed session gives the streamed bytes again, so the chunks handed to the sink
    // join up into one complete file.
    EXPECT_EQ(fromFile.ToText(), streamed);
    auto w = WandererWorld(fromFile.seed);
    eng::InputPlayer player(fromFile);
    player.Run(*w);
    EXPECT_EQ(player.framesPlayed(), 240);
    EXPECT_EQ(w->screen.width, 1024);
    EXPECT_EQ(WorldState(*w), live);
}

}  // namespace

namespace {

// A long recording written as it goes holds nothing in memory: each frame's entries
// go to the file and are dropped (2 million frames once held 165 MB).
TEST(InputSession, ARecordingWrittenToItsSinkKeepsNoFramesInMemory) {
    auto w = test::MakeWorld(3);
    eng::InputRecorder recorder(*w, 3);
    size_t bytes = 0, frames = 0;
    recorder.sink = [&](std::string_view chunk) {
        bytes += chunk.size();
        // Searches within one chunk, so the count is right only as long as no chunk ends in the
        // middle of the word.
        for (size_t at = chunk.find("frame "); at != std::string_view::npos; at = chunk.find("frame ", at + 1)) ++frames;
    };
    eng::Input& in = w->Get<eng::Input>();
    for (int f = 0; f < 3000; ++f) {
        if (f % 10 == 0) in.KeyDown("e");
        if (f % 10 == 5) in.KeyUp("e");
        w->Step(1.0f / 60.0f);
        // A loop pass adds at most one key event and its frame, so more than two entries means an
        // earlier frame was kept.
        ASSERT_LE(recorder.session().entries.size(), 2u) << "frame " << f;
    }
    EXPECT_EQ(frames, 3000u);
    // The word and its space alone are 6 bytes, or 18000 for the run. The size must exceed that
    // because each step's length is written as well.
    EXPECT_GT(bytes, 3000u * 6);
}

TEST(InputSession, RecordingAndReplayFilesFailWithAClearMessage) {
    auto w = test::MakeWorld(3);
    try {
        eng::RecordingFile file(*w, "/no/such/folder/run.arpg-input", 3);
        ADD_FAILURE() << "opened a recording in a folder that does not exist";
    } catch (const eng::LoadError& e) {
        // Looks for the path and the reason inside the message and leaves room for more text
        // around them.
        EXPECT_NE(std::string(e.what()).find("/no/such/folder/run.arpg-input: cannot write the recording"),
                  std::string::npos) << e.what();
    }
    // An endless file stops at the size limit instead of filling the memory.
    try {
        eng::InputSession::ReadFile("/dev/zero");
        ADD_FAILURE() << "read /dev/zero as a recording";
    } catch (const eng::LoadError& e) {
        EXPECT_EQ(std::string(e.what()), "/dev/zero: a recording is at most 64 MB");
    }
    EXPECT_THROW(eng::InputSession::ReadFile("/no/such/file"), eng::LoadError);
}

}  // namespace
