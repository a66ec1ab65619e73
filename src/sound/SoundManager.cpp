/*
 * Turns requests to play, stop and reserve sounds into work for channels and a clip cache, which
 * Awake builds and ManualUpdate advances. Sound effects share a pool in which a request takes the
 * channel already holding that clip, an idle one, or the one expected to end first. Music
 * alternates between two channels: nextBgmChannelIndex is where the next piece goes, and 1 minus
 * it is the current one. A completed switch flips the index, and bgmReserved means the current
 * piece is paused until the other channel is free. Dispose clears clipManager, which the play and
 * update paths test before touching a channel.
 */
#include "sound/SoundManager.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/math/Exact.h"
#include "platform/serialize/TypeRegistry.h"
#include "sound/Channel.h"
#include "sound/ClipLoader.h"
#include "sound/ClipManager.h"

namespace Moxel {

namespace {

// The reference lives in the world, so it goes with it; a destroyed manager reads as null.
struct CurrentManager : Platform::System {
  Platform::Ref<SoundManager> manager;
};

}  // namespace

// Constructor and destructor are defined here because the header only declares Channel,
// ClipManager and ClipLoader, and the unique_ptr members need the complete types.
SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

SoundManager* SoundManager::Instance() {
  Platform::World* world = Platform::World::Current();
  auto* current = world ? world->Get<CurrentManager>() : nullptr;
  return current ? current->manager.Get() : nullptr;
}

// The play and stop entries bind the short wrapper forms, since default arguments are not carried
// by a pointer to a member function.
void SoundManager::Describe(Platform::TypeBuilder<SoundManager>& t) {
  t.Field("seChannelCount", &SoundManager::seChannelCount)
      .AtLeast(0)
      .Field("masterVolume", &SoundManager::masterVolume)
      .Range(-80, 0)
      .Field("bgmVolume", &SoundManager::bgmVolume)
      .Range(-80, 0)
      .Field("seVolume", &SoundManager::seVolume)
      .Range(-80, 0)
      .Field("muted", &SoundManager::muted)
      .Field("assetRootPath", &SoundManager::assetRootPath)
      .Field("silenceDb", &SoundManager::silenceDb)
      .Range(-120, 0)
      .Field("clipCacheSize", &SoundManager::clipCacheSize)
      .AtLeast(0)
      .Field("autoUpdate", &SoundManager::autoUpdate)
      .Method("PlayBgm", &SoundManager::PlayBgmNamed)
      .Method("ReserveBgm", &SoundManager::ReserveBgmNamed)
      .Method("StopBgm", &SoundManager::StopBgmDefault)
      .Method("PlaySe", &SoundManager::PlaySeNamed)
      .Method("StopSe", &SoundManager::StopSeNamed)
      .Method("StopAllLoopSe", &SoundManager::StopAllLoopSe)
      .Method("StopAllSe", &SoundManager::StopAllSe)
      .Method("StopAll", &SoundManager::StopAllDefault)
      .Method("UnloadUnused", &SoundManager::UnloadUnused);
}

// The object name is what ties a restored channel to its place, so the names passed by Awake must
// match those in existing saves or new objects are created instead.
std::unique_ptr<SoundManager::Channel> SoundManager::CreateChannel(const std::string& name) {
  // A restored save holds the channels with what they play.
  if (GetWorld().IsRestoring())
    for (Platform::Transform* child : GetTransform().Children())
      if (child->GetSceneObject().Name() == name)
        if (auto* source = child->GetSceneObject().GetComponent<Platform::AudioSource>())
          return std::make_unique<Channel>(source);
  Platform::SceneObject* obj = GetWorld().CreateObject(name, &GetTransform());
  return std::make_unique<Channel>(obj->AddComponent<Platform::AudioSource>());
}

void SoundManager::Awake() {
  bgmChannels[0] = CreateChannel("BgmChannel0");
  bgmChannels[1] = CreateChannel("BgmChannel1");
  const int count = seChannelCount > 0 ? seChannelCount : 0;
  seChannels.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) seChannels.push_back(CreateChannel("SeChannel" + std::to_string(i)));
  ClipLoader* loader = GetWorld().Get<ClipLoader>();
  if (!loader) {
    ownLoader = CreateResourcesClipLoader(GetWorld());
    loader = ownLoader.get();
  }
  clipManager = std::make_unique<ClipManager>(assetRootPath, clipCacheSize, *loader, GetWorld().GetLog());
  // The slot is shared by the whole world, so the manager awoken last replaces an earlier one.
  auto* current = GetWorld().Get<CurrentManager>();
  if (!current) current = &GetWorld().AddSystem(std::make_unique<CurrentManager>());
  current->manager = this;
}

void SoundManager::Update() {
  if (autoUpdate) ManualUpdate(GetWorld().GetTime().DeltaTime());
}

