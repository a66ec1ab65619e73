#include "platform/resources/HotReload.h"

#include "platform/core/World.h"

namespace Platform {

void HotReload::AddHandler(std::string suffix, Handler handler) {
  handlers_.emplace_back(std::move(suffix), std::move(handler));
}

void HotReload::Poll() {
  if (!watch_) return;
  changed_.clear();
  watch_->Poll(changed_);
  for (const std::string& rel : changed_)
    for (const auto& [suffix, handler] : handlers_)
      if (rel.size() > suffix.size() && rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0) {
        handler(rel.substr(0, rel.size() - suffix.size()), world_.ResourcesRoot() + "/" + rel);
        break;
      }
}

void HotReload::RunPhase(FramePhase phase, float) {
  if (phase == FramePhase::EndOfFrame) Poll();
}

}  // namespace Platform
