/*
 * Tests loading scenes from JSON text and writing them back. Small asset and component types
 * describe their fields and methods to a TypeRegistry; SceneReader::Parse turns text into Json,
 * BuildScene turns that into live objects in a World, and World::Frame runs their hooks.
 * SceneWriter goes the other way, and the round-trip tests give it the parsed Json too, then
 * compare its output with the source text. Error tests check the message, which carries a file
 * label and a pointer to the bad value. A type must be registered under its name before a scene
 * that names it is built.
 */
#include <gtest/gtest.h>

#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/SceneReader.h"
#include "platform/serialize/SceneWriter.h"
#include "platform/serialize/Serialization.h"
#include "support/LoadErrors.h"

using namespace Platform;

namespace {

// Shared asset that shows when loading calls OnEnable. The copy into value is right only if the
// fields were read first: the scene test finds 7 before any call is made, and a hook run too early
// would leave 0.
class Counter : public Asset {
 public:
  int initialValue = 0;
  int value = 0;
  void OnEnable() override { value = initialValue; }
  void Bump() { ++value; }
  void Add(int n) { value += n; }
  // JSON knows only the names given here. value is left out, so it is working state that no file
  // sets; Bump and Add are listed so that a response can call them by name.
  static void Describe(TypeBuilder<Counter>& t) {
    t.Field("initialValue", &Counter::initialValue).Method("Bump", &Counter::Bump).Method("Add", &Counter::Add);
  }
};

class Probe : public Behaviour {
 public:
  float speed = 1.0f;
  Ref<Counter> counter;
  Ref<Transform> target;
  Response<int> response;
  std::vector<std::string>* log = nullptr;
  // Static because entries must outlive the component that wrote them: OnDestroy is checked once
  // the object is gone. The list also lasts from test to test, so SetUp empties it.
  static std::vector<std::string> events;
  void Awake() override { events.push_back("Awake " + GetSceneObject().Name()); }
  void OnEnable() override { events.push_back("OnEnable " + GetSceneObject().Name()); }
  void Start() override { events.push_back("Start " + GetSceneObject().Name()); }
  void Update() override { events.push_back("Update " + GetSceneObject().Name()); }
  void OnDestroy() override { events.push_back("OnDestroy " + GetSceneObject().Name()); }
  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("speed", &Probe::speed)
        .Field("counter", &Probe::counter)
        .Field("target", &Probe::target)
        .Field("response", &Probe::response);
  }
};
std::vector<std::string> Probe::events;

struct SceneFixture : ::testing::Test {
  World world;
  TypeRegistry* types = nullptr;
  void SetUp() override {
    Probe::events.clear();
    // Serialization is installed first because it supplies the registry. Registration then has to
    // be done before a test body builds a scene, or the type name is reported as unknown.
    types = &InstallSerialization(world, std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/resources");
    types->Asset<Counter>("Test::Counter");
    types->Component<Probe>("Test::Probe");
  }
};

// Follows one scene from text to running hooks. A refers to its own child by the path A/B although
// B stands later in the text, so the reference can be resolved only once B exists.
TEST_F(SceneFixture, LoadsASceneWiresReferencesAndRunsHooksInOrder) {
  Json doc = SceneReader::Parse(R"({"objects": [
    {"name": "A", "components": [{"type": "Test::Probe", "speed": 2.5, "counter": {"asset": "Assets/Counter"},
       "target": {"object": "A/B"},
       "response": [{"target": {"asset": "Assets/Counter"}, "method": "Add"},
                    {"target": {"asset": "Assets/Counter"}, "method": "Add", "argument": 100}]}],
     "children": [{"name": "B", "position": [1, 2, 3]}]}
  ]})",
                                "test");
  auto roots = SceneReader::BuildScene(world, doc, "test");
  ASSERT_EQ(roots.size(), 1u);
  auto* p = roots[0]->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  ASSERT_TRUE(p->counter);
  EXPECT_EQ(p->counter->value, 7);
  ASSERT_TRUE(p->target);
  EXPECT_EQ(p->target->Position(), (Vector3{1, 2, 3}));
  // The first call has no argument and receives the payload 5; the second has a fixed one and gets
  // 100 whatever is sent. Both reach the same asset: 7 + 5 + 100 = 112.
  p->response.Invoke(5);
  EXPECT_EQ(p->counter->value, 7 + 5 + 100);
  world.Frame(0.02f);
  world.Frame(0.02f);
  std::vector<std::string> expected = {"Awake A", "OnEnable A", "Start A", "Update A", "Update A"};
  EXPECT_EQ(Probe::events, expected);
  Ref<Counter> counter = p->counter;  // the asset outlives the destroyed component
  // Destruction is deferred: right after the call the object still counts as alive, and OnDestroy
  // has been recorded by the time the next frame returns. roots[0] is not used after that frame.
  world.Destroy(roots[0]);
  EXPECT_TRUE(roots[0]->IsAlive());
  world.Frame(0.02f);
  EXPECT_EQ(Probe::events.back(), "OnDestroy A");
  ASSERT_TRUE(counter);
  EXPECT_FALSE(counter->value == 0);
}

