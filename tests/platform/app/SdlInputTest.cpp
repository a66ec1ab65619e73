/*
 * Feeds hand-made SDL events to SdlInput and reads the outcome through Input, without opening a
 * window. Events are handled first and become visible at the next Frame, so each test alternates
 * the two. Mouse positions arrive in points and finger positions as fractions of the window; both
 * must come out as pixels counted from the bottom.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/internal/SdlInput.h"

using namespace Platform;

namespace {

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdl.SetSizes(100, 50, 200, 100);  // a high-DPI window: 2 pixels per point
    // Input keeps a pointer to sdl, which is declared before it and so is destroyed after it.
    input.SetBackend(&sdl);
  }
  void Frame() { input.BeginFrame(++frame); }
  SdlInput sdl;
  Input input;
  uint64_t frame = 0;
};

TEST_F(SdlInputTest, MouseIsThePrimaryPointerInPixelsWithYUp) {
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // At 2 pixels per point, x is 10 * 2 = 20, and y is flipped in a height of 100: 100 - 20 * 2 =
  // 60.
  EXPECT_EQ(input.MousePosition(), (Vector3{20, 60, 0}));
  EXPECT_EQ(input.TouchCount(), 1);
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20));
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetMouseButton(2));
  // Mouse events SDL makes up from touches are ignored: the finger events count instead.
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(SdlInputTest, FirstFingerDrivesThePointerAndOthersAreIgnored) {
  sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  sdl.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // Fractions of 200 by 100 pixels: x is 0.5 * 200 = 100 and y is 100 - 0.25 * 100 = 75. The
  // second finger, down in the same frame, must not move it.
  EXPECT_EQ(input.MousePosition(), (Vector3{100, 75, 0}));
  // Lifting the ignored finger must not release the button that the first one holds.
  sdl.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  sdl.Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  Frame();
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.MousePosition(), (Vector3{50, 50, 0}));
  sdl.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, KeysMapToOurNamesAndRepeatsAreDropped) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  for (const Case& c :
       {Case{SDLK_SPACE, Key::Space}, Case{SDLK_a, Key::A}, Case{SDLK_s, Key::S}, Case{SDLK_LEFT, Key::LeftArrow},
        Case{SDLK_LALT, Key::LeftAlt}, Case{SDLK_F11, Key::F11}, Case{SDLK_7, Key::Alpha7}})
    EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_SPACE;
  sdl.Handle(e);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  // SDL marks the events of a held key as repeats. Such an event must not count as a new press,
  // yet the key stays held.
  e.key.repeat = 1;
  sdl.Handle(e);
  Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
}

TEST(ApplicationTest, DevelopmentBuildsSayDevInTheirIdentifier) {
  EXPECT_NE(Application::Identifier().find("dev"), std::string::npos);
  EXPECT_TRUE(Application::IsDevelopmentBuild());
}

}  // namespace
