#pragma once
#include <string>

#include "game/flow/GameStateController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReactiveValue.h"
#include "game/ui/GameSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Button;
class Text;
}  // namespace Platform

namespace Game::UI {

/// Pause and the player's settings. The HUD's pause button, Escape (the back key of a phone) and the
/// window or page going to the background pause the game: game time stops and the sound goes quiet,
/// and the panel offers Resume, Music, Sound effects, Vibration (only where the device can vibrate)
/// and New game (back to level 1). The settings are read when the scene starts and written at each
/// change; a stored text that cannot be read is reported once and replaced by the defaults.
class PauseMenu : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<PauseMenu>& t);

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  bool IsPaused() const { return paused; }
  void Pause();
  void Resume();
  /// Resumes and builds level 1 afresh, waiting for a tap.
  void NewGame();
  void ToggleMusic();
  void ToggleSoundEffects();
  void ToggleVibration();
  const GameSettings& Settings() const { return settings; }
  /// The Resume button (null when the scene has none): the bot presses it when a window lost its focus.
  Platform::SceneObject* ResumeButton() const;

 private:
  void LoadSettings();
  void SaveSettings();
  void Apply();
  void ShowLabels();
  void StartMusic();
  void Wire(const Platform::Ref<Platform::Button>& button, void (PauseMenu::*action)());

  Platform::Ref<Platform::Button> pauseButton;
  Platform::Ref<Platform::SceneObject> panel;
  Platform::Ref<Platform::Button> resumeButton;
  Platform::Ref<Platform::Button> musicButton;
  Platform::Ref<Platform::Button> soundButton;
  Platform::Ref<Platform::Button> vibrationButton;
  Platform::Ref<Platform::Button> newGameButton;
  Platform::Ref<Platform::Text> musicText;
  Platform::Ref<Platform::Text> soundText;
  Platform::Ref<Platform::Text> vibrationText;
  Platform::Ref<GameStateController> gameStateController;
  Platform::Ref<LevelManager> levelManager;
  Platform::Ref<IntValue> score;
  /// The music that Music on starts again (a level starts it when it loads; with the music off it did not).
  std::string music = "Sounds/Bgm/city_loop";

  GameSettings settings;
  bool paused = false;
  float timeScaleBefore = 1.0f;
  float masterVolumeBefore = 0.0f;
  float bgmVolumeOn = 0.0f;
  float seVolumeOn = 0.0f;
  bool soundLevelsTaken = false;
};

}  // namespace Game::UI
