/*
 * Tests the game state machine and the component that drives it. The base fixture subscribes to
 * the channels of the state machine and logs each raise with the state read at that moment, so one
 * list proves both the order of raises and that the state was written first. Tests bring the
 * controller to a starting state with Reach, perform one operation and compare the list.
 * GameManagerFixture adds a GameManager object and feeds it key and pointer input over world
 * steps.
 */
#include <functional>

#include "FlowFixture.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStateController.h"

using namespace Game;
using FlowTest::FlowFixture;

namespace {

// Records every channel of the state machine together with the state a listener reads at that moment.
class GameStateFixture : public FlowFixture {
 protected:
  void SetUp() override {
    gsc = Load<GameStateController>("Assets/GameStateController");
    // Builds a listener that logs its label and the current state, such as "load@Loading". The
    // generic parameter lets it accept whatever payload the channel carries and ignore it.
    auto on = [this](const char* name) {
      return [this, name](const auto&) { heard.push_back(std::string(name) + "@" + GameStateName(gsc->GameState())); };
    };
    subs.push_back(Load<VoidEventBroadcaster>("Assets/LoadGame")->Subscribe(on("load")));
    subs.push_back(Load<VoidEventBroadcaster>("Assets/GameLoaded")->Subscribe(on("loaded")));
    subs.push_back(Load<VoidEventBroadcaster>("Assets/GameStarted")->Subscribe(on("started")));
    // Has a lambda of its own because the success flag must appear in the log line too.
    subs.push_back(Load<BoolEventBroadcaster>("Assets/GameEnded")->Subscribe([this](const bool& ok) {
      heard.push_back(std::string("ended ") + (ok ? "true" : "false") + "@" + GameStateName(gsc->GameState()));
    }));
  }
  // From a freshly enabled controller to state, then forgets what was heard on the way.
  void Reach(GameStates state) {
    // Enabling returns the controller to Loading, so Reach works from whatever state the previous
    // case left. The later steps build on each other: Ended needs LoadGame, StartGame and EndGame
    // in that order, since each is refused from the wrong state.
    gsc->OnEnable();
    if (state != GameStates::Loading) gsc->LoadGame();
    if (state == GameStates::Started || state == GameStates::Ended) gsc->StartGame();
    if (state == GameStates::Ended) gsc->EndGame(true);
    ASSERT_EQ(gsc->GameState(), state);
    heard.clear();
  }

  GameStateController* gsc = nullptr;
  std::vector<std::string> heard;
  std::vector<Platform::Disposable> subs;
};

// Each row gives a starting state, an operation, the resulting state and the raises expected. A
// refused operation keeps the state and has an empty list. LoadGame is accepted from each state
// tried and passes through Loading, so from Ended it logs load@Loading and then loaded@Loaded.
TEST_F(GameStateFixture, TransitionsWriteTheStateBeforeRaisingAndIgnoreWhatTheStateRefuses) {
  struct Case {
    GameStates from;
    const char* op;
    GameStates to;
    std::vector<std::string> heard;
  } cases[] = {
      {GameStates::Loading, "LoadGame", GameStates::Loaded, {"load@Loading", "loaded@Loaded"}},
      {GameStates::Started, "LoadGame", GameStates::Loaded, {"load@Loading", "loaded@Loaded"}},
      {GameStates::Ended, "LoadGame", GameStates::Loaded, {"load@Loading", "loaded@Loaded"}},
      {GameStates::Loaded, "StartGame", GameStates::Started, {"started@Started"}},
      {GameStates::Loading, "StartGame", GameStates::Loading, {}},
      {GameStates::Started, "StartGame", GameStates::Started, {}},
      {GameStates::Ended, "StartGame", GameStates::Ended, {}},
      {GameStates::Started, "EndGame", GameStates::Ended, {"ended false@Ended"}},
      {GameStates::Loaded, "EndGame", GameStates::Loaded, {}},
      {GameStates::Ended, "EndGame", GameStates::Ended, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(GameStateName(c.from)) + " " + c.op);
    Reach(c.from);
    // Copied into a std::string so that == compares the text and not the pointers.
    const std::string op = c.op;
    if (op == "LoadGame") gsc->LoadGame();
    else if (op == "StartGame") gsc->StartGame();
    else gsc->EndGame(false);
    EXPECT_EQ(gsc->GameState(), c.to);
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(GameStateFixture, ListenersOfLoadGameRunToCompletionBeforeGameLoadedIsRaised) {
  // Subscribed after the listener from SetUp, so its line follows "load@Loading".
  auto nested = Load<VoidEventBroadcaster>("Assets/LoadGame")->Subscribe([this](const Platform::Unit&) {
    heard.push_back("building level");
  });
  gsc->LoadGame();
  EXPECT_EQ(heard, (std::vector<std::string>{"load@Loading", "building level", "loaded@Loaded"}));
  nested.Dispose();
}

class GameManagerFixture : public GameStateFixture {
 protected:
  void SetUp() override {
    // The listeners must be in place before the manager is built, or its opening load could go
    // unheard.
    GameStateFixture::SetUp();
    BuildOne(R"({"name": "GM", "components": [{"type": "Game::GameManager",
                  "gameStateController": {"asset": "Assets/GameStateController"}}]})");
  }
};

TEST_F(GameManagerFixture, LoadsBeforeTheFirstFrameAndStartsOnceOnSpaceAndTapTogether) {
  // Building the object alone does not load; the load comes with the first step.
  EXPECT_EQ(gsc->GameState(), GameStates::Loading);
  tw.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"load@Loading", "loaded@Loaded"}));
  // Three idle frames show that the manager waits in Loaded for input.
  tw.Step(3);
  EXPECT_EQ(gsc->GameState(), GameStates::Loaded);
  // Both inputs are queued for the same frame, yet a single "started" line may result.
  Press(Platform::Key::Space);
  Tap();
  tw.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"load@Loading", "loaded@Loaded", "started@Started"}));
  EXPECT_TRUE(tw.log.HasInfo("game state Started"));
}

TEST_F(GameManagerFixture, ATapOutsideTheLoadedStateDoesNothing) {
  // Lets the manager do its own load first, so it cannot disturb the states set up below.
  tw.Step();
  for (GameStates state : {GameStates::Loading, GameStates::Started, GameStates::Ended}) {
    SCOPED_TRACE(GameStateName(state));
    Reach(state);
    Tap();
    tw.Step();
    Press(Platform::Key::Space);
    tw.Step();
    EXPECT_EQ(gsc->GameState(), state);
    EXPECT_TRUE(heard.empty());
  }
}

}  // namespace
