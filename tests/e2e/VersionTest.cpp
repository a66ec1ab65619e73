// A world set up as the game sets one up shows the release and build first in the F1 overlay, so a
// screenshot of a bug names its version.
#include <gtest/gtest.h>

#include "app/BuildInfo.h"
#include "app/Setup.h"
#include "platform/app/DevOverlay.h"

TEST(Version, TheOverlayOfTheGamesWorldShowsTheVersionLine) {
  Platform::World world;
  world.MakeCurrent();
  App::SetUpWorld(world, DUSTOPOLIS_RESOURCES_DIR);
  EXPECT_EQ(Platform::DevOverlay::Get(world).Caption(), App::VersionLine());
  EXPECT_EQ(App::VersionLine().rfind(std::string("dustopolis ") + App::Version() + " (build ", 0), 0u);
}
