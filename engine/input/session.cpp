/*
 * Turns input sessions into text and back, builds them in code, records them from a running world
 * and plays them into one. Parse and AppendLine are two halves of one format, so a change to an
 * entry in one needs the same change in the other. The recorder gets events first and then the
 * frame step, so a frame entry closes the events it reads; with a sink, the text is handed on at
 * that point and the entries are cleared. Playback walks the same list with one index, posting
 * events until a frame entry makes the world step.
 */
#include "engine/input/session.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/limits.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/keys.h"

namespace eng {
namespace {

// The shortest form of a float fits the buffer with room to spare, so the error code in r is not
// looked at.
void AppendNumber(std::string& out, float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
    out.append(buf, r.ptr);
}

// A long long takes at most 20 characters, sign included. Callers cast an int to long long first:
// a plain int converts equally well to float, and the call would be ambiguous.
void AppendNumber(std::string& out, long long v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The space goes before the number, so the words ahead need no trailing one: "mouse move" with
// (100, 200) becomes "mouse move 100 200".
void AppendVec(std::string& out, Vec2 v) {
    out += ' ';
    AppendNumber(out, v.x);
    out += ' ';
    AppendNumber(out, v.y);
}

// Digits stand at the index of their value: AppendLine indexes by half a byte, and ParseEvent
// takes a character's position as its value. Capital digits are not in it, so "6A" is refused on
// reading.
const char kHex[] = "0123456789abcdef";

// Shifting by 20 divides by 1048576 and drops the remainder: a limit of 3145728 bytes would read
// as 3 MB.
std::string TooLarge() { return "a recording is at most " + std::to_string(limits::kRecordingBytes >> 20) + " MB"; }

// A word of the input for an error message, cut short when long.
std::string Quote(std::string_view w) {
    std::string q = "\"" + std::string(w.substr(0, limits::kExcerptChars)) + "\"";
    if (w.size() > limits::kExcerptChars) q += "...";
    return q;
}

// Reads one line's words; the parse fails with the line number.
class LineReader {
public:
    // Holds a view of the line and a reference to the file name, so both must outlive the reader.
    // Parse makes a new one for each line.
    LineReader(std::string_view line, const std::string& file, int number)
        : rest_(line), file_(file), number_(number) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw LoadError(file_ + ": line " + std::to_string(number_) + ": " + what);
    }
    // Skips leading spaces, then cuts at the next space or the line's end: "  key down" gives
    // "key" and leaves " down". A missing word fails here, so callers get at least one character.
    // The result points into the line.
    std::string_view Word() {
        while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
        size_t n = rest_.find(' ');
        std::string_view w = rest_.substr(0, n);
        rest_.remove_prefix(n == std::string_view::npos ? rest_.size() : n);
        if (w.empty()) Fail("the line ends too early");
        return w;
    }
    // Takes what is left as one piece, inner spaces included, for names such as "left shift".
    // Spaces at both ends are dropped, and nothing remains for a later read.
    std::string_view Rest() {
        while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
        while (!rest_.empty() && rest_.back() == ' ') rest_.remove_suffix(1);
        std::string_view r = rest_;
        rest_ = {};
        if (r.empty()) Fail("the line ends too early");
        return r;
    }
    float Float() {
        std::string_view w = Word();
        float v = 0;
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        // The number must use up the whole word, so "1.5x" fails although from_chars reads 1.5
        // from it. The isfinite test is needed because from_chars accepts "inf" and "nan".
        if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(v)) Fail("bad number " + Quote(w));
        return v;
    }
    long long Integer() {
        std::string_view w = Word();
        long long v = 0;
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) Fail("bad whole number " + Quote(w));
        return v;
    }
    // x is read in a statement of its own, ahead of y, since the two reads take words off the same
    // line.
    Vec2 Vec() {
        float x = Float();
        return {x, Float()};
    }
    // Refuses leftover words, so "mouse down 0 1" is an error instead of losing the 1. Trailing
    // spaces are allowed.
    void End() {
        while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
        if (!rest_.empty()) Fail("unexpected " + Quote(rest_));
    }

private:
    std::string_view rest_;
    const std::string& file_;
    int number_;
};

