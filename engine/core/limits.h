#pragma once
// Limits on data from outside the program (content files, recordings), stated once.
// Data past a limit is refused with a LoadError that names it, so no file can exhaust
// the stack (deep nesting) or the memory (endless input) of the game.
#include <cstddef>

namespace eng::limits {

inline constexpr int kNestingDepth = 64;                 // JSON arrays and objects inside each other; chains of style bases
inline constexpr size_t kFileBytes = size_t(16) << 20;   // one content file
inline constexpr size_t kStringBytes = size_t(64) << 10; // one JSON text value or key
inline constexpr size_t kArrayLength = 100'000;          // elements of a JSON array, members of a JSON object
inline constexpr size_t kRecordingBytes = size_t(64) << 20;  // one recording (about 16 hours of play)
inline constexpr size_t kRecordingLineBytes = 4096;      // one line of a recording
inline constexpr size_t kExcerptChars = 60;              // of a bad value quoted in an error message

}  // namespace eng::limits
