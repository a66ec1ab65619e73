// The real game, headless and played by the bot, breaks for the simulated interstitial between levels and
// still wins them; the scene that serves ads through the simple manager plays as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(AdBreak, TheBotWinsTwoLevelsWithTheSimulatedInterstitialBetweenThem) {
  const TestSupport::GameOutput r = TestSupport::RunGame("--headless --autoplay --levels 2 --seed 3");
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty()) << r.err[0];
  // The road between the wins: the ad loads, the break asks for it, it ends normally, the next level loads.
  std::vector<std::string> road;
  for (const auto& l : r.out)
    if (StartsWith(l, "level ") || l == "Dummy Interstitial Loaded." ||
        StartsWith(l, "PD AdManager.ShowInterstitial") || StartsWith(l, "AdManager.OnEnd"))
      road.push_back(StartsWith(l, "PD AdManager.ShowInterstitial") ? "PD AdManager.ShowInterstitial" : l);
  road.erase(std::remove_if(road.begin(), road.end(),
                            [](const std::string& l) { return l.find(" won in ") != std::string::npos; }),
             road.end());
  const std::vector<std::string> expected = {"level 1 loaded",
                                             "Dummy Interstitial Loaded.",
                                             "level 1 won",
                                             "PD AdManager.ShowInterstitial",
                                             "AdManager.OnEnd : None",
                                             "level 2 loaded",
                                             "Dummy Interstitial Loaded.",
                                             "level 2 won"};
  EXPECT_EQ(road, expected);
  EXPECT_EQ(std::count_if(r.out.begin(), r.out.end(),
                          [](const std::string& l) { return l.find(" won in ") != std::string::npos; }),
            2);
}

TEST(AdBreak, TheSimpleAdsSceneIsPlayedToAWinWithoutAComplaint) {
  const TestSupport::GameOutput r =
      TestSupport::RunGame("--headless --autoplay --levels 1 --seed 4 --scene SimpleAds --log-level error");
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty()) << r.err[0];
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_TRUE(StartsWith(r.out[0], "level 1 won in ")) << r.out[0];
}

}  // namespace
