// Records the scripted base camp player to a session file that `arpg --replay` plays:
// the determinism check between machines (scripts/cross-arm64) replays it on each one.
// Usage: record_camp FILE [SECONDS]   (game time to record, default 120)
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/hash.h"
#include "tests/scenarios/basecamp_player.h"
#include "tests/support/fixture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: record_camp FILE [SECONDS]\n");
        return 2;
    }
    const float seconds = argc > 2 ? std::strtof(argv[2], nullptr) : 120.0f;
    constexpr uint64_t kSeed = 1;
    std::ofstream out(argv[1]);
    if (!out) {
        std::fprintf(stderr, "record_camp: cannot write %s\n", argv[1]);
        return 2;
    }
    auto world = test::MakeWorld(kSeed);
    if (!world->LoadScene("BaseCamp")) return 2;
    eng::InputRecorder recorder(*world, kSeed, {{"scene", "BaseCamp"}, {"scheme", "stick"}});
    recorder.sink = [&out](std::string_view text) { out.write(text.data(), std::streamsize(text.size())); };
    scenario::CampPlayer player(*world);
    while (world->time.time < seconds) player.Step();
    game::StatusC* s = player.status();
    std::printf("record_camp: %.1f s, %d frames, level %d, kills %d/%d/%d, world hash %016llx\n",
                double(world->time.time), world->time.frameCount, s ? s->level : 0, player.kills[0],
                player.kills[1], player.kills[2], static_cast<unsigned long long>(eng::HashWorld(*world)));
    return out.good() ? 0 : 1;
}