// Parse has already taken the first word as head, and r stands just after it. The branches set the
// kind and the fields that kind uses, then r.End() checks that the line is used up. Bad input
// leaves through Fail, so a returned event is complete.
InputEvent ParseEvent(std::string_view head, LineReader& r) {
    InputEvent e;
    // The name lookups give a negative number for an unknown name. It is stopped here, so it does
    // not reach an event as a code.
    auto code = [&](int c, std::string_view name, const char* what) {
        if (c < 0) r.Fail(std::string("unknown ") + what + " " + Quote(name));
        return c;
    };
    if (head == "key") {
        std::string_view dir = r.Word();
        if (dir != "down" && dir != "up") r.Fail("expected \"key down\" or \"key up\"");
        e.kind = dir == "down" ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        // A key name may hold spaces, so it takes the rest of the line. That leaves nothing for
        // End to check, and the branch returns at once.
        std::string_view name = r.Rest();
        e.code = code(KeyFromName(name), name, "key");
        return e;
    }
    if (head == "mouse") {
        std::string_view what = r.Word();
        if (what == "move") e.kind = InputEventKind::MouseMove, e.value = r.Vec();
        else if (what == "delta") e.kind = InputEventKind::MouseDelta, e.value = r.Vec();
        else if (what == "down" || what == "up") {
            e.kind = what == "down" ? InputEventKind::MouseDown : InputEventKind::MouseUp;
            long long b = r.Integer();
            // The range is tested while the number is still a long long; narrowing to int first
            // could turn a huge number into a valid button.
            if (b < 0 || b >= Input::kMouseButtons) r.Fail("bad mouse button");
            e.code = int(b);
        } else r.Fail("unknown mouse event " + Quote(what));
    } else if (head == "wheel") {
        e.kind = InputEventKind::Wheel;
        e.value = r.Vec();
    } else if (head == "touch") {
        std::string_view what = r.Word();
        // The finger id stands in the same place in all four touch forms, so it is read before the
        // form is looked at. "cancelled" has no position, and numbers after its id fail in End.
        long long id = r.Integer();
        if (id < 0 || id > INT32_MAX) r.Fail("bad finger id");
        e.code = int(id);
        if (what == "began") e.kind = InputEventKind::TouchBegan, e.value = r.Vec();
        else if (what == "moved") e.kind = InputEventKind::TouchMoved, e.value = r.Vec();
        else if (what == "ended") e.kind = InputEventKind::TouchEnded, e.value = r.Vec();
        else if (what == "cancelled") e.kind = InputEventKind::TouchCancelled;
        else r.Fail("unknown touch event " + Quote(what));
    } else if (head == "pad") {
        std::string_view what = r.Word();
        std::string_view name = r.Word();
        if (what == "down" || what == "up") {
            e.kind = what == "down" ? InputEventKind::PadDown : InputEventKind::PadUp;
            e.code = code(GamepadButtonFromName(name), name, "gamepad button");
        } else if (what == "axis") {
            e.kind = InputEventKind::PadAxis;
            e.code = code(GamepadAxisFromName(name), name, "gamepad axis");
            // An axis has one number, kept in x with y at 0; AppendLine writes back x alone.
            e.value = {r.Float(), 0};
        } else r.Fail("unknown gamepad event " + Quote(what));
    } else if (head == "text") {
        e.kind = InputEventKind::Text;
        std::string_view hex = r.Word();
        // Two digits make one byte, so an odd count is refused. The text must also stay shorter
        // than e.text, which leaves room for an ending zero byte: an array of 32 would take at
        // most 31 bytes, or 62 digits.
        if (hex.size() % 2 || hex.size() / 2 >= e.text.size()) r.Fail("bad text bytes");
        for (size_t i = 0; i < hex.size(); i += 2) {
            const char* hi = std::strchr(kHex, hex[i]);
            const char* lo = std::strchr(kHex, hex[i + 1]);
            // strchr also finds the zero that ends kHex, so a zero character would give a pointer
            // that is not null. The *hi and *lo tests turn that case away.
            if (!hi || !lo || !*hi || !*lo) r.Fail("bad text bytes");
            // For "61" the positions are 6 and 1, and 6 * 16 + 1 = 97 is the letter a.
            e.text[i / 2] = char((hi - kHex) * 16 + (lo - kHex));
            if (e.text[i / 2] == 0) r.Fail("bad text bytes (a zero byte ends the text)");
        }
    } else if (head == "release") {
        if (r.Word() != "all") r.Fail("expected \"release all\"");
        e.kind = InputEventKind::ReleaseAll;
    } else {
        r.Fail("unknown entry " + Quote(head));
    }
    r.End();
    return e;
}

}  // namespace

