/*
 * Tests templates, which are JSON files instantiated as object trees, along with whole scene files
 * and responses. The fixture registers an asset and a component that record what happens to them,
 * then loads files from the test resources or builds inline JSON through TestWorld. Instances are
 * checked for placement, for references that stay within the right copy and for overrides.
 * Failures reach the caller in two ways: Instantiate and LoadScene log one line and return null or
 * false, while Build throws a load error. The last tests write live objects back and expect the
 * source text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serialize/SceneReader.h"
#include "platform/serialize/SceneWriter.h"
#include "support/LoadErrors.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Keeps the arguments it was called with, in order, so a test can tell which calls of a response
// ran and what each received. Bump takes none and leaves -1 as its mark.
class Counter : public Asset {
 public:
  int initialValue = 0;
  std::vector<int> calls;
  void Bump() { calls.push_back(-1); }
  void Add(int n) { calls.push_back(n); }
  static void Describe(TypeBuilder<Counter>& t) {
    t.Field("initialValue", &Counter::initialValue).Method("Bump", &Counter::Bump).Method("Add", &Counter::Add);
  }
};

class Part : public Behaviour {
 public:
  float speed = 0;
  Ref<Part> other;
  Ref<Counter> counter;
  Response<int> onHit;
  static std::vector<std::string> awakened;
  // Records "Crate>Lid" when other is set and just "Lid" when it is not, so one list shows both
  // the order of the hooks and whether references were in place by then.
  void Awake() override {
    // Creation hooks see the fields and same-file references already set.
    awakened.push_back(GetSceneObject().Name() + (other ? ">" + other->GetSceneObject().Name() : ""));
  }
  // Lets a response call a component as well as an asset; the sum in speed shows that the call
  // arrived.
  void Add(int n) { speed += static_cast<float>(n); }
  static void Describe(TypeBuilder<Part>& t) {
    t.Field("speed", &Part::speed)
        .Field("other", &Part::other)
        .Field("counter", &Part::counter)
        .Field("onHit", &Part::onHit)
        .Method("Add", &Part::Add);
  }
};
std::vector<std::string> Part::awakened;

struct TemplateFixture : ::testing::Test {
  TestSupport::TestWorld tw{std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/serialize/resources"};
  // Refers into tw, so tw has to be declared first.
  World& world = tw.world;
  void SetUp() override {
    Part::awakened.clear();
    tw.types.Asset<Counter>("Test::Counter");
    tw.types.Component<Part>("Test::Part");
  }
  TemplateAsset* Template(const char* path) { return tw.Res().Load<TemplateAsset>(path); }
  // Compares with a tolerance, because positions under a rotated parent go through float
  // trigonometry and need not come out exact.
  static void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
};

TEST_F(TemplateFixture, InstancesGoUnderTheParentWithLocalOrWorldPlacement) {
  SceneObject* holder = world.CreateObject("Holder");
  holder->GetTransform().SetPosition({10, 0, 0});
  holder->GetTransform().SetEulerAngles({0, 90, 0});
  TemplateAsset* crate = Template("Templates/Crate");
  ASSERT_NE(crate, nullptr);

  // With false the template's placement (0, 1, 0) is taken as local to the holder. The holder
  // stands at (10, 0, 0) and is turned about y; the offset lies on that axis, so the turn does not
  // move it and the world position is (10, 1, 0).
  SceneObject* local = crate->Instantiate(&holder->GetTransform(), false);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->GetTransform().GetParent(), &holder->GetTransform());
  ExpectNear(local->GetTransform().LocalPosition(), {0, 1, 0});
  ExpectNear(local->GetTransform().Position(), {10, 1, 0});
  EXPECT_EQ(local->TemplateSource(), "Templates/Crate");

  // With true the same placement is taken as a world position, so the holder's offset and turn
  // must be cancelled out. The lid sits 0.5 above its crate and follows it to 1.5.
  SceneObject* placed = crate->Instantiate(&holder->GetTransform(), true);
  ExpectNear(placed->GetTransform().Position(), {0, 1, 0});
  ExpectNear(placed->GetTransform().Find("Lid")->Position(), {0, 1.5f, 0});

  // Hooks ran during the call, parents before children, with references already wired.
  EXPECT_EQ(Part::awakened, (std::vector<std::string>{"Crate>Lid", "Lid", "Crate>Lid", "Lid"}));
  auto* part = local->GetComponent<Part>();
  // Each copy has to point at its own Lid. Comparing pointers catches a reference that leads to
  // the Lid of another instance, which a comparison of names would miss.
  EXPECT_EQ(part->other.Get(), local->GetTransform().Find("Lid")->GetSceneObject().GetComponent<Part>());
  EXPECT_EQ(world.Roots().size(), 1u);
}

// Stack holds two instances of one template, Bottom and Top. Top's placement replaces the
// template's, and its lid follows to 2 + 0.5 = 2.5. The override gives Top's lid the speed 9,
// while Bottom's keeps 1, so an override must not leak into the template or its other instances.
TEST_F(TemplateFixture, NestedInstancesTakeTheirPlacementAndOverrides) {
  SceneObject* stack = Template("Templates/Stack")->Instantiate(nullptr);
  ASSERT_NE(stack, nullptr) << (tw.log.errors.empty() ? "" : tw.log.errors[0]);
  Transform& s = stack->GetTransform();
  Transform* bottomLid = s.Find("Bottom/Lid");
  Transform* topLid = s.Find("Top/Lid");
  ASSERT_TRUE(bottomLid && topLid);
  ExpectNear(s.Find("Top")->Position(), {2, 2, 0});
  ExpectNear(topLid->Position(), {2, 2.5f, 0});
  EXPECT_FLOAT_EQ(bottomLid->GetSceneObject().GetComponent<Part>()->speed, 1);
  EXPECT_FLOAT_EQ(topLid->GetSceneObject().GetComponent<Part>()->speed, 9);
  // The outer file's reference reaches into the instance; the inner file's references stay inside it.
  EXPECT_EQ(stack->GetComponent<Part>()->other.Get(), topLid->GetSceneObject().GetComponent<Part>());
  EXPECT_EQ(s.Find("Top")->GetSceneObject().GetComponent<Part>()->other.Get(),
            topLid->GetSceneObject().GetComponent<Part>());
  EXPECT_EQ(s.Find("Top")->GetSceneObject().TemplateSource(), "Templates/Crate");
  // Stack wakes first and already sees the Lid inside its nested instance, so the whole tree is
  // built and wired before any hook runs. The five entries are Stack and a crate with its lid,
  // twice.
  EXPECT_EQ(Part::awakened.front(), "Stack>Lid");
  EXPECT_EQ(Part::awakened.size(), 5u);
}

// When the fault lies in a nested template, the message chains both places: first where the outer
// file names the template, then the file and pointer inside the inner one. UsesTorn gets its own
// line even though Torn has failed just before it.
TEST_F(TemplateFixture, BrokenTemplatesLogOneLineAndLeaveNothingBehind) {
  struct Case {
    const char* path;
    const char* error;
  } cases[] = {
      {"Templates/UsesBad",
       "resources/Templates/UsesBad.template.json: /objects/0/children/0/template: "
       "resources/Templates/BadInner.template.json: /objects/0/components/0/speed: expected a number, got a boolean"},
      {"Templates/MissingAsset",
       "resources/Templates/MissingAsset.template.json: /objects/0/components/0/counter/asset: resource "
       "'Assets/Nope' not found"},
      {"Templates/Loop", "resources/Templates/Loop.template.json: /objects/0/children/0/template: "},
      // A template is read when first built: a torn file still loads, and fails there, once.
      {"Templates/Torn", "resources/Templates/Torn.template.json: "},
      {"Templates/UsesTorn",
       "resources/Templates/UsesTorn.template.json: /objects/0/children/0/template: "
       "resources/Templates/Torn.template.json: "},
  };
  for (const auto& c : cases) {
    tw.log.errors.clear();
    TemplateAsset* t = Template(c.path);
    ASSERT_NE(t, nullptr) << c.path;
    // Spawners call again and again: the same failure is one line, not one per spawn.
    for (int spawn = 0; spawn < 3; ++spawn) EXPECT_EQ(t->Instantiate(nullptr), nullptr);
    ASSERT_EQ(tw.log.errors.size(), 1u) << c.path;
    // rfind from position 0 can match only at the very start, so this is a prefix test; rows may
    // leave out the parser's wording.
    EXPECT_EQ(tw.log.errors[0].rfind(c.error, 0), 0u) << tw.log.errors[0];
    EXPECT_EQ(world.ObjectCount(), 0u);
    // No hook may run for a tree that fails to build, since its effects could not be undone by
    // removing the objects.
    EXPECT_TRUE(Part::awakened.empty());
  }
}

TEST_F(TemplateFixture, AMissingTemplateIsAnErrorAtItsPlace) {
  EXPECT_EQ(TestSupport::LoadErrorOf(
                [&] { tw.Build(R"({"objects": [{"name": "A", "children": [{"template": "Templates/Nope"}]}]})"); }),
            "inline: /objects/0/children/0/template: resource 'Templates/Nope' not found");
  EXPECT_EQ(world.ObjectCount(), 0u);
}

// The world is not empty when the failures begin: Good has left Keeper in it. The count of 0 after
// the first failed load therefore shows that the previous scene is gone as well. LateError fails
// in its second object, so the first must not stay behind either.
TEST_F(TemplateFixture, ScenesLoadOrFailWithOneLineNamingTheFileAndPlace) {
  ASSERT_TRUE(SceneReader::LoadScene(world, "Good"));
  EXPECT_NE(world.Find("Keeper"), nullptr);
  struct Case {
    const char* scene;
    const char* error;
  } cases[] = {
      {"Truncated", "resources/Scenes/Truncated.scene.json: line 1, column 31: "},
      {"LateError", "resources/Scenes/LateError.scene.json: /objects/1/components/0/other: no object 'Nobody'"},
      {"Absent", "resources/Scenes/Absent.scene.json: no such file"},
      {"../Escape", "resources/Scenes/../Escape.scene.json: resource path 'Scenes/../Escape' contains '..'"},
  };
  for (const auto& c : cases) {
    tw.log.errors.clear();
    EXPECT_FALSE(SceneReader::LoadScene(world, c.scene));
    ASSERT_EQ(tw.log.errors.size(), 1u) << c.scene;
    EXPECT_EQ(tw.log.errors[0].rfind(c.error, 0), 0u) << tw.log.errors[0];
    EXPECT_EQ(world.ObjectCount(), 0u) << c.scene;
  }
}

// Invoke(40) reaches the file's calls in order: Add gets the payload 40, the next Add its fixed 5,
// and Bump nothing, which gives {40, 5, -1}. The last call adds 2 to the Part, whose speed starts
// at 0. The listener added in code receives the payload.
TEST_F(TemplateFixture, ResponsesPassAFixedArgumentOrThePayload) {
  auto roots = tw.Build(R"({"objects": [{"name": "A", "components": [{"type": "Test::Part",
      "onHit": [{"target": {"asset": "Assets/Counter"}, "method": "Add"},
                {"target": {"asset": "Assets/Counter"}, "method": "Add", "argument": 5},
                {"target": {"asset": "Assets/Counter"}, "method": "Bump"},
                {"target": {"object": "A", "component": "Test::Part"}, "method": "Add", "argument": 2}]}]}]})");
  auto* part = roots[0]->GetComponent<Part>();
  // The counter is read through a second Load, so this works only because Load returns the same
  // instance that the response calls.
  auto* counter = tw.Res().Load<Counter>("Assets/Counter");
  std::vector<int> fromCode;
  part->onHit.AddListener([&](const Value& v) { fromCode.push_back(std::get<int>(v)); });
  part->onHit.Invoke(40);
  EXPECT_EQ(counter->calls, (std::vector<int>{40, 5, -1}));
  EXPECT_FLOAT_EQ(part->speed, 2);
  EXPECT_EQ(fromCode, std::vector<int>{40});
}

// Calls are checked while the scene is built and not when they are first invoked, so a wrong
// method or argument is found without the event ever firing. The number after onHit is the index
// of the call.
TEST_F(TemplateFixture, BadResponsesNameTheCall) {
  struct Case {
    const char* calls;
    const char* error;
  } cases[] = {
      {R"([{"target": {"asset": "Assets/Counter"}, "method": "Nope"}])",
       "inline: /objects/0/components/0/onHit/0/method: Test::Counter has no method 'Nope'"},
      {R"([{"target": {"asset": "Assets/Counter"}, "method": "Bump", "argument": 1}])",
       "inline: /objects/0/components/0/onHit/0/argument: 'Bump' takes no argument"},
      {R"([{"target": {"object": "A", "component": "Test::Part"}, "method": "Add", "argument": "x"}])",
       "inline: /objects/0/components/0/onHit/0/argument: expected an integer, got a string"},
      {R"([{"target": {"object": "A"}, "method": "Add", "extra": 1}])",
       "inline: /objects/0/components/0/onHit/0/extra: unknown field of a call"},
  };
  for (const auto& c : cases) {
    std::string json = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Test::Part", "onHit": )") +
                       c.calls + "}]}]}";
    SCOPED_TRACE(c.calls);
    EXPECT_EQ(TestSupport::LoadErrorOf([&] { tw.Build(json); }), c.error);
    EXPECT_EQ(world.ObjectCount(), 0u);
  }
}

}  // namespace

namespace {

// The instance must be written as its template path and what was changed, not as a copy of the
// tree: Lid appears only in the override. The override's object path starts below the instance, so
// it is "Lid" and not "Top/Lid".
TEST_F(TemplateFixture, WritesNestedInstancesBackAsReferencesByteIdentically) {
  const std::string text = R"({
  "objects": [
    {
      "name": "Yard",
      "children": [
        {
          "template": "Templates/Crate",
          "name": "Top",
          "position": [2, 2, 0],
          "overrides": [
            {
              "object": "Lid",
              "component": "Test::Part",
              "fields": {
                "speed": 9
              }
            }
          ]
        }
      ]
    }
  ]
}
)";
  Json doc = SceneReader::Parse(text, "inline");
  auto roots = SceneReader::BuildScene(world, doc, "inline");
  ASSERT_EQ(roots.size(), 1u);
  SceneWriter writer(tw.types);
  EXPECT_EQ(DumpJson(writer.WriteFile(world, roots, &doc)), text);
}

}  // namespace

namespace {

TEST_F(TemplateFixture, WritesKeysInTheFileOrderAndInstancesAsWhatDiffersFromTheirTemplate) {
  // Keys out of declaration order, and an instance that inherits its template's placement.
  const std::string text = R"({
  "objects": [
    {
      "position": [1, 0, 0],
      "name": "Yard",
      "components": [
        {
          "counter": {
            "asset": "Assets/Counter"
          },
          "speed": 2,
          "type": "Test::Part"
        }
      ],
      "children": [
        {
          "template": "Templates/Crate",
          "name": "Plain"
        }
      ]
    }
  ]
}
)";
  Json doc = SceneReader::Parse(text, "inline");
  auto roots = SceneReader::BuildScene(world, doc, "inline");
  ASSERT_EQ(roots.size(), 1u);
  SceneWriter writer(tw.types);
  EXPECT_EQ(DumpJson(writer.WriteFile(world, roots, &doc)), text);

  // Plain had no position of its own, so moving it must add that key. The three keys are then
  // template, name and position; a count above 3 would mean that inherited values had been written
  // too.
  roots[0]->GetTransform().GetChild(0)->SetLocalPosition({0, 3, 0});
  Json moved = writer.WriteFile(world, roots, &doc);
  const Json& plain = moved["objects"][0]["children"][0];
  EXPECT_EQ(plain.size(), 3u) << DumpJson(plain);
  EXPECT_EQ(DumpJson(plain["position"]), "[0, 3, 0]\n");
}

}  // namespace
