/*
 * Hands a clip's device buffer back to the audio system when the clip is disabled.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace Platform {

void AudioClip::OnDisable() {
  // A clip that was never played holds no buffer.
  if (buffer_ == 0 || !GetWorld()) return;
  if (auto* audio = GetWorld()->Get<AudioSystem>()) audio->ReleaseClip(*this);
  buffer_ = 0;
}

}  // namespace Platform
