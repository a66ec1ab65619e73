// The replay file reads back what was written, and every damaged file gets one error naming its line.
#include <gtest/gtest.h>

#include "ReplayFixture.h"
#include "platform/replay/ReplayFile.h"

using namespace Platform;
using ReplayTests::KeyEvent;
using ReplayTests::PointerEvent;
using Type = InputEvent::Type;

namespace {

Replay Sample() {
  Replay r;
  r.build = "0123abcd-dirty";
  // Above 2147483647, so a reader that went through a signed 32-bit number would lose it.
  r.seed = 4000000000u;
  // 1/60 has no exact binary form. The test compares with ==, so the writer must print enough
  // digits to give back the same float.
  r.fixedDt = 1.0f / 60.0f;
  r.scene = "DevKeys";
  r.level = 3;
  // The leading zeros matter: the reader demands 16 hex digits, so the writer has to pad.
  r.resourcesDigest = 0x00ff00ff12345678ull;
  r.events = {{1, PointerEvent(Type::PointerDown, 640, 360)},
              {2, PointerEvent(Type::PointerMove, 700.25f, 0.1f)},
              {2, PointerEvent(Type::PointerUp, 700.25f, 0.1f, 1)},
              {59, KeyEvent(Type::KeyDown, Platform::Key::Space)},
              {61, KeyEvent(Type::KeyUp, Platform::Key::Space)}};
  InputEvent axis;
  axis.type = Type::Axis;
  // The name contains a space, although spaces also separate the fields of a line.
  axis.axis = "Mouse X";
  axis.value = -0.5f;
  r.events.emplace_back(90, axis);
  // Checkpoints come every 60 frames, and the last one, at 130, doubles as the end of the replay.
  // The first must list all of its entries, here 5 of 5; later ones list just what changed, which
  // may be nothing. Entry 199 is the highest index that 200 entries allow, and 65535 is the
  // largest 16-bit value.
  r.checkpoints = {{60, 0xfeedfacecafebeefull, 5, {{0, 7}, {1, 0}, {2, 65535}, {3, 1}, {4, 300}}},
                   {120, 0x1ull, 6, {}},
                   {130, 0x2ull, 200, {{0, 9}, {199, 513}}}};
  return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  Replay r = Sample();
  r.cutShort = "SIGTERM";
  const std::string text = FormatReplay(r);
  Replay back;
  std::string error;
  ASSERT_TRUE(ParseReplay(text, "sample.replay", back, error)) << error << "\n" << text;
  EXPECT_EQ(back.build, r.build);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.fixedDt, r.fixedDt);
  EXPECT_EQ(back.scene, r.scene);
  EXPECT_EQ(back.level, r.level);
  EXPECT_EQ(back.resourcesDigest, r.resourcesDigest);
  EXPECT_EQ(back.cutShort, r.cutShort);
  ASSERT_EQ(back.events.size(), r.events.size());
  // The sizes were asserted equal first, so the index is valid in both lists.
  for (size_t i = 0; i < r.events.size(); ++i) {
    const InputEvent &a = r.events[i].second, &b = back.events[i].second;
    EXPECT_EQ(back.events[i].first, r.events[i].first);
    EXPECT_EQ(b.type, a.type) << i;
    EXPECT_EQ(b.key, a.key) << i;
    EXPECT_EQ(b.button, a.button) << i;
    EXPECT_EQ(b.x, a.x) << i;
    EXPECT_EQ(b.y, a.y) << i;
    EXPECT_EQ(b.axis, a.axis) << i;
    EXPECT_EQ(b.value, a.value) << i;
  }
  ASSERT_EQ(back.checkpoints.size(), r.checkpoints.size());
  for (size_t i = 0; i < r.checkpoints.size(); ++i) {
    EXPECT_EQ(back.checkpoints[i].frame, r.checkpoints[i].frame);
    EXPECT_EQ(back.checkpoints[i].hash, r.checkpoints[i].hash);
    EXPECT_EQ(back.checkpoints[i].entryCount, r.checkpoints[i].entryCount);
    EXPECT_EQ(back.checkpoints[i].changed, r.checkpoints[i].changed) << i;
  }
  EXPECT_EQ(back.EndFrame(), 130u);
  // Formatting the parsed replay must give the same bytes, which also covers written fields that
  // are not compared one by one above.
  EXPECT_EQ(FormatReplay(back), text) << "one spelling per replay";
}

// Replays recorded before releases had versions carry no version line, and still read.
TEST(ReplayFile, TheReleaseVersionIsAnOptionalHeaderLine) {
  for (const std::string version : {"", "1.4.2"}) {
    Replay r = Sample();
    r.version = version;
    const std::string text = FormatReplay(r);
    // The leading newline ties the match to the start of a line. Both sides are booleans: the line
    // is there exactly when a version is set.
    EXPECT_EQ(text.find("\nversion ") != std::string::npos, !version.empty()) << text;
    if (!version.empty()) {
      EXPECT_NE(text.find("\nversion 1.4.2\n"), std::string::npos) << text;
    }
    Replay back;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, "v.replay", back, error)) << error;
    EXPECT_EQ(back.version, version);
    EXPECT_EQ(FormatReplay(back), text);
  }
}

