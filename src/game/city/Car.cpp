/*
 * Each frame hands StepAlongLoop the loop, the index, the direction and the distance to cover,
 * which is speed times frame time.
 */
#include "game/city/Car.h"

#include "game/city/Person.h"
#include "platform/core/World.h"

namespace Game {

void Car::Describe(Platform::TypeBuilder<Car>& t) {
  t.Field("speed", &Car::speed)
      .AtLeast(0)
      .Field("Points", &Car::Points)
      .Field("CurrentIdx", &Car::CurrentIdx)
      .AtLeast(0);
}

void Car::Update() {
  if (!StepAlongLoop(GetTransform(), Points, CurrentIdx, IsCounter, speed * GetWorld().GetTime().DeltaTime()) &&
      !reported) {
    // Keeps a failure that repeats each frame to one log entry.
    reported = true;
    GetWorld().GetLog().Error(Label() + ": no way point " + std::to_string(CurrentIdx) + " among " +
                              std::to_string(Points.size()));
  }
}

}  // namespace Game
