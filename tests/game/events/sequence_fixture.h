#pragma once
// Event sequences written as small JSON objects: one EventActivator and its steps.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/events/event_activator.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace test {

class SequenceFixture : public WorldTest {
protected:
    // A sequence object at `at` with the activator's fields and one step per entry
    // (each the fields of an EventSetting, as JSON members); a trigger volume of
    // radius `volume` when it is above 0.
    game::EventActivator& Sequence(const std::string& activator, const std::vector<std::string>& steps,
                                   eng::Vec3 at = {0, 0, 0}, float volume = 0) {
        std::string json = R"({"name": "Sequence )" + std::to_string(++count_) + R"(", "components": [)";
        if (volume > 0)
            json += R"({"type": "SphereCollider", "fields": {"isTrigger": true, "radius": )" + std::to_string(volume) +
                    "}},";
        json += R"({"type": "EventActivator", "fields": {)" + activator + "}}";
        for (const std::string& s : steps) json += R"(, {"type": "EventSetting", "fields": {)" + s + "}}";
        json += "]}";
        eng::GameObject& o = Spawn(json);
        o.transform().SetPosition(at);
        return *o.GetComponent<game::EventActivator>();
    }
    eng::GameObject& Hero(eng::Vec3 at = {0, 0, 0}) { return SpawnHero(world(), HeroKind::Stick, at); }

private:
    int count_ = 0;
};

}  // namespace test