// ---- Text form --------------------------------------------------------------------------

void InputSession::AppendLine(const SessionEntry& entry, std::string& out) {
    // Writes one entry as one line, in the word order that Parse and ParseEvent read. It appends
    // to out and leaves earlier text alone, so callers can join many entries in one string.
    switch (entry.kind) {
        case SessionEntry::Kind::Frame:
            out += "frame ";
            AppendNumber(out, entry.dt);
            break;
        case SessionEntry::Kind::Screen:
            out += "screen ";
            AppendNumber(out, (long long)entry.screen.width);
            out += ' ';
            AppendNumber(out, (long long)entry.screen.height);
            out += ' ';
            AppendNumber(out, entry.screen.dpi);
            break;
        case SessionEntry::Kind::Event: {
            const InputEvent& e = entry.event;
            switch (e.kind) {
                case InputEventKind::KeyDown: out += "key down "; out += KeyName(e.code); break;
                case InputEventKind::KeyUp: out += "key up "; out += KeyName(e.code); break;
                case InputEventKind::MouseMove: out += "mouse move"; AppendVec(out, e.value); break;
                case InputEventKind::MouseDelta: out += "mouse delta"; AppendVec(out, e.value); break;
                case InputEventKind::MouseDown: out += "mouse down "; AppendNumber(out, (long long)e.code); break;
                case InputEventKind::MouseUp: out += "mouse up "; AppendNumber(out, (long long)e.code); break;
                case InputEventKind::Wheel: out += "wheel"; AppendVec(out, e.value); break;
                case InputEventKind::TouchBegan:
                case InputEventKind::TouchMoved:
                case InputEventKind::TouchEnded:
                    out += e.kind == InputEventKind::TouchBegan   ? "touch began "
                           : e.kind == InputEventKind::TouchMoved ? "touch moved "
                                                                  : "touch ended ";
                    AppendNumber(out, (long long)e.code);
                    AppendVec(out, e.value);
                    break;
                case InputEventKind::TouchCancelled: out += "touch cancelled "; AppendNumber(out, (long long)e.code); break;
                case InputEventKind::PadDown: out += "pad down "; out += GamepadButtonName(e.code); break;
                case InputEventKind::PadUp: out += "pad up "; out += GamepadButtonName(e.code); break;
                case InputEventKind::PadAxis:
                    out += "pad axis ";
                    out += GamepadAxisName(e.code);
                    out += ' ';
                    AppendNumber(out, e.value.x);
                    break;
                case InputEventKind::Text:
                    out += "text ";
                    // The byte must be unsigned: with a signed char, a UTF-8 byte above 127 would
                    // be negative and index outside kHex. 0xC3 gives 12 and 3, written as "c3".
                    for (unsigned char c : e.Text()) {
                        out += kHex[c >> 4];
                        out += kHex[c & 15];
                    }
                    break;
                case InputEventKind::ReleaseAll: out += "release all"; break;
            }
            break;
        }
    }
    out += '\n';
}

std::string InputSession::HeaderText() const {
    std::string out = "arpg-input " + std::to_string(kVersion) + "\nseed " + std::to_string(seed) + "\n";
    // Key and value are written without quotes and read back as single words, so neither may be
    // empty or contain a space. Order and repeated keys are kept.
    for (const auto& [key, value] : options) out.append("option ").append(key).append(" ").append(value).append("\n");
    return out;
}

// With a repeated key the first one wins. Parse refuses an option without a value, so for a parsed
// session an empty result means the key is absent.
std::string InputSession::Option(std::string_view key) const {
    for (const auto& [k, v] : options)
        if (k == key) return v;
    return {};
}

std::string InputSession::ToText() const {
    std::string out = HeaderText();
    for (const SessionEntry& e : entries) AppendLine(e, out);
    return out;
}