// A phone's page: its screen and its network, changing during the play, and a vibration switch.
TEST(ReplayFile, TheDeviceAndItsChangesReadBackBeforeTheirFramesInput) {
  Replay r = Sample();
  // Width, height, vibration and network, followed by the insets as left, top, right, bottom.
  r.device = {720, 1280, true, 2};
  r.device.insets = {0, 44.5f, 0, 34};
  // Each entry holds the complete device from that frame on, while the file gets lines just for
  // the parts that differ from the device before.
  r.deviceChanges = {{2, {1280, 720, true, 2, {44.5f, 0, 34, 0}}},
                     {90, {1280, 720, true, 0, {44.5f, 0, 34, 0}}},
                     {125, {640, 360, true, 1, {}}}};
  const std::string text = FormatReplay(r);
  EXPECT_NE(text.find("\nscreen 720x1280\nvibration on\nnetwork 2\nsafe-insets 0,44.5,0,34\n"), std::string::npos)
      << text;
  // The phone is turned at frame 2, so screen and insets change but the network does not, and no
  // network line appears. The lines stand before the frame's pointer_move because a player has to
  // set up the device before it feeds that input.
  EXPECT_NE(text.find("\n2 screen 1280x720\n2 safe-insets 44.5,0,34,0\n2 pointer_move"), std::string::npos) << text;
  EXPECT_NE(text.find("\n90 network 0\n90 axis"), std::string::npos) << text;
  // Insets that drop to zero still need their line; without it the reader would keep 44.5,0,34,0.
  EXPECT_NE(text.find("\n125 screen 640x360\n125 network 1\n125 safe-insets 0,0,0,0\n130 end"), std::string::npos)
      << text;
  Replay back;
  std::string error;
  ASSERT_TRUE(ParseReplay(text, "d.replay", back, error)) << error;
  EXPECT_EQ(back.device, r.device);
  EXPECT_EQ(back.deviceChanges, r.deviceChanges);
  EXPECT_EQ(FormatReplay(back), text);
  // A desktop's headless run writes none of them, as replays did before they had them.
  EXPECT_EQ(FormatReplay(Sample()).find("screen"), std::string::npos);
  for (const auto& [line, expected] : std::vector<std::pair<std::string, std::string>>{
           {"screen 0x720", "expected a screen size <width>x<height> from 1x1 to 16384x16384, got '0x720'"},
           {"screen 1280", "expected a screen size"},
           {"vibration yes", "expected vibration on or off, got 'yes'"},
           {"network 3", "expected a network reachability 0, 1 or 2, got '3'"},
           {"1 network", "expected '<frame> network <value>'"},
           {"1 screen 99999x2", "expected a screen size"},
           {"safe-insets 0,1,2", "expected safe-area insets <left>,<top>,<right>,<bottom> in pixels"},
           {"1 safe-insets 0,-1,0,0", "expected safe-area insets"},
           {"1 safe-insets 0,nan,0,0", "expected safe-area insets"}}) {
    std::string bad = FormatReplay(Sample());
    // Lines starting with 1 are changes at frame 1 and go before the first event of frame 2, which
    // keeps the frame order intact. The others belong in the header, before the scene line. The +
    // 1 steps over the newline that the search matched.
    const size_t at = line[0] == '1' ? bad.find("\n2 pointer_move") + 1 : bad.find("\nscene ") + 1;
    bad.insert(at, line + "\n");
    EXPECT_FALSE(ParseReplay(bad, "d.replay", back, error)) << line;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST(ReplayFile, DamagedFilesAreRefusedNamingTheLine) {
  const std::string good = FormatReplay(Sample());
  // Splits the text at newlines. The written file ends in a newline, so its end line is included.
  auto lines = [&] {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t nl; (nl = good.find('\n', at)) != std::string::npos; at = nl + 1)
      out.push_back(good.substr(at, nl - at));
    return out;
  }();
  auto with = [&](size_t line, const std::string& text) {  // line from 1; empty text drops it
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
      if (i + 1 != line) out += lines[i] + "\n";
      else if (!text.empty()) out += text + "\n";
    return out;
  };
  const size_t last = lines.size();
  struct Case {
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"", "r.replay:1: empty file: not a replay"},
      {"GIF89a\n", "r.replay:1: not a replay file"},
      {with(1, "dustopolis-replay 2"), "r.replay:1: replay format version 2; this build reads version 1"},
      {with(2, ""), "r.replay:7: the header has no 'build' line"},
      {with(3, "seed -1"), "r.replay:3: expected a seed from 0 to 4294967295, got '-1'"},
      {with(3, "seed 99999999999"), "r.replay:3: expected a seed"},
      {with(4, "fixed-dt 0"), "r.replay:4: expected seconds per frame above 0 and at most 1"},
      {with(4, "fixed-dt nan"), "r.replay:4: expected seconds per frame"},
      {with(6, "level 0"), "r.replay:6: expected a level number from 1"},
      {with(7, "resources xyz"), "r.replay:7: expected a resources digest of 16 hex digits"},
      {with(7, "colour blue"), "r.replay:7: unknown header line 'colour'"},
      {with(7, "seed 5"), "r.replay:7: 'seed' given twice"},
      {with(8, "0 pointer_down 640 360"), "r.replay:8: expected a frame number from 1 to 5184000, got '0'"},
      {with(8, "18446744073709551616 key_down A"), "r.replay:8: expected a frame number from 1 to 5184000"},
      {with(8, "99999999999 key_down A"), "r.replay:8: expected a frame number from 1 to 5184000"},
      {with(8, "1 key_down Hyper"), "r.replay:8: unknown key 'Hyper'"},
      {with(8, "1 pointer_down 640 360 7"), "r.replay:8: expected a button number 0, 1 or 2, got '7'"},
      {with(9, "1 pointer_move 1 2 3"), "r.replay:9: unexpected text '3'"},
      {with(12, "50 key_up Space"), "r.replay:12: frame numbers must not decrease"},
      {with(12, "60 hash feedfacecafebeef 5"),
       "r.replay:12: expected '<frame> hash <hash> <entries> <changed entries>'"},
      {with(12, "60 hash FEEDFACECAFEBEEF 5 -"), "r.replay:12: expected a state hash of 16 hex digits"},
      {with(12, "60 hash feedfacecafebeef 99999999 -"), "r.replay:12: expected a number of state entries up to"},
      {with(12, "60 hash feedfacecafebeef 5 @@@@"), "r.replay:12: the changed entries are not base64"},
      {with(12, "60 hash feedfacecafebeef 5 AAA"), "r.replay:12: the changed entries are cut short or damaged"},
      {with(12, "60 hash feedfacecafebeef 1 AAAAAAAA"), "r.replay:12: a changed entry lies beyond the 1 entries"},
      {with(12, "60 hash feedfacecafebeef 5 /////////w"), "r.replay:12: the changed entries are cut short or damaged"},
      {with(13, "60 key_down A"), "r.replay:13: an event of frame 60 after that frame's checkpoint"},
      {with(last, ""), "r.replay:" + std::to_string(last) + ": the replay has no end line (cut short?)"},
      // Checkpoints at the spacing recorders keep, so that no stretch of a play goes unchecked.
      {with(12, "61" + lines[11].substr(2)), "r.replay:12: a checkpoint at frame 61; the next one belongs at frame 60"},
      {with(last - 1, ""), "r.replay:" + std::to_string(last - 1) + ": the end at frame 130 leaves frames 61 to 130"},
      {with(last, "5184000 end 0000000000000002 200 -"),
       "r.replay:" + std::to_string(last) + ": the end at frame 5184000 leaves frames 121 to 5184000 unchecked"},
      {with(12, "60 hash feedfacecafebeef 6" + lines[11].substr(lines[11].rfind(' '))),
       "r.replay:12: the first checkpoint lists 5 of its 6 state entries"},
      {good + "131 key_down A\n", "r.replay:" + std::to_string(last + 1) + ": text after the end line"},
      {good.substr(0, good.size() / 2), "r.replay:"},
      {with(9, std::string("2 key_down A\0", 13)), "r.replay:9: a NUL byte: not a text file"},
  };
  for (const Case& c : cases) {
    Replay out;
    // A marker to show that parsing does not write into the caller's replay before the whole text
    // has been accepted.
    out.scene = "untouched";
    std::string error;
    EXPECT_FALSE(ParseReplay(c.bytes, "r.replay", out, error)) << c.bytes;
    // The error has to begin with the expected text, so the line number is checked exactly while a
    // long message may be given in part.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error << "\nwanted: " << c.expected;
    EXPECT_EQ(out.scene, "untouched") << "a refused file leaves the replay as it was";
  }
}

TEST(ReplayFile, AnotherFormatVersionIsReadOnlyWhenAskedTo) {
  std::string text = FormatReplay(Sample());
  text.replace(text.find(" 1\n"), 3, " 7\n");
  Replay out;
  std::string error;
  EXPECT_FALSE(ParseReplay(text, "r.replay", out, error));
  // The last argument lets another format version through. The rest of the text is still in the
  // known layout, so its three checkpoints can be read.
  ASSERT_TRUE(ParseReplay(text, "r.replay", out, error, true)) << error;
  EXPECT_EQ(out.formatVersion, 7);
  EXPECT_EQ(out.checkpoints.size(), 3u);
}

TEST(ReplayFile, AMissingFileIsNamed) {
  Replay out;
  std::string error;
  EXPECT_FALSE(LoadReplay("/nonexistent/x.replay", out, error));
  // The whole message is compared: the path, what failed, and the system's reason in brackets.
  EXPECT_EQ(error, "/nonexistent/x.replay: cannot open the file (No such file or directory)");
}

}  // namespace