// Each row breaks one thing and expects the label, a pointer to the bad value and the reason.
// Places in arrays count from 0, so /objects/0/components/0 is the first component of the first
// object.
TEST_F(SceneFixture, ReportsTheFileAndPointerOfBadData) {
  LogCapture capture(world.GetLog());
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Test::Probe", "speed": "fast"}]}]})",
       "test: /objects/0/components/0/speed: expected a number, got a string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test::Nope"}]}]})",
       "test: /objects/0/components/0/type: unknown type 'Test::Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test::Probe", "sped": 1}]}]})",
       "test: /objects/0/components/0/sped: unknown field of Test::Probe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test::Probe", "target": {"object": "Z"}}]}]})",
       "test: /objects/0/components/0/target: no object 'Z' in this file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test::Probe", "counter": {"asset": "../etc/passwd"}}]}]})",
       "test: /objects/0/components/0/counter/asset: resource path '../etc/passwd' contains '..'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test::Probe", "counter": {"asset": "Assets/Missing"}}]}]})",
       "test: /objects/0/components/0/counter/asset: resource 'Assets/Missing' not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Parse stays outside the checked call: these texts are valid JSON, and their faults show only
    // when BuildScene matches them against types, objects and resources.
    Json doc = SceneReader::Parse(c.json, "test");
    EXPECT_EQ(TestSupport::LoadErrorOf([&] { SceneReader::BuildScene(world, doc, "test"); }), c.expected);
    // A failed build must not leave A behind. The rows share one world, so a leftover would also
    // upset the rows after it.
    EXPECT_EQ(world.ObjectCount(), 0u);
  }
  EXPECT_THROW(SceneReader::Parse(R"({"objects": [)", "test"), LoadError);
}

enum class Mode { Walk, Run };
class Settings : public Behaviour {
 public:
  Mode mode = Mode::Walk;
  int level = 1;
  uint32_t seed = 0;
  static void Describe(TypeBuilder<Settings>& t) {
    t.Field("mode", &Settings::mode).Field("level", &Settings::level).Field("seed", &Settings::seed);
  }
};

