/*
 * Runs pedestrians and cars around loops of way points and checks where they end up after a
 * counted number of frames, at sixty to the second. The first tests load small scenes from text;
 * the later ones build a Crowd in code and look at the shared Walkers table, whose counts of
 * walkers and loops must follow objects that start, leave, sleep or change loops. Destruction and
 * the start of new walkers take effect in a Step, so those counts are read after one. A recurring
 * check asks whether a walker lies on the edge between the point behind it and its target.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "CityFixture.h"
#include "game/city/Car.h"
#include "game/city/Person.h"
#include "game/city/WalkStep.h"
#include "game/city/Walkers.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/SceneWriter.h"
#include "support/LoadErrors.h"

using namespace Platform;
using CityTest::CityWorld;

namespace {

// Writes the points as scene objects P0, P1 and so on, in walking order: (0, 0, 0), (10, 0, 0),
// (10, 0, 10), (0, 0, 10). The result has no outer brackets, so a caller can add more objects
// behind it after a comma.
std::string Loop(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ", ";
    // Corners of a 10 x 10 square (or fewer points of it).
    const int x = (i == 1 || i == 2) ? 10 : 0, z = (i >= 2) ? 10 : 0;
    s += R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + "]}";
  }
  return s;
}

std::string Refs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + R"({"object": "P)" + std::to_string(i) + R"("})";
  return s;
}

// A position and rotation as float bits: the wide steps match the scalar one to the bit, so -0 and +0
// (which == takes as equal) must differ here.
std::array<uint32_t, 7> PoseBits(const Transform& t) {
  const Vector3& p = t.LocalPosition();
  const Quaternion& q = t.LocalRotation();
  return {std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y), std::bit_cast<uint32_t>(p.z),
          std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
          std::bit_cast<uint32_t>(q.w)};
}

// Projects p onto the line through a and b and clamps the share t to 0..1, so beyond either end
// the distance is to that end point. With a equal to b, as on a loop of one point, t is 0, which
// avoids dividing by zero, and the distance is to a.
float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  const float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).Magnitude();
}

}  // namespace

TEST(PeopleSpawner, EveryCopyStandsOnTheSegmentBehindItsDirectionOnLoopsOfOneTwoAndFourPoints) {
  for (int n : {1, 2, 4}) {
    CityWorld w;
    w.world.GetRandom().Seed(7);
    w.Build(R"({"objects": [)" + Loop(n) + R"(, {"name": "Street", "children": [{"name": "Spawner", "components": [
        {"type": "Game::PeopleSpawner", "points": [)" +
            Refs(n) + R"(],
         "personTemplate": {"template": "Templates/City/Pedestrian"}, "amount": 40}]}]}]})");
    std::vector<Game::Person*> people;
    w.world.FindObjectsOfType(people);
    ASSERT_EQ(people.size(), 40u) << n << " points";
    std::vector<Vector3> pts;
    for (int i = 0; i < n; ++i) pts.push_back(w.world.Find("P" + std::to_string(i))->GetTransform().Position());
    int counters = 0;
    for (Game::Person* p : people) {
      EXPECT_EQ(p->GetTransform().GetParent()->GetSceneObject().Name(), "Street") << "a sibling of the spawner";
      ASSERT_EQ(p->Points().size(), static_cast<size_t>(n));
      const int idx = p->CurrentIdx();
      ASSERT_GE(idx, 0);
      ASSERT_LT(idx, n);
      // The neighbour lies ahead in the walking direction: idx - 1 for counter walkers, wrapping.
      const int next = p->IsCounter() ? (idx == 0 ? n - 1 : idx - 1) : (idx + 1) % n;
      EXPECT_LT(DistanceToSegment(p->GetTransform().Position(), pts[static_cast<size_t>(idx)],
                                  pts[static_cast<size_t>(next)]),
                1e-3f);
      counters += p->IsCounter() ? 1 : 0;
    }
    EXPECT_GT(counters, 5);
    EXPECT_LT(counters, 35);
  }
}

TEST(Loops, TheIndexWrapsAtBothEnds) {
  struct Case {
    int idx;
    bool counter;
    int count;
    int expected;
  };
  // Each count is tried at its ends: from 0 a counter walker goes to count - 1, from count - 1 a
  // forward one goes to 0, and with a count of 1 both stay at 0.
  const Case cases[] = {{0, true, 4, 3},  {3, false, 4, 0}, {1, false, 4, 2}, {2, true, 4, 1},
                        {0, false, 1, 0}, {0, true, 1, 0},  {0, true, 2, 1},  {1, false, 2, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Game::NextIndex(c.idx, c.counter, c.count), c.expected)
        << c.idx << (c.counter ? " counter " : " forward ") << c.count;
}

TEST(Person, WalksTowardItsTargetFacingItAndTakesTheNextPointOnArrival) {
  CityWorld w;
  auto roots = w.Build(R"({"objects": [)" + Loop(4) + R"(, {"name": "Walker", "components": [
      {"type": "Game::Person", "speed": 2, "Points": [)" +
                       Refs(4) + R"(], "CurrentIdx": 1}]}]})");
  auto* walker = w.world.Find("Walker");
  auto* person = walker->GetComponent<Game::Person>();
  w.Step(30);  // 0.5 s at 2 units/s toward (10, 0, 0): along +x
  EXPECT_NEAR(walker->GetTransform().Position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(walker->GetTransform().EulerAngles().y, 90.0f, 1e-2f) << "facing +x";
  w.Step(270);  // 5 s reaches (10, 0, 0) and turns toward (10, 0, 10)
  EXPECT_EQ(person->CurrentIdx(), 2);
  w.Step(30);
  EXPECT_NEAR(walker->GetTransform().EulerAngles().y, 0.0f, 1.0f) << "facing +z (it turned 0.1 short of the corner)";
  // The flag changes the choice of the next point, not the target in hand: the walker still goes
  // on to point 2 and only there turns back to 1. The 630 frames are 10.5 s, 9.5 s for both ways
  // and a second toward point 0.
  person->SetIsCounter(true);
  w.Step(630);  // on to point 2 (4.5 s), back to point 1 (5 s)
  EXPECT_EQ(person->CurrentIdx(), 0) << "then on toward point 0";
}

TEST(Person, ALoopOfOnePointKeepsTheWalkerOnItFacingYawZero) {
  CityWorld w;
  w.Build(R"({"objects": [{"name": "P0", "position": [3, 0, 3]}, {"name": "Walker", "position": [3, 0, 3],
      "rotation": [0, 45, 0], "components": [{"type": "Game::Person", "Points": [{"object": "P0"}]}]}]})");
  auto* walker = w.world.Find("Walker");
  w.Step(10);
  // The walker stands on its target, so there is no direction to walk or look in: it must keep its
  // place, the 45 degrees give way to yaw zero, and the next index wraps back to 0.
  EXPECT_EQ(walker->GetTransform().Position(), (Vector3{3, 0, 3}));
  EXPECT_NEAR(walker->GetTransform().EulerAngles().y, 0.0f, 1e-3f);
  EXPECT_EQ(walker->GetComponent<Game::Person>()->CurrentIdx(), 0);
}

TEST(Person, AReleasedPedestrianWaitsForWalkWithoutATransitionBeforeItWalksAgain) {
  CityWorld w;
  w.Build(R"({"objects": [)" + Loop(2) + R"(, {"name": "Street", "children": [{"name": "Spawner", "components": [
      {"type": "Game::PeopleSpawner", "points": [)" +
          Refs(2) + R"(],
       "personTemplate": {"template": "Templates/City/Pedestrian"}, "amount": 1}]}]}]})");
  auto* person = w.world.FindObjectOfType<Game::Person>();
  auto* animator = person->GetComponent<Animator>();
  ASSERT_TRUE(animator);
  animator->Play("Down");
  for (int f = 0; f < 30; ++f) {
    person->SetIsMoving(false);  // what the pull does every frame
    w.Step();
  }
  const Vector3 at = person->GetTransform().Position();
  w.Step(60);  // released while in Down and then Lay
  // With the flag no longer cleared, the person could set it again, but neither Down nor Lay is
  // Walk, so it must stay put.
  EXPECT_FALSE(person->IsMoving());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Lay"));
  animator->Play("Up");
  int frames = 0;
  bool sawBlend = false;
  // The bound of 120 frames, about twice the expected 62, ends the loop if the person never gets
  // going, and the check on the frame count then fails.
  while (!person->IsMoving() && frames < 120) {
    w.Step();
    ++frames;
    sawBlend = sawBlend || animator->IsInTransition(0);
    if (animator->IsInTransition(0)) {
      EXPECT_FALSE(person->IsMoving()) << "not during the blend to Walk";
    }
  }
  EXPECT_TRUE(sawBlend);
  EXPECT_NEAR(frames, 62, 2) << "0.8 s of Up, 0.2 s of blend, then the next frame's check";
  // The frame that finds Walk only sets the flag; the first movement comes with the frame after,
  // so the position is compared exactly before and after one more Step.
  EXPECT_EQ(person->GetTransform().Position(), at) << "it resumes on the frame after it sees Walk";
  w.Step();
  EXPECT_NE(person->GetTransform().Position(), at);
}

/// Walkers made in code: loop k is a 10 x 10 square of points at (k * 20, 0, 0).
struct Crowd {
  CityWorld w;
  std::vector<std::vector<Ref<Transform>>> loops;
  std::vector<Game::Person*> people;

  // Points beyond the fourth fall on the fourth, since from index 3 on x is 0 and z is 10. A loop
  // of eight thus has four edges of no length, which a walker must pass without leaving the
  // square.
  explicit Crowd(int loopCount, int pointsPerLoop = 4) {
    for (int k = 0; k < loopCount; ++k) {
      loops.emplace_back();
      for (int i = 0; i < pointsPerLoop; ++i) {
        SceneObject* p = w.world.CreateObject("P");
        const float x = (i == 1 || i == 2) ? 10.0f : 0.0f, z = i >= 2 ? 10.0f : 0.0f;
        p->GetTransform().SetPosition({static_cast<float>(k) * 20.0f + x, 0.0f, z});
        loops.back().emplace_back(&p->GetTransform());
      }
    }
  }
  /// A walker on the point behind its target, so it walks along the edge of its square.
  Game::Person* Add(int loop, int idx, bool counter = false) {
    SceneObject* o = w.world.CreateObject("Walker");
    const auto& pts = loops[static_cast<size_t>(loop)];
    const int n = static_cast<int>(pts.size());
    // Behind means one index back for a forward walker and one ahead for a counter walker. Adding
    // n before the subtraction keeps the remainder from going negative: for idx 0 of 4 it gives 3.
    o->GetTransform().SetPosition(pts[static_cast<size_t>(counter ? (idx + 1) % n : (idx + n - 1) % n)]->Position());
    auto* person = o->AddComponent<Game::Person>();
    person->SetPoints(loops[static_cast<size_t>(loop)]);
    person->SetCurrentIdx(idx);
    person->SetIsCounter(counter);
    // Pointers stay here after their walkers are destroyed, so that a walker keeps its place in
    // the order it was added. Tests reckon its loop from that place and must not touch the entries
    // they destroyed.
    people.push_back(person);
    return person;
  }
  /// Still on the square of its own loop, between the point behind it and its target.
  void ExpectOnTrack(Game::Person* p, int loop) {
    const auto& pts = loops[static_cast<size_t>(loop)];
    const int n = static_cast<int>(pts.size());
    const int idx = p->CurrentIdx();
    const int behind = p->IsCounter() ? (idx + 1) % n : (idx + n - 1) % n;
    // The tolerance of 0.15 is there for the corners: a walker takes its next point a little
    // before it reaches the present one, so it starts an edge slightly off the line.
    EXPECT_LT(DistanceToSegment(p->GetTransform().Position(), pts[static_cast<size_t>(behind)]->Position(),
                                pts[static_cast<size_t>(idx)]->Position()),
              0.15f);
  }
};

TEST(Walkers, WalkersOnTheSameLoopShareItAndTheRestWalkOnWhenSomeLeave) {
  Crowd c(3);
  for (int i = 0; i < 30; ++i) c.Add(i % 3, 1 + i % 3, i % 2 == 1);
  c.w.Step();
  Game::Walkers* walkers = c.w.world.Get<Game::Walkers>();
  ASSERT_TRUE(walkers);
  EXPECT_EQ(walkers->Count(), 30u);
  EXPECT_EQ(walkers->LoopCount(), 3u);
  // Leaving in the middle of the table, by destruction and by deactivation.
  for (int i = 0; i < 30; i += 3) c.w.world.Destroy(&c.people[static_cast<size_t>(i)]->GetSceneObject());
  c.people[1]->GetSceneObject().SetActive(false);
  c.w.Step(200);
  // Of 30 walkers, ten were destroyed (0, 3, up to 27) and number 1 was deactivated, which leaves
  // 19: an inactive walker does not count.
  EXPECT_EQ(walkers->Count(), 19u);
  const Vector3 parked = c.people[1]->GetTransform().Position();
  for (int i = 0; i < 30; ++i)
    if (i % 3 != 0 && i != 1) {
      SCOPED_TRACE(i);
      c.ExpectOnTrack(c.people[static_cast<size_t>(i)], i % 3);
    }
  c.w.Step(100);
  EXPECT_EQ(c.people[1]->GetTransform().Position(), parked) << "an inactive walker stays put";
  EXPECT_TRUE(c.w.log.errors.empty());
}

TEST(Walkers, AWayPointMovedItselfOrThroughItsParentIsWalkedToWhereItIsNow) {
  Crowd c(1);
  Game::Person* p = c.Add(0, 1);  // from (0, 0, 0) toward (10, 0, 0)
  c.w.Step(30);
  // The walker is at x = 0.5 on the x axis by now. A second toward the new place takes it about
  // one unit down z, whereas a remembered position would keep z at 0.
  c.loops[0][1]->SetPosition({0.0f, 0.0f, -10.0f});
  c.w.Step(60);
  const float z = p->GetTransform().Position().z;
  EXPECT_LT(z, -0.9f) << "turned toward the point where it is now";
  // A child of a mover that then moves: the point's own transform is not touched.
  SceneObject* mover = c.w.world.CreateObject("Mover");
  c.loops[0][1]->SetParent(&mover->GetTransform());
  // This Step lies between the new parent and its move, so the move that follows is the only
  // change by which the point's new place can be noticed.
  c.w.Step();
  mover->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});  // the point to (0, 0, 10)
  c.w.Step(60);
  EXPECT_GT(p->GetTransform().Position().z, z + 0.9f);
  EXPECT_EQ(p->CurrentIdx(), 1);
}

TEST(Walkers, EveryInstructionSetWalksTheCrowdToTheScalarStepsBits) {
  for (Game::StepIsa isa : {Game::StepIsa::Sse2, Game::StepIsa::Avx, Game::StepIsa::Wasm}) {
    if (!Game::CanRun(isa)) continue;
    SCOPED_TRACE(static_cast<int>(isa));
    // Loops of one, two, three and five points at several heights, walked both ways from every index,
    // so that walkers arrive on different frames and the batch is never full in the same lanes.
    Crowd scalar(4, 5), wide(4, 5);
    for (Crowd* c : {&scalar, &wide}) {
      for (int k = 0; k < 4; ++k) {
        auto& pts = c->loops[static_cast<size_t>(k)];
        pts.resize(static_cast<size_t>(k == 3 ? 5 : k + 1));
        for (size_t i = 0; i < pts.size(); ++i) {
          Vector3 at = pts[i]->Position();
          at.y = static_cast<float>(i) * 0.75f;
          pts[i]->SetPosition(at);
        }
      }
      for (int i = 0; i < 150; ++i) {
        const int loop = i % 4, n = loop == 3 ? 5 : loop + 1;
        // Index and direction vary apart from the loop: walker 7 goes to loop 3 with n = 5, heads
        // for index 1 and walks forward.
        c->Add(loop, (i / 4) % n, i % 3 == 0);
      }
      c->w.Step();
    }
    scalar.w.world.Get<Game::Walkers>()->SetIsa(Game::StepIsa::Scalar);
    wide.w.world.Get<Game::Walkers>()->SetIsa(isa);
    // Makes sure that the wide form is the one in use, since a silent fall back to scalar would
    // compare scalar with itself.
    ASSERT_EQ(wide.w.world.Get<Game::Walkers>()->Isa(), isa);
    for (int frame = 0; frame < 3000; ++frame) {
      scalar.w.Step();
      wide.w.Step();
      if (frame % 500 != 499) continue;
      for (size_t i = 0; i < scalar.people.size(); ++i) {
        const Transform& a = scalar.people[i]->GetTransform();
        const Transform& b = wide.people[i]->GetTransform();
        ASSERT_EQ(PoseBits(a), PoseBits(b)) << i << " at " << frame;
        ASSERT_EQ(scalar.people[i]->CurrentIdx(), wide.people[i]->CurrentIdx()) << i << " at " << frame;
      }
    }
  }
}

TEST(Walkers, StateSetWhileInactiveOrWalkingIsWhatTheWalkerUses) {
  Crowd c(2);
  Game::Person* p = c.Add(0, 1);
  c.w.Step(30);
  EXPECT_NEAR(p->GetTransform().Position().x, 0.5f, 1e-3f);
  p->GetSceneObject().SetActive(false);
  p->SetCurrentIdx(3);  // turn back toward (0, 0, 10)
  EXPECT_EQ(p->CurrentIdx(), 3);
  p->GetSceneObject().SetActive(true);
  c.w.Step(60);
  EXPECT_EQ(p->CurrentIdx(), 3);
  EXPECT_GT(p->GetTransform().Position().z, 0.9f) << "walked toward point 3";
  // An index set while walking is the next step's target.
  const float x = p->GetTransform().Position().x;
  p->SetCurrentIdx(1);  // toward (10, 0, 0)
  c.w.Step(30);
  EXPECT_EQ(p->CurrentIdx(), 1);
  EXPECT_GT(p->GetTransform().Position().x, x + 0.4f) << "walked toward point 1";
  // A new loop while walking: the walker heads for the same index of the new loop.
  p->SetPoints(c.loops[1]);
  // No Step comes between: the walker must leave its old loop and join the new one within
  // SetPoints.
  EXPECT_EQ(c.w.world.Get<Game::Walkers>()->LoopCount(), 1u) << "the old loop has no walker left";
  // The new point 1 is at (30, 0, 0), about 29 units away. At one unit a second, 40 s cover that
  // and some 11 units of the new square, so the walker is on its track rather than still crossing
  // over.
  c.w.Step(60 * 40);
  c.ExpectOnTrack(p, 1);
  EXPECT_GT(p->GetTransform().Position().x, 19.9f);
  // The live state is what a save writes.
  const Json saved = SceneWriter(c.w.types).WriteFile(c.w.world, {&p->GetSceneObject()}, nullptr);
  EXPECT_NE(DumpJson(saved).find("\"CurrentIdx\": " + std::to_string(p->CurrentIdx())), std::string::npos)
      << DumpJson(saved);
}

TEST(Walkers, PedestriansThatHaveNotStartedKeepTheirStateAndComeAndGoBesideTheWalkers) {
  Crowd c(2);
  for (int i = 0; i < 6; ++i) c.Add(i % 2, 1 + i % 3);
  // Three more on inactive objects: their state is set, but they have not awoken, let alone started.
  std::vector<Game::Person*> waiting;
  for (int i = 0; i < 3; ++i) {
    Game::Person* p = c.Add(1, 2, true);
    p->GetSceneObject().SetActive(false);
    waiting.push_back(p);
  }
  c.w.Step(20);
  Game::Walkers* walkers = c.w.world.Get<Game::Walkers>();
  EXPECT_EQ(walkers->Count(), 6u);
  EXPECT_EQ(waiting[0]->CurrentIdx(), 2);
  EXPECT_TRUE(waiting[0]->IsCounter());
  // One that never woke goes, and a walker goes: the rest keep their own state.
  c.w.world.Destroy(&waiting[0]->GetSceneObject());
  c.w.world.Destroy(&c.people[2]->GetSceneObject());
  c.w.Step();
  // One less than six, not two less: waiting[0] was never in the count, so its going must not take
  // a walker from it.
  EXPECT_EQ(walkers->Count(), 5u);
  const Vector3 start = waiting[1]->GetTransform().Position();
  for (Game::Person* p : {waiting[1], waiting[2]}) {
    EXPECT_EQ(p->CurrentIdx(), 2);
    EXPECT_TRUE(p->IsCounter());
    p->GetSceneObject().SetActive(true);
  }
  c.w.Step(90);
  EXPECT_EQ(walkers->Count(), 7u);
  // Places 2 and 6 are the two destroyed; 7 and 8 are the woken ones, both on loop 1.
  for (size_t i : {0u, 1u, 3u, 4u, 5u, 7u, 8u}) {
    SCOPED_TRACE(i);
    c.ExpectOnTrack(c.people[i], i < 6 ? static_cast<int>(i % 2) : 1);
  }
  // In 90 frames a walker goes 1.5 units, well within its edge of 10, so the straight distance
  // from the start is the whole way it walked. A frame lost at the start would leave it 1/60
  // short, far outside the tolerance.
  EXPECT_NEAR((waiting[1]->GetTransform().Position() - start).Magnitude(), 90.0f / 60.0f, 1e-3f)
      << "walking from the frame of its Start, toward point 2";
  EXPECT_TRUE(c.w.log.errors.empty());
}

TEST(Walkers, AVanishedWayPointStopsOnlyItsWalkersWithOneErrorEach) {
  Crowd c(2);
  Game::Person* stuck = c.Add(0, 2);
  Game::Person* fine = c.Add(1, 1);
  c.w.world.Destroy(&c.loops[0][2]->GetSceneObject());
  c.w.Step();  // gone at the end of this frame
  const Vector3 at = stuck->GetTransform().Position();
  c.w.Step(120);
  // One error for 120 frames: the walker reports its missing point once, not on each frame.
  ASSERT_EQ(c.w.log.errors.size(), 1u);
  EXPECT_NE(c.w.log.errors[0].find("no way point 2 among 4"), std::string::npos) << c.w.log.errors[0];
  EXPECT_EQ(stuck->GetTransform().Position(), at) << "it stays where it stood";
  c.ExpectOnTrack(fine, 1);
  // Given a whole loop again, it walks.
  stuck->SetPoints(c.loops[1]);
  c.w.Step(30);
  EXPECT_NE(stuck->GetTransform().Position(), at);
  EXPECT_EQ(c.w.log.errors.size(), 1u);
}

TEST(Walkers, LevelsComingAndGoingKeepTheLoopsTidy) {
  Crowd c(80, 8);
  for (int round = 0; round < 3; ++round) {
    // A level of 80 loops; half of it goes, and new walkers take up the freed loops again.
    const size_t from = c.people.size();
    for (int k = 0; k < 80; ++k) c.Add(k, 3 + round);
    c.w.Step(10);
    for (size_t i = from; i < from + 40; ++i) c.w.world.Destroy(&c.people[i]->GetSceneObject());
    c.w.Step();
    for (int k = 0; k < 40; ++k) c.Add(k, 2);
    c.w.Step(300);
    for (size_t i = from + 40; i < c.people.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "round " << round << " walker " << i);
      // Counted from the round's start, places 40 to 79 are on loops 40 to 79 and places 80 to 119
      // on loops 0 to 39, which the remainder by 80 gives.
      c.ExpectOnTrack(c.people[i], static_cast<int>((i - from) % 80));
    }
    for (size_t i = from + 40; i < c.people.size(); ++i) c.w.world.Destroy(&c.people[i]->GetSceneObject());
    c.w.Step();
    EXPECT_EQ(c.w.world.Get<Game::Walkers>()->Count(), 0u);
    EXPECT_EQ(c.w.world.Get<Game::Walkers>()->LoopCount(), 0u);
  }
}

TEST(Walkers, PackingTheLoopsKeepsEveryWalkerOnItsOwnWhateverTheOrderTheyCameIn) {
  // Loop 0 is given up and its number taken by a longer loop, which then lies after all the others.
  Crowd c(40, 8);
  for (int k = 0; k < 40; ++k) c.Add(k, 1);
  c.w.Step();
  c.w.world.Destroy(&c.people[0]->GetSceneObject());
  c.w.Step();
  // Sixteen points, two squares of eight in a row, so this loop needs more room than the eight
  // points of the loop given up.
  std::vector<Ref<Transform>> longer = c.loops[38];
  longer.insert(longer.end(), c.loops[39].begin(), c.loops[39].end());
  c.loops.push_back(longer);
  Game::Person* onLonger = c.Add(40, 1);
  // Enough walkers leave for the table to be packed.
  for (int k = 3; k < 36; ++k) c.w.world.Destroy(&c.people[static_cast<size_t>(k)]->GetSceneObject());
  // Walkers 1, 2 and 36 to 40 are left. In 25 s each goes 25 units: two edges of its square and
  // half of the third.
  c.w.Step(60 * 25);  // far enough to leave the x axis, along which all the loops start
  for (int k : {1, 2, 36, 37}) {
    SCOPED_TRACE(k);
    c.ExpectOnTrack(c.people[static_cast<size_t>(k)], k);
  }
  c.ExpectOnTrack(onLonger, 40);
}

TEST(Templates, ThePedestrianAndCarTemplatesCarryTheirCollidersAnimatorAndWalkers) {
  CityWorld w;
  auto* ped = w.Res().Load<TemplateAsset>("Templates/City/Pedestrian")->Instantiate(nullptr);
  ASSERT_TRUE(ped);
  EXPECT_EQ(ped->Tag(), "Suckable");
  EXPECT_TRUE(ped->GetComponent<Collider>());
  EXPECT_FALSE(ped->GetComponent<Collider>()->IsTrigger());
  ASSERT_TRUE(ped->GetComponent<Animator>());
  // No Step is called after Instantiate, so Walk has to be the current state from the start.
  EXPECT_TRUE(ped->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_TRUE(ped->GetComponent<Game::Person>());
  auto* car = w.Res().Load<TemplateAsset>("Templates/City/Car")->Instantiate(nullptr);
  ASSERT_TRUE(car);
  EXPECT_EQ(car->Tag(), "Suckable");
  EXPECT_TRUE(car->GetComponent<Collider>());
  EXPECT_TRUE(car->GetComponent<Game::Car>());
  EXPECT_TRUE(w.log.errors.empty());
}

TEST(Car, DrivesItsLoopWithoutEverStopping) {
  CityWorld w;
  w.Build(R"({"objects": [)" + Loop(4) + R"(, {"name": "Car", "components": [
      {"type": "Game::Car", "speed": 10, "Points": [)" +
          Refs(4) + R"(], "CurrentIdx": 1}]}]})");
  auto* car = w.world.Find("Car");
  w.Step(60 * 4);  // one lap of 40 units
  // A frame covers 10/60, about 0.17 units, so the car must be within two frames of the corner it
  // set out from. An index of 1 shows that it has already taken that corner as reached and heads
  // off on the next lap.
  EXPECT_LT((car->GetTransform().Position() - Vector3{0, 0, 0}).Magnitude(), 0.3f);
  EXPECT_EQ(car->GetComponent<Game::Car>()->CurrentIdx, 1);
}

TEST(WayPointLoading, AnEmptyLoopIsALoadErrorNamingTheFileAndPlace) {
  // Each pair holds one component as text and the place its error has to name; the last argument
  // is the wording both share.
  TestSupport::ExpectComponentLoadErrors<CityWorld>(
      {
          {R"({"type": "Game::PeopleSpawner", "points": []})", "inline: /objects/0/components/0/points"},
          {R"({"type": "Game::Car", "Points": []})", "inline: /objects/0/components/0/Points"},
      },
      "at least one way point");
}
