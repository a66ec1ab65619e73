#include "game/city/Person.h"

#include "game/flow/MathUtils.h"
#include "platform/core/World.h"

namespace Game {

using Platform::Vector2;
using Platform::Vector3;

void Person::Describe(Platform::TypeBuilder<Person>& t) {
  t.Field("animator", &Person::animator)
      .Field("speed", &Person::speed)
      .Field("Points", &Person::Points)
      .Field("CurrentIdx", &Person::CurrentIdx);
}

int NextIndex(int currentIdx, bool isCounter, int count) {
  int i = currentIdx + (isCounter ? -1 : 1);
  if (i == -1) i = count - 1;
  return i % count;
}

bool StepAlongLoop(Platform::Transform& self, const std::vector<Platform::Ref<Platform::Transform>>& points,
                   int& currentIdx, bool isCounter, float distance) {
  const int count = static_cast<int>(points.size());
  if (count == 0 || currentIdx < 0 || currentIdx >= count) return false;
  const Platform::Transform* target = points[static_cast<size_t>(currentIdx)].Get();
  if (!target) return false;
  const Vector3 goal = target->Position();
  Vector3 pos = self.Position();
  const Vector3 v = goal - pos;
  pos = pos + v.Normalized() * distance;
  self.SetPosition(pos);
  const float yaw = MathUtils::Angle2D(Vector2{0.0f, 1.0f}, Vector2{-v.x, v.z});
  self.SetYaw(yaw);  // keeps x and z; cheap for an upright walker
  if ((goal - pos).Magnitude() <= 0.1f) currentIdx = NextIndex(currentIdx, isCounter, count);
  return true;
}

void Person::Update() {
  if (IsMoving) {
    if (!StepAlongLoop(GetTransform(), Points, CurrentIdx, IsCounter, speed * GetWorld().GetTime().DeltaTime()) &&
        !reported_) {
      // Bad data would stop the walker silently; say so once.
      reported_ = true;
      GetWorld().GetLog().Error("Person on '" + GetSceneObject().Name() + "': no way point " +
                                std::to_string(CurrentIdx) + " among " + std::to_string(Points.size()));
    }
    return;
  }
  Platform::Animator* a = animator.Get();
  if (a && !a->IsInTransition(0) && a->GetCurrentAnimatorStateInfo(0).IsName("Walk")) IsMoving = true;
}

}  // namespace Game
