/*
 * Tests the components that connect a channel or value asset to methods on scene objects. The
 * helper builds an object holding a Recorder and a subscriber aimed at it, so whatever the source
 * sends shows up as a line in the shared Recorder list. The tests then disable, deactivate or
 * destroy parts of that object and check which raises still arrive. Subscriber counts confirm that
 * nothing stays attached to the asset afterwards.
 */
#include "FlowFixture.h"
#include "game/flow/EventSubscriber.h"
#include "game/flow/ReactiveValue.h"
#include "support/LoadErrors.h"

using namespace Game;
using FlowTest::FlowFixture;
using FlowTest::Recorder;

namespace {

class SubscriberComponents : public FlowFixture {
 protected:
  // A subscriber object named name forwarding source to its own Recorder's method.
  Platform::SceneObject* Subscriber(const std::string& name, const std::string& type, const std::string& field,
                                    const std::string& source, const std::string& method) {
    // The name is used twice, for the object and for the response target, so it must be unique in
    // the world for the response to find this object's own Recorder. The field is a parameter
    // because void subscribers call their source voidEvent and the others eventSource.
    return BuildOne(R"({"name": ")" + name + R"(", "components": [{"type": "Test::Recorder"}, {"type": ")" + type +
                    R"(", ")" + field + R"(": {"asset": ")" + source + R"("}, "response": [{"target": {"object": ")" +
                    name + R"(", "component": "Test::Recorder"}, "method": ")" + method + R"("}]}]})");
  }
};

TEST_F(SubscriberComponents, AChannelSubscriberAnswersOnlyWhileEnabled) {
  auto* flag = Load<BoolEventBroadcaster>("Assets/Flag");
  auto* obj = Subscriber("B", "Game::BoolEventSubscriber", "eventSource", "Assets/Flag", "OnBool");
  auto* sub = obj->GetComponent<BoolEventSubscriber>();
  flag->Raise(true);
  sub->SetEnabled(false);
  // Raised while the component is disabled, so it is lost: a channel keeps no value to replay.
  flag->Raise(false);
  sub->SetEnabled(true);
  EXPECT_EQ(Recorder::lines, (std::vector<std::string>{"B true"}));  // no replay on re-enable
  flag->Raise(false);
  obj->SetActive(false);
  flag->Raise(true);
  EXPECT_EQ(Recorder::lines, (std::vector<std::string>{"B true", "B false"}));
  // Deactivating the whole object unsubscribes just as disabling the component does.
  EXPECT_EQ(flag->SubscriberCount(), 0u);
}

// The 7 arrives on building. The 9 is written while the component is disabled and is delivered on
// enabling, since subscribing to a value hands over what it holds. The 10 comes through as an
// ordinary change.
TEST_F(SubscriberComponents, AValueSubscriberAnswersAtOnceWithTheCurrentValueEachTimeItIsEnabled) {
  auto* seven = Load<IntValue>("Assets/Seven");
  auto* obj = Subscriber("I", "Game::IntEventSubscriber", "eventSource", "Assets/Seven", "OnInt");
  auto* sub = obj->GetComponent<IntEventSubscriber>();
  sub->SetEnabled(false);
  seven->SetValue(9);
  sub->SetEnabled(true);
  seven->SetValue(10);
  EXPECT_EQ(Recorder::lines, (std::vector<std::string>{"I 7", "I 9", "I 10"}));
}

// Unlike the payload subscribers, a void subscriber is tied to the life of its object and not to
// its enabled flag. Of the three raises, the first arrives although the component is disabled, the
// second because destruction waits for the end of the frame, and the third finds nobody.
TEST_F(SubscriberComponents, AVoidSubscriberAnswersWhileDisabledUntilItsObjectIsDestroyed) {
  auto* loadGame = Load<VoidEventBroadcaster>("Assets/LoadGame");
  auto* obj = Subscriber("V", "Game::VoidEventSubscriber", "voidEvent", "Assets/LoadGame", "OnVoid");
  obj->GetComponent<VoidEventSubscriber>()->SetEnabled(false);
  loadGame->Raise();
  tw.world.Destroy(obj);
  loadGame->Raise();  // deferred: still present this frame
  tw.Step();
  loadGame->Raise();
  EXPECT_EQ(Recorder::lines, (std::vector<std::string>{"V void", "V void"}));
  EXPECT_EQ(loadGame->SubscriberCount(), 0u);
}

TEST_F(SubscriberComponents, ASubscriberComponentRemovedOnItsOwnStopsAnswering) {
  auto* loadGame = Load<VoidEventBroadcaster>("Assets/LoadGame");
  auto* flag = Load<BoolEventBroadcaster>("Assets/Flag");
  auto* v = Subscriber("V", "Game::VoidEventSubscriber", "voidEvent", "Assets/LoadGame", "OnVoid");
  auto* b = Subscriber("B", "Game::BoolEventSubscriber", "eventSource", "Assets/Flag", "OnBool");
  // Just the subscriber components go; the objects and their Recorders stay alive, so silence here
  // proves that the subscription itself ended.
  tw.world.DestroyImmediate(v->GetComponent<VoidEventSubscriber>());
  tw.world.DestroyImmediate(b->GetComponent<BoolEventSubscriber>());
  loadGame->Raise();
  flag->Raise(true);
  EXPECT_TRUE(Recorder::lines.empty());
  // The counts are unsigned, so a sum of 0 means that both are 0.
  EXPECT_EQ(loadGame->SubscriberCount() + flag->SubscriberCount(), 0u);
}

TEST_F(SubscriberComponents, AnObjectChannelSubscriberPassesTheObject) {
  auto* created = Load<SceneObjectEventBroadcaster>("Assets/PlayerCreated");
  Subscriber("S", "Game::SceneObjectEventSubscriber", "eventSource", "Assets/PlayerCreated", "OnObject");
  // The payload is the scene object itself, and Recorder logs its name after its own.
  created->Raise(tw.world.CreateObject("Player"));
  EXPECT_EQ(Recorder::lines, (std::vector<std::string>{"S Player"}));
}

TEST_F(SubscriberComponents, WiringErrorsAreReportedWithTheirPlace) {
  // A source of another payload type is refused by the reader.
  EXPECT_EQ(TestSupport::LoadErrorOf(
                [&] { Subscriber("B", "Game::BoolEventSubscriber", "eventSource", "Assets/Seven", "OnBool"); }),
            "inline: /objects/0/components/1/eventSource/asset: 'Assets/Seven' is a Game::IntValue, expected "
            "Game::IGameObservable<bool>");
  // A subscriber without a source says so once instead of staying silent.
  BuildOne(R"({"name": "Lonely", "components": [{"type": "Game::BoolEventSubscriber"}]})");
  // Exactly one line also shows that the refused load above was not written to this log.
  ASSERT_EQ(tw.log.errors.size(), 1u);
  EXPECT_EQ(tw.log.errors[0], "Game::BoolEventSubscriber on 'Lonely': eventSource is not set; it will not answer");
}

}  // namespace
