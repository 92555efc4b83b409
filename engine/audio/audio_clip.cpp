/*
 * Walks the chunks of a WAV file held in memory, takes channels and sample rate from the format
 * chunk and derives the length from the data chunk, where the walk ends. The bounds checks rely on
 * ctx.Fail not returning.
 */
#include "engine/audio/audio_clip.h"

namespace eng {

namespace {
// Reads little-endian bytes without a bounds check, which is left to the caller. The uint8_t casts
// stop a signed char from spreading its sign bit.
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
}  // namespace

void ReadWav(AudioClip& clip, std::string bytes, LoadContext& ctx) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        ctx.Fail("not a RIFF/WAVE file");
    bool haveFormat = false;
    uint16_t blockAlign = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string_view id(bytes.data() + at, 4);
        // Held in 64 bits so that adding a size near 4 GiB to `body` cannot wrap and slip past the
        // check.
        uint64_t size = U32(bytes, at + 4);
        size_t body = at + 8;
        if (body + size > bytes.size()) ctx.Fail("the \"" + std::string(id) + "\" chunk is cut short");
        if (id == "fmt ") {
            if (size < 16) ctx.Fail("the format chunk is too small");
            uint16_t format = U16(bytes, body);
            if (format == 0xFFFE && size >= 26) format = U16(bytes, body + 24);  // extensible: its sub-format
            clip.channels = U16(bytes, body + 2);
            clip.frequency = int(U32(bytes, body + 4));
            blockAlign = U16(bytes, body + 12);
            uint16_t bits = U16(bytes, body + 14);
            bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = format == 3 && bits == 32;
            if (!pcm && !flt) ctx.Fail("not PCM or 32-bit float samples");
            if (clip.channels < 1 || clip.channels > 8) ctx.Fail("unsupported channel count");
            if (clip.frequency < 1000 || clip.frequency > 384000) ctx.Fail("unsupported sample rate");
            // 16-bit stereo gives 2 * 16 / 8 = 4 bytes. Passing this check also means blockAlign
            // is not zero when the data chunk divides by it.
            if (blockAlign != clip.channels * bits / 8) ctx.Fail("inconsistent block size");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) ctx.Fail("the data chunk comes before the format chunk");
            // Counts whole frames: 10 bytes in blocks of 4 make 2.
            clip.samples = int64_t(size / blockAlign);
            clip.data = std::move(bytes);
            return;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    ctx.Fail("no data chunk");
}

}  // namespace eng
