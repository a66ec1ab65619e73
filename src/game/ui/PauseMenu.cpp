/*
 * Freezes and unfreezes play, and holds the three on/off settings. Pause saves the time scale and
 * master volume before overwriting them and Resume puts them back, with the paused flag keeping
 * the two paired. A toggle flips its setting, has Apply push the settings to the sound manager,
 * haptics and labels, and then saves. Awake loads the settings before the first Apply, so stored
 * choices hold from the start. The sound manager, the storage and the widgets may be absent; the
 * steps that need them are then skipped.
 */
#include "game/ui/PauseMenu.h"

#include "platform/app/Haptics.h"
#include "platform/app/SettingsStorage.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"

namespace Game::UI {

namespace {
// As a decibel level, -80 scales the amplitude by 10^(-80/20) = 0.0001. Muting sets this level and
// does not stop the track.
constexpr float kSilenceDb = -80.0f;
const char* OnOff(bool on) { return on ? "On" : "Off"; }
}  // namespace

void PauseMenu::Describe(Platform::TypeBuilder<PauseMenu>& t) {
  t.Field("pauseButton", &PauseMenu::pauseButton)
      .Field("panel", &PauseMenu::panel)
      .Field("resumeButton", &PauseMenu::resumeButton)
      .Field("musicButton", &PauseMenu::musicButton)
      .Field("soundButton", &PauseMenu::soundButton)
      .Field("vibrationButton", &PauseMenu::vibrationButton)
      .Field("newGameButton", &PauseMenu::newGameButton)
      .Field("musicText", &PauseMenu::musicText)
      .Field("soundText", &PauseMenu::soundText)
      .Field("vibrationText", &PauseMenu::vibrationText)
      .Field("gameStateController", &PauseMenu::gameStateController)
      .Field("levelManager", &PauseMenu::levelManager)
      .Field("score", &PauseMenu::score)
      .Field("music", &PauseMenu::music)
      .Method("Pause", &PauseMenu::Pause)
      .Method("Resume", &PauseMenu::Resume)
      .Method("NewGame", &PauseMenu::NewGame);
}

Platform::SceneObject* PauseMenu::ResumeButton() const {
  return resumeButton ? &resumeButton->GetSceneObject() : nullptr;
}

void PauseMenu::Wire(const Platform::Ref<Platform::Button>& button, void (PauseMenu::*action)()) {
  if (!button) return;
  // The handler looks the component up through a Ref at each click, so a click that comes after
  // its destruction does nothing.
  Platform::Ref<PauseMenu> self(this);
  GetSceneObject().AddDisposable(button->OnClickAsObservable().Subscribe([self, action](const Platform::Unit&) {
    if (PauseMenu* m = self.Get()) (m->*action)();
  }));
}

void PauseMenu::Awake() {
  Wire(pauseButton, &PauseMenu::Pause);
  Wire(resumeButton, &PauseMenu::Resume);
  Wire(musicButton, &PauseMenu::ToggleMusic);
  Wire(soundButton, &PauseMenu::ToggleSoundEffects);
  Wire(vibrationButton, &PauseMenu::ToggleVibration);
  Wire(newGameButton, &PauseMenu::NewGame);
  // Offered only where something would buzz.
  if (vibrationButton) vibrationButton->GetSceneObject().SetActive(Platform::Haptics::Of(GetWorld()).IsAvailable());
  if (panel) panel->SetActive(false);
  LoadSettings();
  Apply();
  ShowLabels();
}

void PauseMenu::OnDestroy() {
  // The time scale and master volume live outside this component: destroyed while paused, it would
  // leave the world frozen and silent.
  if (paused) Resume();
}

void PauseMenu::Update() {
  if (GetWorld().GetInput().GetKeyDown(Platform::Key::Escape)) paused ? Resume() : Pause();
}

void PauseMenu::OnApplicationPause(bool appPaused) {
  // Coming back keeps the panel up: the player resumes when ready.
  if (appPaused) Pause();
}

void PauseMenu::Pause() {
  // A second call, such as going to the background with the panel already up, must stop here: it
  // would save time scale 0 and -80 dB as the values to restore, and Resume would leave the game
  // frozen and mute.
  if (paused) return;
  paused = true;
  Platform::Time& time = GetWorld().GetTime();
  timeScaleBefore = time.TimeScale();
  time.SetTimeScale(0.0f);
  if (auto* sound = Moxel::SoundManager::Instance()) {
    masterVolumeBefore = sound->MasterVolume();
    sound->MasterVolume(kSilenceDb);
  }
  if (panel) panel->SetActive(true);
  if (pauseButton) pauseButton->GetSceneObject().SetActive(false);
  GetWorld().GetLog().Info("paused");
}

void PauseMenu::Resume() {
  if (!paused) return;
  paused = false;
  GetWorld().GetTime().SetTimeScale(timeScaleBefore);
  if (auto* sound = Moxel::SoundManager::Instance()) sound->MasterVolume(masterVolumeBefore);
  StartMusic();
  if (panel) panel->SetActive(false);
  if (pauseButton) pauseButton->GetSceneObject().SetActive(true);
  GetWorld().GetLog().Info("resumed");
}

void PauseMenu::NewGame() {
  // Does nothing when not paused. Otherwise time and volume are restored before the level is
  // rebuilt, even if the references checked below are missing.
  Resume();
  if (!levelManager || !gameStateController) {
    GetWorld().GetLog().Error(Label() + ": levelManager and gameStateController must be set");
    return;
  }
  if (score) score->SetValue(0);
  levelManager->StartOver();
  gameStateController->LoadGame();
}

void PauseMenu::ToggleMusic() {
  settings.music = !settings.music;
  Apply();
  // While paused the start is left to Resume, which restores the master volume first and then
  // calls StartMusic.
  if (!paused) StartMusic();
  SaveSettings();
}

void PauseMenu::StartMusic() {
  // With the music off the level's start was refused; turned on again, it starts here.
  auto* sound = Moxel::SoundManager::Instance();
  if (sound && settings.music && !music.empty() && !sound->BgmPlaying()) sound->PlayBgm(music);
}

void PauseMenu::ToggleSoundEffects() {
  settings.soundEffects = !settings.soundEffects;
  Apply();
  SaveSettings();
}

void PauseMenu::ToggleVibration() {
  settings.vibration = !settings.vibration;
  Apply();
  SaveSettings();
}

void PauseMenu::Apply() {
  if (auto* sound = Moxel::SoundManager::Instance()) {
    // The normal levels are read just once, before the first mute. Read again with the music off,
    // bgmVolumeOn would become -80 and turning the music on would stay silent.
    if (!soundLevelsTaken) {
      bgmVolumeOn = sound->BgmVolume();
      seVolumeOn = sound->SeVolume();
      soundLevelsTaken = true;
    }
    sound->BgmVolume(settings.music ? bgmVolumeOn : kSilenceDb);
    sound->SeVolume(settings.soundEffects ? seVolumeOn : kSilenceDb);
  }
  Platform::Haptics::Of(GetWorld()).SetEnabled(settings.vibration);
  ShowLabels();
}

void PauseMenu::ShowLabels() {
  if (musicText) musicText->SetText(std::string("Music: ") + OnOff(settings.music));
  if (soundText) soundText->SetText(std::string("Sound effects: ") + OnOff(settings.soundEffects));
  if (vibrationText) vibrationText->SetText(std::string("Vibration: ") + OnOff(settings.vibration));
}

void PauseMenu::LoadSettings() {
  auto* storage = GetWorld().Get<Platform::SettingsStorage>();
  if (!storage) return;
  std::string text, error;
  // A failed read with an empty error is not reported. Either way the settings keep their current
  // values and nothing is written back.
  if (!storage->Read(text, error)) {
    if (!error.empty()) GetWorld().GetLog().Error(error);
    return;
  }
  // Parsing into a local keeps the settings whole: a text that fails halfway cannot leave some of
  // its values behind.
  GameSettings read;
  if (ParseGameSettings(text, read, error)) {
    settings = read;
    return;
  }
  // Reported once: the defaults written over it are read cleanly next time.
  GetWorld().GetLog().Error(storage->Name() + ": " + error + "; using the default settings");
  settings = GameSettings{};
  SaveSettings();
}

void PauseMenu::SaveSettings() {
  auto* storage = GetWorld().Get<Platform::SettingsStorage>();
  if (!storage) return;
  std::string error;
  if (!storage->Write(FormatGameSettings(settings), error)) GetWorld().GetLog().Error(error);
}

}  // namespace Game::UI
