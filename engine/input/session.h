#pragma once
// Input sessions: the input events and frame steps of a run, recorded live and
// played back headless. The whole game is deterministic for one seed and one
// session, so a replay reproduces the recorded run. Tests script their input as
// sessions built in code (the builder methods below).
//
// Text format, one entry per line ('#' starts a comment line):
//   arpg-input 1                 format version (the oldest version read is 1)
//   seed 42                      the world's random seed
//   option scene BaseCamp        a launch option the run started with (a replay applies it)
//   screen 1280 720 96           screen width, height (pixels) and dpi from here on
//   key down e                   key name as in keys.h (may contain a space: "left shift")
//   key up e
//   mouse move 100 200           position, pixels from the bottom-left
//   mouse delta 3 -2             relative motion
//   mouse down 0                 button: 0 left, 1 right, 2 middle
//   mouse up 0
//   wheel 0 1                    notches x y
//   touch began 0 100 200        finger id, position
//   touch moved 0 110 200
//   touch ended 0 110 200
//   touch cancelled 0
//   pad down a                   gamepad button (keys.h)
//   pad up a
//   pad axis leftx 0.5           gamepad axis and value
//   text 6162                    typed UTF-8 bytes in hexadecimal
//   release all                  focus lost
//   frame 0.016666668            run one frame of this many seconds (unscaled)
// The events before a "frame" line are those that frame reads. Numbers are written
// so that they read back exactly.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"

namespace eng {

class World;

struct SessionEntry {
    enum class Kind : uint8_t { Event, Screen, Frame };
    Kind kind = Kind::Event;
    InputEvent event;
    Screen screen;
    float dt = 0;  // Frame: unscaled seconds
};

class InputSession {
public:
    static constexpr int kVersion = 1;
    static constexpr int kOldestVersion = 1;
    static constexpr float kDefaultDt = 1.0f / 60.0f;

    uint64_t seed = 1;
    // Launch options of the recorded run (key and value are single words), e.g. the scene
    // and the control scheme: a replay needs them to start the same way.
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<SessionEntry> entries;

    // The value of a launch option, or empty when the session has none.
    std::string Option(std::string_view key) const;

    // Reads the text format. Throws LoadError "<file>: line <n>: <what>" on bad input
    // (also past the limits of engine/core/limits.h: file size, line length).
    static InputSession Parse(std::string_view text, const std::string& file);
    // Reads and parses a recording file, reading no more than the size limit.
    static InputSession ReadFile(const std::string& path);
    std::string ToText() const;
    std::string HeaderText() const;                                   // version, seed and option lines
    static void AppendLine(const SessionEntry& entry, std::string& out);
    int frameCount() const;

    // ---- Building a session in code (scripted input) ----
    InputSession& Post(const InputEvent& e);
    InputSession& SetScreen(const Screen& s);
    InputSession& Frame(float dt = kDefaultDt);
    InputSession& Frames(int count, float dt = kDefaultDt);
    InputSession& KeyDown(std::string_view key);  // the name must be a key of keys.h
    InputSession& KeyUp(std::string_view key);
    InputSession& PressKey(std::string_view key, float dt = kDefaultDt);  // down, frame, up, frame
    InputSession& MouseMove(Vec2 position);
    InputSession& MouseDelta(Vec2 delta);  // a relative move, as a locked cursor reports it (y up)
    InputSession& MouseDown(int button = 0);
    InputSession& MouseUp(int button = 0);
    InputSession& Click(Vec2 position, float dt = kDefaultDt);  // move, down, frame, up, frame
    InputSession& TouchBegan(int finger, Vec2 position);
    InputSession& TouchMoved(int finger, Vec2 position);
    InputSession& TouchEnded(int finger, Vec2 position);
    InputSession& Tap(Vec2 position, float dt = kDefaultDt);    // finger 0: began, frame, ended, frame
    InputSession& Text(std::string_view utf8);
    InputSession& PadDown(std::string_view button);  // a gamepad button of keys.h
    InputSession& PadUp(std::string_view button);
    InputSession& PadAxis(std::string_view axis, float value);
};

// Records every event the world's Input receives and every frame it starts.
// Attaches on construction, detaches on destruction.
class InputRecorder : public InputObserver {
public:
    InputRecorder(World& world, uint64_t seed,
                  std::vector<std::pair<std::string, std::string>> options = {});
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Without a sink, the whole run; with one, only what the current frame has posted.
    const InputSession& session() const { return session_; }
    // When set, receives the text of the session as it grows, a frame at a time
    // (the header first), so a file writer keeps a crash-safe recording. Entries
    // given to the sink are not kept: a long recording holds no memory.
    std::function<void(std::string_view)> sink;

    void OnInputEvent(const InputEvent& e) override;
    void OnInputFrame(float unscaledDeltaTime) override;

private:
    World& world_;
    InputSession session_;
    std::string pending_;
    bool headerSent_ = false;
    Screen lastScreen_;
    bool screenRecorded_ = false;
};

// A recording written to a file as the run goes (--record). Opening fails with a
// LoadError naming the file; a write that fails later is logged once and stops it.
class RecordingFile {
public:
    RecordingFile(World& world, const std::string& path, uint64_t seed,
                  std::vector<std::pair<std::string, std::string>> options = {});
    // False once a write has failed (the file ends at the last whole frame written before).
    bool ok() const { return !failed_; }

private:
    std::ofstream out_;
    InputRecorder recorder_;
    bool failed_ = false;
};

// Plays a session into a world: the events before each frame, then the frame.
// The world must have been created with the session's seed.
class InputPlayer {
public:
    explicit InputPlayer(InputSession session) : session_(std::move(session)) {}
    // Posts the next frame's events, applies screen changes and runs world.Step.
    // False (and nothing done) when no frame is left.
    bool StepFrame(World& world);
    void Run(World& world) {
        while (StepFrame(world)) {
        }
    }
    bool finished() const;
    int framesPlayed() const { return framesPlayed_; }
    const InputSession& session() const { return session_; }

private:
    InputSession session_;
    size_t next_ = 0;
    int framesPlayed_ = 0;
};

}  // namespace eng
