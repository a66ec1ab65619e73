#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/RenderQuality.h"

namespace Platform {

class World;

/// Real durations of one windowed frame, in milliseconds.
struct FrameTiming {
  /// Wall clock since the previous frame began: everything, the wait for the display included.
  float frameMilliseconds = 0;
  /// World::Frame, and within it the render phase (culling and GL submission); the rest is the game's logic.
  float worldMilliseconds = 0;
  float renderMilliseconds = 0;
  float logicMilliseconds = 0;
};

/// How the game window is opened and how the windowed loop runs.
struct WindowOptions {
  std::string title = "Dustopolis";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Not shown on screen (tests, screenshots).
  bool hidden = false;
  bool vsync = true;
  /// Ask for OpenGL ES 3.0 instead of OpenGL 3.3 core.
  bool gles = false;
  /// Picture quality; empty: chosen from the measured frame times (AutoQuality), except for screenshots,
  /// which are taken at high quality so that they do not depend on the machine's speed.
  std::optional<Quality> quality;
  /// Stop after this many frames (0: until the window closes or Escape).
  int frames = 0;
  /// Fixed frame time in seconds (0: real time).
  float fixedDeltaSeconds = 0;
  /// Write the frame to this PNG after screenshotFrame frames, then stop.
  std::string screenshotPath;
  int screenshotFrame = 30;
  /// Called after every frame; returning false ends the loop.
  std::function<bool(World&)> onFrame;
  /// Asked after every frame; the window's title follows it (a tool's unsaved mark). Empty: fixed.
  std::function<std::string()> titleSource;
  /// Called after every frame with its durations.
  std::function<void(const FrameTiming&)> onFrameTiming;
};

/// An SDL window with an OpenGL 3.3 core (or ES 3.0) context, resizable and high-DPI aware.
class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and makes its context current; false with a reason otherwise.
  bool Open(const WindowOptions& options, std::string& error);
  void Close();
  bool IsOpen() const;
  /// Size in pixels (what GL draws), and in window points (what mouse events report).
  void GetDrawableSize(int& width, int& height) const;
  void GetWindowSize(int& width, int& height) const;
  void SetTitle(const std::string& title);
  void SetFullscreen(bool on);
  bool IsFullscreen() const;
  void Swap();
  bool IsGles() const;
  /// SDL_Window* and SDL_GLContext, for the dev overlay.
  void* NativeWindow() const;
  void* NativeContext() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The windowed game loop: pumps window events into the world's input (unless another input backend is
/// installed), pauses while the window is unfocused or minimised, runs World::Frame with real (or fixed)
/// time, draws through the RenderSystem and the dev overlay (F1), swaps. F11 toggles fullscreen, Escape
/// quits. With screenshotPath it writes that frame as a PNG and stops. Returns the exit status.
/// In the browser it returns once the page's canvas is set up, and the browser runs the frames from then
/// on, one per animation frame: world (and what options' callbacks use) must outlive the call. There the
/// app pauses while the page is hidden, and Escape does not end the run.
int RunWindowed(World& world, const WindowOptions& options);

/// Writes RGBA rows (top first) as a PNG; false with a reason otherwise.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba, std::string& error);

}  // namespace Platform