TEST_F(SceneFixture, ValuesTheFieldsCannotHoldAndRepeatedKeysAreErrorsAtTheirPlace) {
  types->Enum<Mode>("Test::Mode", {{"Walk", 0}, {"Run", 1}});
  types->Component<Settings>("Test::Settings");
  // Wraps the part under test in a scene with one object. fields goes into the component after its
  // type; extra goes right after the object's name and must bring its own leading comma.
  auto scene = [](const std::string& fields, const std::string& extra = "") {
    return R"({"objects": [{"name": "A")" + extra + R"(, "components": [{"type": "Test::Settings", )" + fields +
           "}]}]}";
  };
  struct Case {
    std::string json;
    std::string expected;
  };
  // Several integers are ones that a plain cast would disguise: 18446744073709551615 is 2^64 - 1
  // and would turn into -1 as an int, and a seed of -1 would turn into 4294967295. They must fail
  // with the number as the file has it. Columns count from 1: in the first position row, 1e39
  // starts at character 44.
  std::vector<Case> cases = {
      {scene(R"("level": 2, "level": 3)"),
       "test: /objects/0/components/0/level: the key 'level' appears twice in one object"},
      {R"({"objects": [{"name": "A", "name": "B"}]})",
       "test: /objects/0/name: the key 'name' appears twice in one object"},
      {scene(R"("level": 18446744073709551615)"),
       "test: /objects/0/components/0/level: the integer 18446744073709551615 is outside -2147483648..2147483647"},
      {scene(R"("level": 9223372036854775808)"),
       "test: /objects/0/components/0/level: the integer 9223372036854775808 is outside -2147483648..2147483647"},
      {scene(R"("seed": -1)"), "test: /objects/0/components/0/seed: the integer -1 is outside 0..4294967295"},
      {scene(R"("seed": 18446744073709551615)"),
       "test: /objects/0/components/0/seed: the integer 18446744073709551615 is outside 0..4294967295"},
      {scene(R"("mode": 7)"), "test: /objects/0/components/0/mode: 7 is not a value of Test::Mode"},
      {scene(R"("mode": -1)"), "test: /objects/0/components/0/mode: -1 is not a value of Test::Mode"},
      {scene(R"("mode": "Fly")"), "test: /objects/0/components/0/mode: unknown Test::Mode value 'Fly'"},
      {scene("", R"(, "position": [0, 1e39, 0])"),
       "test: /objects/0/position/1: the number 1e39 is beyond single precision (line 1, column 44)"},
      {scene("", R"(, "position": [0, 0, -4e38])"),
       "test: /objects/0/position/2: the number -4e38 is beyond single precision (line 1, column 47)"},
      {R"({"objects": [], "x": 1e39})", "test: /x: the number 1e39 is beyond single precision (line 1, column 22)"},
      {R"({"objects": [{"layer": 1000000000000000000000000000000000000000}]})",
       "test: /objects/0/layer: the number 1000000000000000000000000000000000000000 is beyond single precision"},
      // A formatting tool would round these silently: refused instead.
      {scene("", R"(, "position": [0.123456789, 0, 0])"),
       "test: /objects/0/position/0: the number 0.123456789 is not held exactly in single precision (the nearest "
       "is 0.12345679)"},
      {scene("", R"(, "scale": [1, 16777217.0, 1])"),
       "test: /objects/0/scale/1: the number 16777217.0 is not held exactly in single precision"},
      {scene("", R"(, "position": [1e-50, 0, 0])"),
       "test: /objects/0/position/0: the number 1e-50 is not held exactly in single precision"},
      {R"({"objects": [{"layer": 18446744073709551616}]})",
       "test: /objects/0/layer: the number 18446744073709551616 is not held exactly in single precision"},
      // Text after the document: a second document, a merge marker.
      {"{\"objects\": []}\n{\"objects\": [{\"name\": \"B\"}]}\n", "test: line 2, column 1: syntax error"},
      {"{\"objects\": []}\n>>>>>>> theirs\n", "test: line 2, column 1: syntax error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 200));
    try {
      SceneReader::BuildScene(world, SceneReader::Parse(c.json, "test"), "test");
      ADD_FAILURE() << "expected a load error";
    } catch (const LoadError& e) {
      // Only the start is compared, because some rows leave out the tail, such as the nearest
      // value or the parser's own wording after "syntax error".
      EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected);
    }
    EXPECT_EQ(world.ObjectCount(), 0u);
  }
  // Readers recurse into children: nesting without end is refused before it reaches them.
  std::string deep = R"({"objects": [{"name": "A")";
  // Each turn opens an array and an object, so 300 turns add 600 open brackets, far past the limit
  // of 256. Nothing closes them: the depth must be refused while reading, before the end of the
  // text becomes a syntax error.
  for (int i = 0; i < 300; ++i) deep += R"(, "children": [{"name": "A")";
  try {
    SceneReader::Parse(deep, "test");
    ADD_FAILURE() << "expected a load error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("/children/0/children/0: nested deeper than 256 levels"), std::string::npos)
        << e.what();
  }
  // A repeated key of a large object, past the keys the reader compares one by one.
  std::string wide = "{";
  for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i) + "\": 1, ";
  // k3 repeats an early key and k39 the latest one, so the check has to remember the first keys as
  // well as those added after them.
  for (const char* again : {"k3", "k39"}) {
    try {
      SceneReader::Parse(wide + "\"" + again + "\": 2}", "test");
      ADD_FAILURE() << "expected a load error";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("test: /") + again + ": the key '" + again + "' appears twice in one object");
    }
  }
  EXPECT_NO_THROW(SceneReader::Parse(wide + "\"k40\": 2}", "test"));
  // What single precision holds as written reads as it is, however it is spelled.
  for (const char* held : {"0.1", "1.50", "1e2", "3.4e38", "0.12345679", "1.1754944e-38", "-0", "0.0166667",
                           "-16777216.0", "100000000.0e-8"}) {
    // Held means that the decimal comes back as written, not that the binary value equals it: no
    // float is exactly 0.1, yet 0.1 passes. 0.123456789 fails above because it would come back as
    // 0.12345679, and 16777217.0 because the nearest float is 16777216. Spelling is free:
    // 100000000.0e-8 is simply 1.
    SCOPED_TRACE(held);
    EXPECT_NO_THROW(SceneReader::Parse(std::string("[") + held + "]", "test"));
  }
  // The limits named in the messages above are themselves allowed, and an enum may be given by its
  // number.
  auto roots = SceneReader::BuildScene(
      world, SceneReader::Parse(scene(R"("mode": 1, "level": -2147483648, "seed": 4294967295)"), "test"), "test");
  auto* s = roots.at(0)->GetComponent<Settings>();
  EXPECT_EQ(s->mode, Mode::Run);
  EXPECT_EQ(s->level, -2147483648);
  EXPECT_EQ(s->seed, 4294967295u);
}

