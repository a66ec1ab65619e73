#include "game/city/Person.h"

#include "game/city/Walkers.h"
#include "platform/core/World.h"

namespace Game {

void Person::Describe(Platform::TypeBuilder<Person>& t) {
  t.Field("animator", &Person::animator)
      .Property("speed", &Person::Speed, &Person::SetSpeed)
      .AtLeast(0)
      .Property("Points", &Person::Points, &Person::SetPoints)
      .Property("CurrentIdx", &Person::CurrentIdx, &Person::SetCurrentIdx)
      .AtLeast(0)
      // Saved, so that a saved running street walks on as it was: spawners draw the direction and a
      // walker moves once its animation first reached Walk.
      .Property("IsMoving", &Person::IsMoving, &Person::SetIsMoving)
      .Property("IsCounter", &Person::IsCounter, &Person::SetIsCounter);
}

Person::~Person() {
  if (walkers) walkers->RemoveRow(slot);
}

Walkers::Walker Person::State() const { return walkers ? walkers->At(slot) : Walkers::Walker{}; }

Walkers& Person::Rows() {
  if (!walkers) {
    Walkers& w = Walkers::Of(GetWorld());
    slot = w.AddRow(*this);
    walkers = &w;
  }
  return *walkers;
}

void Person::SetPoints(std::vector<Platform::Ref<Platform::Transform>> loop) {
  points = std::move(loop);
  if (walkers && walkers->IsWalking(slot)) walkers->SetLoop(slot, points);
  reported = false;
}

// Like an every-frame hook, walking begins once Start has run, and pauses while disabled.
void Person::Start() {
  started = true;
  Join();
}
void Person::OnEnable() {
  if (started) Join();
}
void Person::OnDisable() { Leave(); }

void Person::Join() {
  Rows();
  if (!walkers->IsWalking(slot)) walkers->Join(slot, points);
}

void Person::Leave() {
  if (walkers && walkers->IsWalking(slot)) walkers->Leave(slot);
}

// A pedestrian without an animator is never ready, so once stopped it is not resumed through this
// test.
bool Person::ReadyToWalk() const {
  const Platform::Animator* a = animator.Get();
  return a && !a->IsInTransition(0) && a->GetCurrentAnimatorStateInfo(0).IsName("Walk");
}

void Person::ReportNoPoint(int index, int count) {
  // Bad data would stop the walker silently; say so once.
  if (reported) return;
  reported = true;
  GetWorld().GetLog().Error(Label() + ": no way point " + std::to_string(index) + " among " + std::to_string(count));
}

// With 4 points, 3 going forward gives 4 % 4 = 0, and 0 going back gives -1, which becomes 3. The
// count must be at least 1, which StepAlongLoop checks before calling.
int NextIndex(int currentIdx, bool isCounter, int count) {
  int i = currentIdx + (isCounter ? -1 : 1);
  if (i == -1) i = count - 1;
  return i % count;
}

bool StepAlongLoop(Platform::Transform& self, const std::vector<Platform::Ref<Platform::Transform>>& points,
                   int& currentIdx, bool isCounter, float distance) {
  const int count = static_cast<int>(points.size());
  // Index 5 among 4 points, an empty loop or an unset point gives false with nothing moved, which
  // lets the caller report it.
  if (count == 0 || currentIdx < 0 || currentIdx >= count) return false;
  const Platform::Transform* target = points[static_cast<size_t>(currentIdx)].Get();
  if (!target) return false;
  // The index changes only on arrival, so the new point is aimed at from the next call on. A step
  // of 0.5 toward a point 0.55 away ends 0.05 short, which is within 0.1 and counts as arrived.
  if (StepToward(self, target->Position(), distance)) currentIdx = NextIndex(currentIdx, isCounter, count);
  return true;
}

}  // namespace Game
