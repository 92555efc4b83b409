// Steady frames of the ambient world allocate nothing: a day passing with its lamps
// switching, spinning and bobbing props, blob shadows on the ground and signs turning
// to the camera. Counted by replacing the global allocator.
#include <gtest/gtest.h>

#include "tests/support/alloc_counter.h"
#include "tests/support/fixture.h"

namespace {

class AmbientAllocTest : public test::WorldTest {};

TEST_F(AmbientAllocTest, ADayOfPropsShadowsSignsAndLampsAllocatesNothingPerFrame) {
    Spawn(
        R"({"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [80, 1, 80], "center": [0, -0.5, 0]}}]})");
    Spawn(
        R"({"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -10]}, "components": [{"type": "Camera"}]})");
    Spawn(
        R"({"name": "Day", "children": [{"name": "Sun", "components": [{"type": "Light"}]}, {"name": "Lamp", "active": false}],
        "components": [{"type": "SunController", "fields": {"sun": "obj:Day/Sun", "speed": 24,
        "toChange": "material:lantern", "nightSky": "material:sky_night", "nightAmbient": "#202030",
        "nightlights": ["obj:Day/Lamp"]}}]})");
    // A prop that spins, bobs and faces the camera, with a shadow under it.
    constexpr const char* kProp = R"(]}, "components": [
        {"type": "RotateObjectC"}, {"type": "UpDownObjectC", "fields": {"moveY": 0.5}}, {"type": "Rotate"},
        {"type": "vLookAtCamera"}],
        "children": [{"name": "Shadow", "components": [{"type": "MeshRenderer", "fields": {"mesh": "mesh:camp_disc"}},
            {"type": "SimpleBlobShadow", "fields": {"FollowBone": "obj:Prop", "GroundLayerMask": ["Default"]}}]}]})";
    for (int i = 0; i < 50; ++i) {
        std::string json = R"({"name": "Prop", "transform": {"position": [)";
        json += std::to_string(i % 10 * 4 - 20);
        json += ", 1, ";
        json += std::to_string(i / 10 * 4 - 10);
        json += kProp;
        Spawn(json);
    }
    Seconds(1.5f);  // past a whole day and back: every first-time growth is done
    const long before = test::AllocationCount();
    Seconds(1);
    EXPECT_EQ(test::AllocationCount() - before, 0);
}

}  // namespace