// Pins the layout as well as the values: number arrays stay on one line and the text ends with a
// newline. The speed must return as 0.1 without the float's extra digits, and the Probe's unused
// response must not appear.
TEST_F(SceneFixture, WritesAnUnchangedSceneBackByteIdentically) {
  const std::string text = R"({
  "objects": [
    {
      "name": "A",
      "position": [1, 0.5, -2],
      "components": [
        {
          "type": "Test::Probe",
          "speed": 0.1,
          "counter": {
            "asset": "Assets/Counter"
          },
          "target": {
            "object": "A/B"
          }
        }
      ],
      "children": [
        {
          "name": "B",
          "rotation": [0, 90, 0]
        }
      ]
    }
  ]
}
)";
  Json doc = SceneReader::Parse(text, "test");
  auto roots = SceneReader::BuildScene(world, doc, "test");
  SceneWriter writer(*types);
  EXPECT_EQ(DumpJson(writer.WriteFile(world, roots, &doc)), text);
}

}  // namespace

namespace {

class Trigger : public Behaviour {
 public:
  Response<> onFire;
  static void Describe(TypeBuilder<Trigger>& t) { t.Field("onFire", &Trigger::onFire); }
};

// A target without a component means the scene object itself, and it can be found while inactive.
// onFire has no payload, so the true that SetActive needs has to come from the file's argument.
TEST_F(SceneFixture, AResponseCanShowAndHideASceneObject) {
  types->Component<Trigger>("Test::Trigger");
  auto roots = SceneReader::BuildScene(world,
                                       SceneReader::Parse(R"({"objects": [
    {"name": "Hint", "active": false},
    {"name": "Button", "components": [{"type": "Test::Trigger", "onFire": [
      {"target": {"object": "Hint"}, "method": "SetActive", "argument": true}]}]}
  ]})",
                                                          "test"),
                                       "test");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_FALSE(roots[0]->ActiveSelf());
  roots[1]->GetComponent<Trigger>()->onFire.Invoke();
  EXPECT_TRUE(roots[0]->ActiveSelf());
}

}  // namespace

