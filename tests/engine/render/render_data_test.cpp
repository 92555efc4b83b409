/*
 * Checks the data that rendering works from: built-in and loaded meshes, materials, per-scene
 * render settings, and the render system's choice of lights and renderers. Nothing is drawn here;
 * the tests look at vertices, fields and lists. Content tests add JSON files to the fixture first
 * and then ask for them by name, directly or through a template or scene that refers to them. Bad
 * data must give an error or a log line that names both the file and the place in it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

// Takes a point inside each convex shape and asks that faces and normals point away from it. With
// +X right, +Y up and +Z ahead, the cross product of a triangle's edges points toward the viewer
// who sees its corners run clockwise, so a negative dot product means the triangle is wound the
// wrong way.
TEST(PrimitiveMeshTest, ClosedPrimitivesWindClockwiseFromOutsideWithOutwardNormals) {
    struct Case {
        const char* name;
        Vec3 centre, boundsMin, boundsMax;
    };
    // The cone's base lies at y = 0, so its reference point is raised to 0.3. Measured from the
    // origin, which is in the base's own plane, the base triangles would give a dot product of 0
    // whichever way they were wound.
    const Case cases[] = {
        {"Cube", {0, 0, 0}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Sphere", {0, 0, 0}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Cylinder", {0, 0, 0}, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Capsule", {0, 0, 0}, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Cone", {0, 0.3f, 0}, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = eng::MakePrimitiveMesh(c.name);
        ASSERT_TRUE(m);
        ASSERT_GT(m->triangleCount(), 0u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m->boundsMin[i], c.boundsMin[i], 1e-3f);
            EXPECT_NEAR(m->boundsMax[i], c.boundsMax[i], 1e-3f);
        }
        // Counted over the whole mesh, so a wrongly wound shape gives one failure with a total
        // instead of one per triangle.
        int inward = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const auto &a = m->vertices[m->indices[t]], &b = m->vertices[m->indices[t + 1]],
                       &d = m->vertices[m->indices[t + 2]];
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            Vec3 mid = (a.position + b.position + d.position) / 3.0f;
            // A triangle with no area has a zero cross product and passes the first test. The
            // normal is tested at the triangle's first corner, with a small margin for rounding.
            if (glm::dot(face, mid - c.centre) < 0 || glm::dot(a.normal, a.position - c.centre) < -1e-4f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(PrimitiveMeshTest, PlaneAndQuadFaceTheirDocumentedSides) {
    auto plane = eng::MakePrimitiveMesh("Plane");
    auto quad = eng::MakePrimitiveMesh("Quad");
    ASSERT_TRUE(plane && quad);
    EXPECT_NEAR(plane->boundsMax.x - plane->boundsMin.x, 10, 1e-4f);
    // Looks at the first triangle only, which is enough for a flat mesh whose triangles all face
    // one way.
    auto faceNormal = [](const eng::Mesh& m) {
        const auto &a = m.vertices[m.indices[0]], &b = m.vertices[m.indices[1]], &c = m.vertices[m.indices[2]];
        return glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    };
    EXPECT_NEAR(faceNormal(*plane).y, 1, 1e-5f);
    // The quad faces -Z, toward a viewer who looks along +Z.
    EXPECT_NEAR(faceNormal(*quad).z, -1, 1e-5f);
    EXPECT_FALSE(eng::MakePrimitiveMesh("Teapot"));
}

class RenderAssetsTest : public test::WorldTest {};

TEST_F(RenderAssetsTest, MeshesFromContentAreFlatShadedAndBadDataNamesTheFile) {
    AddFile("models/test_wedge.json", R"({"positions": [[0,0,0],[0,1,0],[1,0,0],[0,0,1]],
        "triangles": [0,1,2, 0,3,1]})");
    auto* m = world().assets().TryGet<eng::Mesh>("test_wedge");
    ASSERT_NE(m, nullptr);
    // Two triangles over four positions give 2 * 3 = 6 vertices, since flat shading needs a
    // separate normal for each face even at a shared position. Vertex 0 starts the first triangle,
    // whose edges (0,1,0) and (1,0,0) have the cross product (0,0,-1); vertex 3 starts the second,
    // with (0,0,1) x (0,1,0) = (-1,0,0).
    ASSERT_EQ(m->vertices.size(), 6u);
    EXPECT_NEAR(m->vertices[0].normal.z, -1, 1e-5f);
    EXPECT_NEAR(m->vertices[3].normal.x, -1, 1e-5f);

    AddFile("models/test_broken.json", R"({"positions": [[0,0,0],[0,1,0]], "triangles": [0,1,7]})");
    // The broken mesh is reached through a template, so the error has to name the mesh's file and
    // not just the template that was asked for. Index 7 is entry 2 of the triangles, counted from
    // zero, and only positions 0 and 1 exist.
    AddFile("templates/test/broken_part.json",
            R"({"name": "Part", "components": [{"type": "MeshRenderer", "fields": {"mesh": "mesh:test_broken"}}]})");
    eng::LoadContext ctx(world(), "test");
    try {
        world().templates().Get("test/broken_part", ctx);
        FAIL() << "a mesh with a bad index loaded";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("models/test_broken.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("triangles/2"), std::string::npos) << e.what();
    }
}

TEST_F(RenderAssetsTest, MaterialsLoadStrictlyAndSwitchEmissionAtRunTime) {
    AddFile("materials/test_lamp.json", R"({"color": [1, 0.9, 0.5, 1], "emissionColor": [1, 0.8, 0.3, 1]})");
    auto* lamp = world().assets().TryGet<eng::Material>("test_lamp");
    ASSERT_NE(lamp, nullptr);
    // An emission colour in the data does not switch emission on; the keyword does.
    EXPECT_FALSE(lamp->emissionEnabled());
    lamp->EnableKeyword("_EMISSION");
    EXPECT_TRUE(lamp->emissionEnabled());
    EXPECT_TRUE(lamp->IsKeywordEnabled("_EMISSION"));
    lamp->DisableKeyword("_EMISSION");
    EXPECT_FALSE(lamp->emissionEnabled());
    // Both lookups return the same object, so a keyword switched at run time changes the material
    // for everything that uses it.
    EXPECT_EQ(world().assets().TryGet<eng::Material>("test_lamp"), lamp) << "one shared material per name";

    AddFile("materials/test_lit.json", R"({"keywords": ["_EMISSION"], "shader": "Unlit"})");
    auto* lit = world().assets().TryGet<eng::Material>("test_lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(lit->emissionEnabled()) << "keywords in data are enabled at load";
    EXPECT_EQ(lit->shader, eng::ShaderKind::Unlit);

    // The spelling "colour" is not a known field, and the error must name it as well as the file.
    AddFile("materials/test_bad.json", R"({"colour": [1, 0, 0, 1]})");
    AddFile("templates/test/bad_material.json",
            R"({"components": [{"type": "MeshRenderer", "fields": {"material": "material:test_bad"}}]})");
    eng::LoadContext ctx(world(), "test");
    try {
        world().templates().Get("test/bad_material", ctx);
        FAIL() << "an unknown material field loaded";
    } catch (const eng::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("materials/test_bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
    }
    EXPECT_EQ(world().assets().TryGet<eng::Texture>("no_such_texture"), nullptr);
}

class RenderSettingsTest : public test::WorldTest {};

TEST_F(RenderSettingsTest, ScenesSetTheirOwnRenderSettingsAndOthersGetTheDefaults) {
    AddFile("materials/test_sky.json", R"({"shader": "Sky", "color": [0.2, 0.4, 0.9, 1]})");
    ASSERT_TRUE(LoadSceneJson("FoggyTest", R"({"settings": {"render": {"fog": true, "fogColor": [0.1, 0.1, 0.1, 1],
        "fogDensity": 0.03, "ambientLight": [0.5, 0.5, 0.5, 1], "skybox": "material:test_sky"}}, "objects": []})"));
    eng::RenderSettings& s = eng::RenderSettingsOf(world());
    EXPECT_TRUE(s.fog);
    EXPECT_FLOAT_EQ(s.fogDensity, 0.03f);
    ASSERT_TRUE(s.skybox);
    EXPECT_EQ(s.skybox->shader, eng::ShaderKind::Sky);

    ASSERT_TRUE(LoadSceneJson("PlainTest", R"({"objects": []})"));
    // Loads the foggy scene again right before the plain one, so fog or a skybox carried over from
    // the previous scene would show up below.
    ASSERT_TRUE(world().LoadScene(std::string_view("FoggyTest")));
    ASSERT_TRUE(world().LoadScene(std::string_view("PlainTest")));
    eng::RenderSettings& plain = eng::RenderSettingsOf(world());
    EXPECT_FALSE(plain.fog);
    EXPECT_FALSE(plain.skybox);
}

TEST_F(RenderSettingsTest, AnUnknownRenderSettingIsReportedWithTheSceneFileAndPath) {
    // The load's result is not checked here; the problem is looked for in the log, where one line
    // must hold both the scene file and the path of the misspelt key.
    LoadSceneJson("BadRenderTest", R"({"settings": {"render": {"fogDensty": 0.1}}, "objects": []})");
    bool reported = false;
    for (const auto& line : world().log.lines())
        reported = reported || (line.text.find("scenes/BadRenderTest.json") != std::string::npos &&
                                line.text.find("/settings/render/fogDensty") != std::string::npos);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(eng::RenderSettingsOf(world()).fog);
}

class LightTest : public test::WorldTest {};

TEST_F(LightTest, TheMainLightIsTheBrightestShadowedDirectionalLight) {
    auto& rs = world().Get<eng::RenderSystem>();
    EXPECT_EQ(rs.MainLight(), nullptr);
    auto light = [&](eng::LightType type, float intensity, eng::LightShadows shadows) -> eng::Light& {
        auto& l = world().CreateObject("L").AddComponent<eng::Light>();
        l.type = type;
        l.intensity = intensity;
        l.shadows = shadows;
        return l;
    };
    light(eng::LightType::Point, 5, eng::LightShadows::Hard);
    EXPECT_EQ(rs.MainLight(), nullptr) << "point lights never cast the shadow map";
    auto& dim = light(eng::LightType::Directional, 0.5f, eng::LightShadows::None);
    EXPECT_EQ(rs.MainLight(), &dim);
    auto& sun = light(eng::LightType::Directional, 0.8f, eng::LightShadows::Soft);
    // The brightest directional light at 2 casts no shadow, so the shadowed one at 0.8 still wins.
    // An unshadowed light is chosen only when no shadowed one exists, as with dim above.
    light(eng::LightType::Directional, 2, eng::LightShadows::None);
    EXPECT_EQ(rs.MainLight(), &sun);
    sun.gameObject().SetActive(false);
    EXPECT_NE(rs.MainLight(), &sun);
}

TEST_F(LightTest, RenderersJoinTheDrawListOnlyWhileEnabledAndActive) {
    auto& rs = world().Get<eng::RenderSystem>();
    eng::GameObject& obj = Spawn(R"({"name": "Box", "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "mesh:Cube", "color": [1, 0, 0, 1]}}]})");
    auto* r = obj.GetComponent<eng::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->mesh);
    EXPECT_EQ(rs.renderers().size(), 1u);
    r->SetEnabled(false);
    EXPECT_EQ(rs.renderers().size(), 0u);
    r->SetEnabled(true);
    obj.SetActive(false);
    EXPECT_EQ(rs.renderers().size(), 0u);
    // Active again before the destroy, so the final count of 0 comes from the destroy and not from
    // the object being inactive.
    obj.SetActive(true);
    world().Destroy(obj);
    Frames(1);
    EXPECT_EQ(rs.renderers().size(), 0u);
}

}  // namespace