void SoundManager::OnDestroy() {
  Dispose();
  // Clears the slot only if it still points here; a manager awoken later keeps its place.
  if (auto* current = GetWorld().Get<CurrentManager>(); current && current->manager.Get() == this)
    current->manager = nullptr;
}

void SoundManager::Dispose() {
  for (auto& c : bgmChannels)
    if (c) {
      c->Dispose();
      c.reset();
    }
  for (auto& c : seChannels)
    if (c) c->Dispose();
  seChannels.clear();
  if (clipManager) {
    clipManager->Dispose();
    clipManager.reset();
  }
}

// Levels in dB add where gains would multiply. With silenceDb at -80, a master of -20, a modifier
// of -30 and a volume of -30 sum to -80 and are refused. Muting acts only here, so it blocks new
// requests and leaves running sounds alone.
bool SoundManager::Refused(float levelModifier, float volume) const {
  return muted || masterVolume + levelModifier + volume <= silenceDb;
}

void SoundManager::ManualUpdate(float deltaTime) {
  if (!clipManager) return;
  // Clips go first, so a load that completes now can start its waiting channel in this same
  // update.
  clipManager->ManualUpdate(deltaTime);
  const float seModifier = masterVolume + seVolume;
  for (auto& c : seChannels) c->ManualUpdate(deltaTime, seModifier, silenceDb);
  const float bgmModifier = masterVolume + bgmVolume;
  bgmChannels[0]->ManualUpdate(deltaTime, bgmModifier, silenceDb);
  bgmChannels[1]->ManualUpdate(deltaTime, bgmModifier, silenceDb);
  // The index was flipped when the reservation was made, so "next" is the older piece being waited
  // for. The channels have already been updated, so the released piece starts at the next
  // ManualUpdate.
  if (bgmReserved && !bgmChannels[nextBgmChannelIndex]->Busy()) {
    bgmChannels[1 - nextBgmChannelIndex]->EndPause();
    bgmReserved = false;
  }
}

void SoundManager::PlaySe(std::string_view name, float volume, bool loop, bool stopSame, float pitch, float delay) {
  if (!clipManager || Refused(seVolume, volume)) return;
  Channel* idle = nullptr;
  Channel* earliest = nullptr;
  Channel* same = nullptr;
  double earliestEnd = Channel::LatestTime;
  for (auto& c : seChannels) {
    if (!c->Busy()) {
      if (!idle) idle = c.get();
      continue;
    }
    // Only the first busy channel with this clip is stopped and reused; the search ends there.
    if (stopSame && c->HasClipNamed(name)) {
      c->StopImmediately();
      same = c.get();
      break;
    }
    // Looping sounds have LatestTime as their end and never pass this strict comparison, so they
    // are not displaced. With ends at 12.0, 9.5 and one loop, the channel ending at 9.5 is taken.
    if (c->EstimatedEndTime() < earliestEnd) {
      earliestEnd = c->EstimatedEndTime();
      earliest = c.get();
    }
  }
  Channel* chosen = same ? same : (idle ? idle : earliest);
  // Reached with nothing chosen when there are no channels or all of them are looping; the request
  // is dropped.
  if (!chosen) return;
  chosen->RequestPlay(clipManager->Load(name), volume, seVolume + masterVolume, loop, pitch, delay, 0.0f, false,
                      silenceDb, Platform::Time::WallClock());
}

void SoundManager::PlayBgm(std::string_view name, float volume, bool loop, float fadeOutDuration, float fadeInDuration,
                           float overlapDuration, bool ignoreSame) {
  if (!clipManager || Refused(bgmVolume, volume)) return;
  SwitchBgm(name, volume, loop, fadeOutDuration, fadeInDuration, overlapDuration, ignoreSame);
}

void SoundManager::ReserveBgm(std::string_view name, float volume, bool loop, float fadeInDuration, bool ignoreSame) {
  if (!clipManager || Refused(bgmVolume, volume)) return;
  SwitchBgm(name, volume, loop, 0.0f, fadeInDuration, OverlapDurationUntilEnd, ignoreSame);
}

void SoundManager::StopBgm(float fadeDuration) {
  if (!clipManager) return;
  // An empty name tells SwitchBgm to stop the current piece without starting another.
  SwitchBgm({}, 0.0f, false, fadeDuration, 0.0f, 0.0f, false);
}