// Goes line by line: the first line that is not blank or a comment must be the version, and after
// it seed, option, frame, screen and event lines may come in any order. Seed and options fill the
// session's own fields, while the rest become entries in file order. The first bad line throws, so
// no half-read session is returned.
InputSession InputSession::Parse(std::string_view text, const std::string& file) {
    if (text.size() > limits::kRecordingBytes) throw LoadError(file + ": " + TooLarge());
    InputSession s;
    bool sawVersion = false;
    int number = 0;
    while (!text.empty()) {
        size_t n = text.find('\n');
        std::string_view line = text.substr(0, n);
        // The newline is dropped with its line, so text ending in a newline yields no extra empty
        // line. A last line without one is read too.
        text.remove_prefix(n == std::string_view::npos ? text.size() : n + 1);
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // what a text editor shows.
        ++number;
        // Lets files with Windows line ends through. It has to come before the control character
        // check, which would refuse the '\r'.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineReader r(line, file, number);
        if (line.size() > limits::kRecordingLineBytes)
            r.Fail("a line longer than " + std::to_string(limits::kRecordingLineBytes) + " bytes");
        size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos || line[first] == '#') continue;
        // Written recordings hold none: one inside a word would not survive writing it back.
        for (unsigned char c : line)
            if (c < 0x20 || c == 0x7f) r.Fail("a control character in the line");
        std::string_view head = r.Word();
        // Runs once. A second version line falls through to ParseEvent and fails there as an
        // unknown entry.
        if (!sawVersion) {
            if (head != "arpg-input") r.Fail("not an input session (expected \"arpg-input <version>\")");
            long long v = r.Integer();
            if (v < kOldestVersion || v > kVersion)
                r.Fail("session format " + std::to_string(v) + " is not read (versions " +
                       std::to_string(kOldestVersion) + " to " + std::to_string(kVersion) + ")");
            r.End();
            sawVersion = true;
            continue;
        }
        SessionEntry e;
        if (head == "seed") {
            std::string_view w = r.Word();
            // The seed has its own parse because Integer stops at the signed range, while a seed
            // may use all 64 bits. A minus sign is refused for an unsigned type. If the line is
            // repeated, the last one counts.
            auto res = std::from_chars(w.data(), w.data() + w.size(), s.seed);
            if (res.ec != std::errc() || res.ptr != w.data() + w.size()) r.Fail("bad seed");
            r.End();
            continue;
        }
        if (head == "option") {
            std::string key(r.Word());
            std::string value(r.Word());
            if (key.empty() || value.empty()) r.Fail("an option is \"option <key> <value>\"");
            r.End();
            s.options.emplace_back(std::move(key), std::move(value));
            continue;
        }
        if (head == "frame") {
            e.kind = SessionEntry::Kind::Frame;
            e.dt = r.Float();
            // Both ends are allowed: a step of 0 and one of exactly 10 pass, 10.5 fails.
            if (!(e.dt >= 0) || e.dt > 10) r.Fail("a frame step is 0 to 10 seconds");
            r.End();
        } else if (head == "screen") {
            e.kind = SessionEntry::Kind::Screen;
            long long w = r.Integer(), h = r.Integer();
            // The limits also make the casts to int below lossless.
            if (w <= 0 || h <= 0 || w > 100000 || h > 100000) r.Fail("bad screen size");
            e.screen.width = int(w);
            e.screen.height = int(h);
            e.screen.dpi = r.Float();
            if (!(e.screen.dpi > 0) || e.screen.dpi > 10000) r.Fail("bad screen dpi");
            r.End();
        } else {
            // e.kind is still Event, its default, so only the event itself is filled in.
            e.event = ParseEvent(head, r);
        }
        s.entries.push_back(e);
    }
    // Reached with empty text or with nothing but blank and comment lines, where no line was there
    // to fail.
    if (!sawVersion) throw LoadError(file + ": line 1: not an input session (expected \"arpg-input <version>\")");
    return s;
}

InputSession InputSession::ReadFile(const std::string& path) {
    // Binary mode hands the bytes over unchanged, so the size limit counts what is in the file and
    // Parse deals with the line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot read the recording");
    // Read in pieces, so an endless file (a device, a pipe) stops at the limit.
    std::string text;
    std::array<char, 1 << 16> piece;
    // The last read usually comes up short and fails, yet still delivers bytes, hence the gcount
    // test. A file of 100000 bytes gives 65536, then 34464, then 0, which ends the loop.
    while (in.read(piece.data(), std::streamsize(piece.size())) || in.gcount() > 0) {
        text.append(piece.data(), size_t(in.gcount()));
        if (text.size() > limits::kRecordingBytes) throw LoadError(path + ": " + TooLarge());
    }
    // The loop ends in the same way at the end of the file and on a read error; bad() tells them
    // apart, so a broken read is not parsed as a shorter recording.
    if (in.bad()) throw LoadError(path + ": cannot read the recording");
    return Parse(text, path);
}