namespace {

// Field types of the game that plug in without JSON: stored as another type, checked once read.
struct Meters {
  float value = 0;
  bool operator==(const Meters&) const = default;
};
// A type of its own and not an alias, so that FieldTraits can be specialised for it without
// changing how plain string vectors are read.
struct Route : std::vector<std::string> {};

}  // namespace

// Specialisations cannot stand in the unnamed namespace, and they must come before Walk::Describe,
// whose Field calls use them. As is the type whose JSON form the field takes.
template <>
struct Platform::FieldTraits<Meters> {
  using As = float;
  // Returns a reference to the member and not a copy, so the number read ends up in m.
  static float& View(Meters& m) { return m.value; }
  // Runs once the value is read: "far" is refused earlier for not being a number, while -1 is read
  // and then fails here. SourceText quotes the number as the file spells it.
  static void Check(Meters& m, ReadContext& ctx) {
    if (m.value < 0) ctx.Fail("expected a length of 0 or more, got " + ctx.SourceText());
  }
};

template <>
struct Platform::FieldTraits<Route> {
  using As = std::vector<std::string>;
  // No View is needed, since a Route already is a vector of strings. Items are read first, so a 2
  // in the list fails at /route/1 before this check.
  static void Check(Route& r, ReadContext& ctx) {
    if (r.empty()) ctx.Fail("a route needs a stop");
  }
};

namespace {

class Walk : public Behaviour {
 public:
  Meters length;
  Route route;
  static void Describe(TypeBuilder<Walk>& t) { t.Field("length", &Walk::length).Field("route", &Walk::route); }
};

TEST_F(SceneFixture, FieldTypesWithTraitsReadAsTheirStoredFormAndRefuseWhatTheirCheckRefuses) {
  types->Component<Walk>("Test::Walk");
  const std::string text = R"({
  "objects": [
    {
      "name": "W",
      "components": [
        {
          "type": "Test::Walk",
          "length": 2.5,
          "route": ["Home", "Park"]
        }
      ]
    }
  ]
}
)";
  Json doc = SceneReader::Parse(text, "test");
  auto roots = SceneReader::BuildScene(world, doc, "test");
  auto* walk = roots.at(0)->GetComponent<Walk>();
  EXPECT_EQ(walk->length.value, 2.5f);
  EXPECT_EQ(walk->route, (std::vector<std::string>{"Home", "Park"}));
  SceneWriter writer(*types);
  EXPECT_EQ(DumpJson(writer.WriteFile(world, roots, &doc)), text);
  // doc still says 2.5, so the 4.0 can come only from the component: a changed member wins over
  // the text it was loaded from.
  walk->length.value = 4;
  EXPECT_NE(DumpJson(writer.WriteFile(world, roots, &doc)).find("\"length\": 4.0,"), std::string::npos);

  struct Case {
    const char* fields;
    const char* expected;
  } cases[] = {
      {R"("length": -1)", "test: /objects/0/components/0/length: expected a length of 0 or more, got -1"},
      {R"("length": "far")", "test: /objects/0/components/0/length: expected a number, got a string"},
      {R"("route": [])", "test: /objects/0/components/0/route: a route needs a stop"},
      {R"("route": ["Home", 2])", "test: /objects/0/components/0/route/1: expected a string, got an integer"},
  };
  // W from the round trip is still in the world, so these rows compare messages and do not expect
  // an object count of 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string json =
        std::string(R"({"objects": [{"name": "W", "components": [{"type": "Test::Walk", )") + c.fields + "}]}]}";
    try {
      SceneReader::BuildScene(world, SceneReader::Parse(json, "test"), "test");
      ADD_FAILURE() << "expected a load error";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.expected);
    }
  }
}

}  // namespace
