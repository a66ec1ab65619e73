#pragma once
#include <functional>

#include "platform/reactive/Disposable.h"

namespace Platform {

/// Runs actions later on the frame loop; time operators (debounce) use it.
class IScheduler {
 public:
  virtual ~IScheduler() = default;
  /// Runs action once after delaySeconds of the scheduler's clock; disposing cancels it.
  virtual Disposable Schedule(float delaySeconds, std::function<void()> action) = 0;
};

}  // namespace Platform