int InputSession::frameCount() const {
    int n = 0;
    for (auto& e : entries) n += e.kind == SessionEntry::Kind::Frame;
    return n;
}

// ---- Builder ----------------------------------------------------------------------------

InputSession& InputSession::Post(const InputEvent& e) {
    SessionEntry s;
    s.event = e;
    entries.push_back(s);
    return *this;
}

InputSession& InputSession::SetScreen(const Screen& screen) {
    SessionEntry s;
    s.kind = SessionEntry::Kind::Screen;
    s.screen = screen;
    entries.push_back(s);
    return *this;
}

InputSession& InputSession::Frame(float dt) {
    SessionEntry s;
    s.kind = SessionEntry::Kind::Frame;
    s.dt = dt;
    entries.push_back(s);
    return *this;
}

// A count of zero or less adds nothing.
InputSession& InputSession::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
    return *this;
}

// The name must be one that KeyFromName knows. This is a precondition checked by assert, unlike
// names read from a file, which raise a LoadError.
InputSession& InputSession::KeyDown(std::string_view key) {
    int k = KeyFromName(key);
    assert(k >= 0 && "not a key name");
    return Post({InputEventKind::KeyDown, k});
}
InputSession& InputSession::KeyUp(std::string_view key) {
    int k = KeyFromName(key);
    assert(k >= 0 && "not a key name");
    return Post({InputEventKind::KeyUp, k});
}
InputSession& InputSession::PadDown(std::string_view button) {
    int b = GamepadButtonFromName(button);
    assert(b >= 0 && "not a gamepad button");
    return Post({InputEventKind::PadDown, b});
}
InputSession& InputSession::PadUp(std::string_view button) {
    int b = GamepadButtonFromName(button);
    assert(b >= 0 && "not a gamepad button");
    return Post({InputEventKind::PadUp, b});
}
InputSession& InputSession::PadAxis(std::string_view axis, float value) {
    int a = GamepadAxisFromName(axis);
    assert(a >= 0 && "not a gamepad axis");
    return Post({InputEventKind::PadAxis, a, {value, 0}});
}
// The frame between down and up lets the world step with the key held, and the second frame lets
// it read the release.
InputSession& InputSession::PressKey(std::string_view key, float dt) {
    return KeyDown(key).Frame(dt).KeyUp(key).Frame(dt);
}
InputSession& InputSession::MouseMove(Vec2 p) { return Post({InputEventKind::MouseMove, 0, p}); }
InputSession& InputSession::MouseDelta(Vec2 d) { return Post({InputEventKind::MouseDelta, 0, d}); }
InputSession& InputSession::MouseDown(int b) { return Post({InputEventKind::MouseDown, b}); }
InputSession& InputSession::MouseUp(int b) { return Post({InputEventKind::MouseUp, b}); }
// Uses button 0. The move is posted first, so the press is read with the pointer already at p.
InputSession& InputSession::Click(Vec2 p, float dt) { return MouseMove(p).MouseDown(0).Frame(dt).MouseUp(0).Frame(dt); }
InputSession& InputSession::TouchBegan(int f, Vec2 p) { return Post({InputEventKind::TouchBegan, f, p}); }
InputSession& InputSession::TouchMoved(int f, Vec2 p) { return Post({InputEventKind::TouchMoved, f, p}); }
InputSession& InputSession::TouchEnded(int f, Vec2 p) { return Post({InputEventKind::TouchEnded, f, p}); }
InputSession& InputSession::Tap(Vec2 p, float dt) { return TouchBegan(0, p).Frame(dt).TouchEnded(0, p).Frame(dt); }

InputSession& InputSession::Text(std::string_view utf8) {
    while (!utf8.empty()) Post(TakeTextEvent(utf8));
    return *this;
}

// ---- Recorder ---------------------------------------------------------------------------

InputRecorder::InputRecorder(World& world, uint64_t seed, std::vector<std::pair<std::string, std::string>> options)
    : world_(world) {
    session_.seed = seed;
    session_.options = std::move(options);
    // Attaches last, when the seed and options are in place. The world must outlive the recorder,
    // which keeps a reference to it.
    world_.Get<Input>().AddObserver(this);
}

