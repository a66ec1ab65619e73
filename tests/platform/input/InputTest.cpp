/*
 * Feeds scripted or queued events to Input and checks the state it reports for each frame. A
 * script is text with one event a line, headed by the frame it belongs to; ScriptedInput parses it
 * and serves as the backend that Input reads in BeginFrame. The tests cover edges against held
 * state, axes, exact parse errors, the way from events to text and back, and the release of
 * everything held.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

using namespace Platform;

namespace {

struct ScriptFixture : ::testing::Test {
  Input input;
  ScriptedInput script;
  uint64_t frame = 0;
  void Load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(script.Parse(text, "play.txt", error)) << error;
    input.SetBackend(&script);
  }
  // Counts before use, so the first call is frame 1, matching the numbers in the scripts.
  void Next() { input.BeginFrame(++frame); }
};

TEST_F(ScriptFixture, KeyAndPointerEdgesLastOneFrame) {
  Load(
      "# a tap and a key press\n"
      "1 key_down Space\n"
      "1 pointer_down 10 20\n"
      "\n"
      "3 key_up Space\n"
      "3 pointer_move 40 25\n"
      "4 pointer_up 40 25\n");
  Next();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  // One pointer event shows in two ways: as mouse button 0 and as a touch.
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.MousePosition(), (Vector3{10, 20, 0}));
  EXPECT_EQ(input.TouchCount(), 1);
  // The script has nothing for frame 2: the edges go away, while the key and the button stay held.
  Next();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  Next();
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
  // The pointer goes from (10, 20) to (40, 25). The axes give a tenth of the pixels: 30 becomes
  // 3.0 and 5 becomes 0.5.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0.5f);
  Next();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  // The release comes at the position of the last move, so the axis falls back to 0.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
  Next();
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(ScriptFixture, NamedAxesComeFromKeysOrScriptedValues) {
  Load("1 key_down RightArrow\n1 key_down W\n2 key_down LeftArrow\n3 axis Mouse X 0.75\n3 axis Jump 1\n");
  Next();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
  Next();
  // RightArrow is still down from frame 1, so its +1 and the -1 of LeftArrow cancel.
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);  // both directions held
  Next();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.75f);  // axis names may contain spaces
  EXPECT_FLOAT_EQ(input.GetAxis("Jump"), 1.0f);
  // An axis that nobody has set reads 0 and is no error.
  EXPECT_FLOAT_EQ(input.GetAxis("Nothing"), 0.0f);
}

TEST_F(ScriptFixture, BadLinesAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"x key_down A\n", "play.txt:1: expected a frame number"},
      {"1\n", "play.txt:1: expected an event name"},
      {"# ok\n2 key_down A\n1 key_up A\n", "play.txt:3: frame numbers must not decrease"},
      {"1 key_down Hyper\n", "play.txt:1: unknown key 'Hyper'"},
      {"1 pointer_down 10\n", "play.txt:1: expected pointer x and y in pixels"},
      {"1 jump\n", "play.txt:1: unknown event 'jump'"},
      {"1 key_down A B\n", "play.txt:1: unexpected text 'B'"},
      {"1 axis Horizontal\n", "play.txt:1: expected an axis name and value"},
      {"-1 key_down A\n", "play.txt:1: expected a frame number"},
      // A run lasts until the last event: a damaged number must not make it last for ever.
      {"5184001 key_down A\n",
       "play.txt:1: frame 5184001 is past the last allowed frame 5184000 (a day at 60 frames a second)"},
      {"99999999999999999999 key_down A\n", "play.txt:1: expected a frame number"},
      // Numbers are whole words, and in range.
      {"1 pointer_move 10 2x\n", "play.txt:1: expected pointer x and y in pixels"},
      {"1 scroll 1e99\n", "play.txt:1: expected a scroll amount"},
      {"1 axis Jump 0.5.\n", "play.txt:1: expected an axis value, got '0.5.'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "play.txt", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // A refused script leaves no events behind, not even those of good lines before the bad one,
    // as in the case with frames 2 and 1.
    EXPECT_EQ(script.LastFrame(), 0u);
  }
  std::string error;
  EXPECT_FALSE(script.LoadFile("/nonexistent/play.txt", error));
  EXPECT_NE(error.find("/nonexistent/play.txt"), std::string::npos);
}

TEST_F(ScriptFixture, FormattedEventsParseBackToTheSameEvents) {
  InputEvent events[5];
  events[0].type = InputEvent::Type::KeyDown;
  events[0].key = Key::LeftAlt;
  events[1].type = InputEvent::Type::PointerMove;
  events[1].x = 1234.5678f;
  events[1].y = 0.1f;
  events[2].type = InputEvent::Type::Axis;
  events[2].axis = "Mouse ScrollWheel";
  events[2].value = -0.3333333f;
  events[3].type = InputEvent::Type::Scroll;
  events[3].x = 2.5f;
  events[4].type = InputEvent::Type::PointerUp;
  events[4].x = 7;
  events[4].y = 8;
  std::string text;
  // Frames 1 to 5 in rising order, since the parser refuses numbers that go down.
  for (int i = 0; i < 5; ++i) text += ScriptedInput::Format(static_cast<uint64_t>(i + 1), events[i]) + "\n";
  std::string error;
  ASSERT_TRUE(script.Parse(text, "rec.txt", error)) << error << "\n" << text;
  std::vector<InputEvent> out;
  // Poll appends to the vector, so the five calls gather all events in order.
  for (uint64_t f = 1; f <= 5; ++f) script.Poll(f, out);
  ASSERT_EQ(out.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(out[i].type, events[i].type);
    EXPECT_EQ(out[i].key, events[i].key);
    // Compared exactly, without a tolerance: Format has to write enough digits for 1234.5678 and
    // -0.3333333 to read back as the same floats.
    EXPECT_EQ(out[i].x, events[i].x) << text;
    EXPECT_EQ(out[i].y, events[i].y);
    EXPECT_EQ(out[i].axis, events[i].axis);
    EXPECT_EQ(out[i].value, events[i].value) << text;
  }
}

TEST(InputTest, ReleaseAllRaisesUpEdgesForWhatWasHeldOnTheNextFrame) {
  Input input;
  InputEvent down;
  down.type = InputEvent::Type::KeyDown;
  down.key = Key::A;
  input.Queue(down);
  InputEvent press;
  press.type = InputEvent::Type::PointerDown;
  press.x = 10;
  press.y = 20;
  input.Queue(press);
  input.BeginFrame(1);
  // Called after frame 1 has begun, so the up edges belong to frame 2, where the checks look for
  // them.
  input.ReleaseAll();
  // The frame after focus comes back sees the edges (a drag waiting for the pointer to go up ends).
  input.BeginFrame(2);
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  EXPECT_FALSE(input.GetKey(Key::A));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  // Releasing lifts the pointer where it was and does not move it to the origin.
  EXPECT_EQ(input.MousePosition().x, 10.0f);
  // Each key's name must lead back to the same key, because scripts store keys by name.
  for (Key k : {Key::A, Key::Space, Key::F12, Key::Alpha0}) EXPECT_EQ(KeyFromName(KeyName(k)), k);
  EXPECT_EQ(KeyFromName("None"), Key::None);
}

}  // namespace
