// Fuzz target: a scene file. Loading must refuse bad data with a LoadError (logged)
// and never crash, hang or leak; templates it places load through the same loader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/files.h"
#include "game/register.h"

namespace {

struct Fixture {
    std::shared_ptr<eng::MemoryFileSource> files;
    std::unique_ptr<eng::World> world;

    Fixture() {
        files = std::make_shared<eng::MemoryFileSource>(std::make_shared<eng::DiskFileSource>(ARPG_CONTENT_DIR));
        files->Add("build.json", R"({"scenes": ["Fuzz"]})");
        world = std::make_unique<eng::World>(eng::WorldOptions{files, 1});
        world->log.echoLevel = eng::LogLevel::Error;  // scripts/fuzz closes standard error
        eng::InstallEngine(*world);
        game::Register(*world);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    f.files->Add("scenes/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    f.world->LoadScene(std::string_view("Fuzz"));
    return 0;
}