InputRecorder::~InputRecorder() {
    // Looks the system up again instead of keeping a pointer, and does nothing if the world no
    // longer has an Input.
    if (Input* in = world_.FindSystem<Input>()) in->RemoveObserver(this);
}

void InputRecorder::OnInputEvent(const InputEvent& e) { session_.Post(e); }

// Closes one frame: a screen entry if the size or dpi changed, then the frame entry, after the
// events already posted. The screen comes before the frame so that playback sets it before the
// step that uses it. The first call writes the screen whatever its size, since there is no earlier
// one to compare with.
void InputRecorder::OnInputFrame(float dt) {
    const Screen& now = world_.screen;
    if (!screenRecorded_ || lastScreen_.width != now.width || lastScreen_.height != now.height ||
        lastScreen_.dpi != now.dpi) {
        session_.SetScreen(now);
        lastScreen_ = now;
        screenRecorded_ = true;
    }
    session_.Frame(dt);
    // Without a sink the entries pile up, and session() holds the whole run.
    if (!sink) return;
    pending_.clear();
    if (!headerSent_) {
        // The header goes out once, in front of the first text. If the sink is set after some
        // frames have passed, their entries are still in the list and go out with it.
        pending_ = session_.HeaderText();
        headerSent_ = true;
    }
    for (const SessionEntry& e : session_.entries) InputSession::AppendLine(e, pending_);
    session_.entries.clear();  // keeps its storage: steady recording allocates nothing
    sink(pending_);
}

RecordingFile::RecordingFile(World& world, const std::string& path, uint64_t seed,
                             std::vector<std::pair<std::string, std::string>> options)
    : out_(path, std::ios::binary | std::ios::trunc), recorder_(world, seed, std::move(options)) {
    // recorder_ is already attached when this throws. As a finished member it is destroyed on the
    // way out, which detaches it from the world.
    if (!out_) throw LoadError(path + ": cannot write the recording (" + std::strerror(errno) + ")");
    // The sink holds this, so the object must stay where it is; recorder_ cannot be copied, which
    // rules out copying or moving the whole. path is captured by value because the parameter is
    // gone once the constructor ends.
    recorder_.sink = [this, &world, path](std::string_view text) {
        if (failed_) return;
        out_.write(text.data(), std::streamsize(text.size()));
        // Flushed at each frame, so finished frames do not wait in the stream's buffer if the
        // program dies. It also brings a write error to light in the frame where it happens.
        out_.flush();
        if (out_) return;
        // From here on the sink returns at once, so the error is logged a single time and no later
        // frame is written after a gap.
        failed_ = true;
        world.log.Error("Could not write the recording " + path + "; it ends at frame " +
                        std::to_string(world.time.frameCount));
    };
}

// ---- Player -----------------------------------------------------------------------------

bool InputPlayer::finished() const {
    for (size_t i = next_; i < session_.entries.size(); ++i)
        if (session_.entries[i].kind == SessionEntry::Kind::Frame) return false;
    return true;
}

bool InputPlayer::StepFrame(World& world) {
    // Checked before anything is posted, so entries left over after the last frame stay out of the
    // world.
    if (finished()) return false;
    Input& input = world.Get<Input>();
    // The session holds events as the device layer produced them: no conversion again.
    const bool asFinger = input.mouseAsFinger();
    // With the setting on, recorded mouse events would be turned into touches when posted,
    // although the recording already holds the result of that step.
    input.SetMouseAsFinger(false);
    while (next_ < session_.entries.size()) {
        // The index moves on before the entry is used, so the next call starts after this frame.
        const SessionEntry& e = session_.entries[next_++];
        if (e.kind == SessionEntry::Kind::Event) {
            input.Post(e.event);
        } else if (e.kind == SessionEntry::Kind::Screen) {
            world.screen = e.screen;
        } else {
            // Put back before the step, so the game runs with its own setting and a change it
            // makes during the step is not overwritten afterwards.
            input.SetMouseAsFinger(asFinger);
            world.Step(e.dt);
            ++framesPlayed_;
            return true;
        }
    }
    input.SetMouseAsFinger(asFinger);
    return false;
}

}  // namespace eng
