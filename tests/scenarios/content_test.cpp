// Every shipped template and scene loads strictly, in a world with the whole engine and game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/loader.h"
#include "tests/support/fixture.h"

namespace {

TEST(Content, EveryShippedTemplateAndSceneLoadsWithoutError) {
    auto world = test::MakeWorld();
    std::vector<std::string> errors = eng::ValidateContent(*world);
    EXPECT_THAT(errors, ::testing::IsEmpty());
    EXPECT_FALSE(world->buildScenes().empty());
}

TEST(Content, EveryBuildSceneHasItsFile) {
    auto world = test::MakeWorld();
    for (const std::string& scene : world->buildScenes())
        EXPECT_TRUE(world->files().Read("scenes/" + scene + ".json")) << scene;
}

}  // namespace