void SoundManager::SwitchBgm(std::string_view name, float volume, bool loop, float fadeOutDuration,
                             float fadeInDuration, float overlapDuration, bool ignoreSame) {
  // While a reservation is pending, the current channel is the reserved one, so reserving the same
  // name again changes nothing.
  if (ignoreSame && bgmChannels[1 - nextBgmChannelIndex]->HasClipNamed(name)) return;
  if (bgmReserved) {
    Channel& waitedFor = *bgmChannels[nextBgmChannelIndex];
    if (name.empty()) {
      // A stop during a reservation ends the piece it waits for; the reserved piece follows.
      if (waitedFor.Busy() && !waitedFor.Playing()) waitedFor.StopImmediately();
      // Busy is asked again because the line above may just have stopped the channel. The return
      // leaves the index and the reservation as they are, so ManualUpdate releases the reserved
      // piece once this one ends.
      if (waitedFor.Busy()) waitedFor.Stop(fadeOutDuration, silenceDb);
      return;
    }
    // Any other switch replaces the pending reservation, which would otherwise wait paused forever.
    Channel& reserved = *bgmChannels[1 - nextBgmChannelIndex];
    reserved.StopImmediately();
    reserved.EndPause();
    bgmReserved = false;
    // Flipping back makes the piece that was waited for current again, so the rest of the switch
    // can fade it or wait for it as usual.
    nextBgmChannelIndex = 1 - nextBgmChannelIndex;
  }
  Channel& current = *bgmChannels[1 - nextBgmChannelIndex];
  if (overlapDuration == OverlapDurationUntilEnd) {
    bgmReserved = true;
    // The infinite marker must be gone before the delay is computed below, or the delay would be
    // infinite.
    overlapDuration = 0.0f;
    fadeOutDuration = 0.0f;
  } else {
    bgmReserved = false;
    // A piece switched away from before it was heard is dropped, not started late over its successor.
    if (current.Busy() && !current.Playing()) current.StopImmediately();
    if (current.Busy()) {
      current.Stop(fadeOutDuration, silenceDb);
    } else {
      // With nothing to fade out there is nothing to wait for or overlap. A negative overlap is a
      // requested gap and is kept: -1 still delays the new piece by one second.
      fadeOutDuration = 0.0f;
      if (overlapDuration > 0.0f) overlapDuration = 0.0f;
    }
  }
  if (!name.empty()) {
    // The delay is the fade-out less the overlap: 0.5 and 0.2 start the new piece after 0.3 s. An
    // overlap longer than the fade gives a negative delay, which Channel treats as none.
    bgmChannels[nextBgmChannelIndex]->RequestPlay(clipManager->Load(name), volume, bgmVolume + masterVolume, loop, 1.0f,
                                                  fadeOutDuration - overlapDuration, fadeInDuration, bgmReserved,
                                                  silenceDb, Platform::Time::WallClock());
  }
  // A plain stop flips too, so the piece fading out is then in the "next" channel and BgmName
  // reads the other one.
  nextBgmChannelIndex = 1 - nextBgmChannelIndex;
}

void SoundManager::StopSe(std::string_view name, float fadeDuration) {
  for (auto& c : seChannels)
    if (c->HasClipNamed(name)) c->Stop(fadeDuration, silenceDb);
}

// Looping reads the source's flag, which an idle channel may keep from its last sound; stopping it
// again releases no clip.
void SoundManager::StopAllLoopSe() {
  for (auto& c : seChannels)
    if (c->Looping()) c->StopImmediately();
}

void SoundManager::StopAllSe() {
  for (auto& c : seChannels) c->StopImmediately();
}

void SoundManager::StopAll(bool immediately) {
  StopBgm(immediately ? 0.0f : 0.5f);
  StopAllSe();
}

void SoundManager::UnloadUnused() {
  if (clipManager) clipManager->UnloadUnused();
}

bool SoundManager::IsClipLoading(std::string_view name) const { return clipManager && clipManager->IsLoading(name); }

bool SoundManager::IsAnyClipLoading(std::initializer_list<std::string_view> names) const {
  for (std::string_view n : names)
    if (IsClipLoading(n)) return true;
  return false;
}

bool SoundManager::IsAnyClipLoading(const std::vector<std::string>& names) const {
  for (const std::string& n : names)
    if (IsClipLoading(n)) return true;
  return false;
}

float SoundManager::ToDecibel(float value) {
  return value > 0.0f ? 20.0f * std::log10(value) : std::numeric_limits<float>::lowest();
}

// Undoes ToDecibel for positive values: 0.1 becomes -20 dB, and -20 dB becomes 0.1 again.
float SoundManager::FromDecibel(float decibel) { return Platform::Mathf::Pow(10.0f, decibel / 20.0f); }

bool SoundManager::BgmPlaying() const {
  // One null test covers both channels, since Awake and Dispose set and clear them together.
  return bgmChannels[0] && (bgmChannels[0]->Playing() || bgmChannels[1]->Playing());
}

bool SoundManager::BgmLooping() const {
  const auto& current = bgmChannels[1 - nextBgmChannelIndex];
  return current && current->Playing() && current->Looping();
}

const std::string* SoundManager::BgmName() const {
  // With a reservation pending, this is the waiting piece, not the one being heard.
  const auto& current = bgmChannels[1 - nextBgmChannelIndex];
  return current ? current->ClipName() : nullptr;
}

}  // namespace Moxel
