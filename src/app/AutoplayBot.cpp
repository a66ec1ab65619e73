#include "app/AutoplayBot.h"

namespace App {

namespace {
constexpr uint64_t kPeriodFrames = 60;
constexpr float kCentreX = 640.0f, kCentreY = 360.0f;
}  // namespace

void AutoplayBot::Poll(uint64_t frame, std::vector<Platform::InputEvent>& out) {
  Platform::InputEvent e;
  e.x = kCentreX;
  e.y = kCentreY;
  if (frame % kPeriodFrames == 10) {
    e.type = Platform::InputEvent::Type::PointerDown;
    out.push_back(e);
  } else if (frame % kPeriodFrames == 11) {
    e.type = Platform::InputEvent::Type::PointerUp;
    out.push_back(e);
  }
}

}  // namespace App
