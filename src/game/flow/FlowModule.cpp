/*
 * Fills the type registry with the flow types, giving each C++ type a string name. The template
 * families come first, one entry per payload type, from the observable root down to broadcasters,
 * reactive values and subscribers. The concrete assets and components built on those instances
 * follow, then the state machine and the level types. The world argument is not used.
 */
#include "game/flow/FlowModule.h"

#include "game/flow/DevLevelKeys.h"
#include "game/flow/EventSubscriber.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStateController.h"
#include "game/flow/LauncherScene.h"
#include "game/flow/Level.h"
#include "game/flow/LevelBundle.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReactiveValue.h"

namespace Game {

void RegisterFlow(Platform::World& /*world*/, Platform::TypeRegistry& types) {
  using Platform::SceneObject;
  using Platform::Unit;
  // Abstract bases first: concrete types name them as their base, and messages name them.
  types.Abstract<IGameObservable<bool>>("Game::IGameObservable<bool>");
  types.Abstract<IGameObservable<int>>("Game::IGameObservable<int>");
  types.Abstract<IGameObservable<float>>("Game::IGameObservable<float>");
  types.Abstract<IGameObservable<Unit>>("Game::IGameObservable<unit>");
  types.Abstract<IGameObservable<SceneObject*>>("Game::IGameObservable<SceneObject>");
  // Channels carry bool, unit or a scene object, while the reactive values further down hold bool,
  // int or float; the five observable roots above cover both sets.
  types.Abstract<GameEvent<bool>>("Game::GameEvent<bool>");
  types.Abstract<GameEvent<Unit>>("Game::GameEvent<unit>");
  types.Abstract<GameEvent<SceneObject*>>("Game::GameEvent<SceneObject>");
  // EventBroadcaster adds the public Raise, so a field of this type, such as gameEndedEvent, can
  // raise the channel, while one typed GameEvent, such as voidEvent, can only subscribe.
  types.Abstract<EventBroadcaster<bool>>("Game::EventBroadcaster<bool>");
  types.Abstract<EventBroadcaster<Unit>>("Game::EventBroadcaster<unit>");
  types.Abstract<EventBroadcaster<SceneObject*>>("Game::EventBroadcaster<SceneObject>");
  types.Abstract<IReadonlyReactiveValue<bool>>("Game::IReadonlyReactiveValue<bool>");
  types.Abstract<IReadonlyReactiveValue<int>>("Game::IReadonlyReactiveValue<int>");
  types.Abstract<IReadonlyReactiveValue<float>>("Game::IReadonlyReactiveValue<float>");
  types.Abstract<ReactiveValue<bool>>("Game::ReactiveValue<bool>");
  types.Abstract<ReactiveValue<int>>("Game::ReactiveValue<int>");
  types.Abstract<ReactiveValue<float>>("Game::ReactiveValue<float>");
  // The concrete subscribers name these instances through Base in their Describe.
  // VoidEventSubscriber needs no entry here because it derives straight from Behaviour.
  types.Abstract<EventSubscriber<bool>>("Game::EventSubscriber<bool>");
  types.Abstract<EventSubscriber<int>>("Game::EventSubscriber<int>");
  types.Abstract<EventSubscriber<SceneObject*>>("Game::EventSubscriber<SceneObject>");

  types.Asset<VoidEventBroadcaster>("Game::VoidEventBroadcaster");
  types.Asset<BoolEventBroadcaster>("Game::BoolEventBroadcaster");
  types.Asset<SceneObjectEventBroadcaster>("Game::SceneObjectEventBroadcaster");
  types.Asset<BoolValue>("Game::BoolValue");
  types.Asset<IntValue>("Game::IntValue");
  types.Asset<FloatValue>("Game::FloatValue");
  types.Component<BoolEventSubscriber>("Game::BoolEventSubscriber");
  types.Component<IntEventSubscriber>("Game::IntEventSubscriber");
  types.Component<SceneObjectEventSubscriber>("Game::SceneObjectEventSubscriber");
  types.Component<VoidEventSubscriber>("Game::VoidEventSubscriber");

  // The numbers repeat the enumerators in GameStates.h and have to change with them.
  types.Enum<GameStates>("Game::GameStates", {{"Loading", 0}, {"Loaded", 1}, {"Started", 2}, {"Ended", 3}});
  types.Asset<GameStateController>("Game::GameStateController");
  types.Component<GameManager>("Game::GameManager");

  types.Component<Level>("Game::Level");
  types.Asset<LevelBundle>("Game::LevelBundle");
  types.Component<LevelManager>("Game::LevelManager");
  // No Game:: prefix, matching the class, which is declared outside the namespace.
  types.Component<LauncherScene>("LauncherScene");
  types.Component<DevLevelKeys>("Game::DevLevelKeys");
}

}  // namespace Game
