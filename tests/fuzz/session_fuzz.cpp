// Fuzz target: a recording. Parsing must refuse bad input with a LoadError, and a
// recording it accepts must write back to text that reads as the same recording.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/reflect.h"
#include "engine/input/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::InputSession first;
    try {
        first = eng::InputSession::Parse(text, "fuzz");
    } catch (const eng::LoadError&) {
        return 0;
    }
    const std::string written = first.ToText();
    eng::InputSession second = eng::InputSession::Parse(written, "written");
    if (second.ToText() != written) std::abort();
    return 0;
}
