#include "platform/resources/HotReload.h"

#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace Platform {

void HotReload::AddHandler(std::string suffix, Handler handler) {
  handlers_.emplace_back(std::move(suffix), std::move(handler));
}

void HotReload::Poll() {
  if (!watch_) return;
  changed_.clear();
  watch_->Poll(changed_);
  auto* resources = world_.Get<Resources>();
  for (const std::string& rel : changed_)
    for (const auto& [suffix, handler] : handlers_)
      if (rel.size() > suffix.size() && rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string path = rel.substr(0, rel.size() - suffix.size());
        // Through the gate of every load: a link moved into the folder that leads out of it is refused.
        std::string reason;
        const std::string file =
            resources ? resources->ResolveFile(path, suffix, reason) : world_.ResourcesRoot() + "/" + rel;
        if (!file.empty()) handler(path, file);
        else if (reason != "no such file")  // removed again before this frame: nothing to take
          world_.GetLog().Error(Resources::DisplayName(path, suffix) + ": " + reason + "; not reloaded");
        break;
      }
}

void HotReload::RunPhase(FramePhase phase, float) {
  if (phase == FramePhase::EndOfFrame) Poll();
}

}  // namespace Platform
