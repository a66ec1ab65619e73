#include "platform/app/Window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/app/DevOverlay.h"
#include "platform/app/SdlInput.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool gles = false;
  bool fullscreen = false;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o, std::string& error) {
  Close();
  // Touch and mouse stay separate: we turn the first finger into the pointer ourselves.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  SDL_GL_ResetAttributes();
  if (o.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!impl_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) {
    error = std::string("cannot create an OpenGL ") + (o.gles ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
    SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // Once a context works, the video system and the GL driver stay loaded until the process ends: drivers
  // do not free what they allocated when unloaded, and a later window need not load them again.
  static const bool driverResident = [] {
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  }();
  (void)driverResident;
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  impl_->gles = o.gles;
  impl_->fullscreen = o.fullscreen;
  return true;
}

void Window::Close() {
  if (!impl_->window) return;
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  impl_->window = nullptr;
  impl_->context = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::IsOpen() const { return impl_->window != nullptr; }

void Window::GetDrawableSize(int& w, int& h) const {
  w = h = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
}

void Window::GetWindowSize(int& w, int& h) const {
  w = h = 0;
  if (impl_->window) SDL_GetWindowSize(impl_->window, &w, &h);
}

void Window::SetFullscreen(bool on) {
  if (!impl_->window || on == impl_->fullscreen) return;
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
}

bool Window::IsFullscreen() const { return impl_->fullscreen; }
void Window::Swap() {
  if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}
bool Window::IsGles() const { return impl_->gles; }
void* Window::NativeWindow() const { return impl_->window; }
void* Window::NativeContext() const { return impl_->context; }

bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba, std::string& error) {
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
    error = path + ": cannot write the PNG";
    return false;
  }
  return true;
}

int RunWindowed(World& world, const WindowOptions& options) {
  Log& log = world.GetLog();
  auto* rs = world.Get<RenderSystem>();
  if (!rs) {
    log.Error("windowed run: the render module is not registered");
    return 1;
  }
  Window window;
  std::string error;
  WindowOptions o = options;
  if (!o.screenshotPath.empty()) o.vsync = false;
  if (!window.Open(o, error)) {
    log.Error("windowed run: " + error);
    return 1;
  }
  const bool autoQuality = !o.quality && o.screenshotPath.empty();
  AutoQuality governor;
  rs->SetQuality(o.quality.value_or(governor.Current()), autoQuality);
  if (!rs->AttachGpu(error)) {
    log.Error("windowed run: " + error);
    return 1;
  }
  SdlInput sdlInput;
  Input& input = world.GetInput();
  const bool ownInput = input.GetBackend() == nullptr;  // scripted input, if any, keeps driving the game
  if (ownInput) input.SetBackend(&sdlInput);
  DevOverlay& dev = DevOverlay::Get(world);
  const bool devReady = o.screenshotPath.empty() && dev.Attach(window);

  auto updateSizes = [&] {
    int ww, wh, dw, dh;
    window.GetWindowSize(ww, wh);
    window.GetDrawableSize(dw, dh);
    sdlInput.SetSizes(ww, wh, dw, dh);
    rs->SetScreenSize(dw, dh);
  };
  updateSizes();

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool running = true, paused = false;
  int frames = 0, status = 0;
  float lastFrameSeconds = 0;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (devReady && dev.ProcessEvent(&e)) continue;
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_WINDOWEVENT) {
        const Uint8 w = e.window.event;
        if (w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED) {
          if (!paused) {
            paused = true;
            sdlInput.Discard();
            input.ReleaseAll();
            world.SetApplicationPaused(true);
          }
        } else if (w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED) {
          if (paused) {
            paused = false;
            world.SetApplicationPaused(false);
            last = Clock::now();  // the time away is not game time
          }
        } else if (w == SDL_WINDOWEVENT_SIZE_CHANGED || w == SDL_WINDOWEVENT_RESIZED) {
          updateSizes();
        }
      }
      if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.sym == SDLK_ESCAPE) running = false;
        if (e.key.keysym.sym == SDLK_F11) {
          window.SetFullscreen(!window.IsFullscreen());
          updateSizes();
        }
        if (e.key.keysym.sym == SDLK_F1) dev.SetVisible(!dev.IsVisible());
      }
      if (ownInput) sdlInput.Handle(e);
    }
    if (!running) break;
    if (paused) {
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    const auto now = Clock::now();
    const float real = std::chrono::duration<float>(now - last).count();
    last = now;
    lastFrameSeconds = real;
    if (autoQuality && frames > 0 && governor.AddFrame(real)) {
      rs->SetQuality(governor.Current(), true);
      char line[96];
      std::snprintf(line, sizeof line, "quality %s (median frame %.1f ms)", QualityName(governor.Current()),
                    governor.LastMedianSeconds() * 1000.0f);
      log.Info(line);
    }
    // A long stall (debugger, window drag) must not become one huge step.
    const float dt = o.fixedDeltaSeconds > 0 ? o.fixedDeltaSeconds : std::min(real, 0.1f);
    world.Frame(dt);
    ++frames;
    if (!o.screenshotPath.empty() && frames >= std::max(1, o.screenshotFrame)) {
      std::vector<uint8_t> px;
      int w = 0, h = 0;
      if (!rs->ReadPixels(px, w, h) || !WritePng(o.screenshotPath, w, h, px.data(), error)) {
        log.Error("screenshot: " + (error.empty() ? std::string("cannot read the frame") : error));
        status = 1;
      } else {
        log.Info("screenshot: wrote " + o.screenshotPath + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
      }
      break;
    }
    if (devReady) dev.Draw(lastFrameSeconds);
    window.Swap();
    if (o.frames > 0 && frames >= o.frames) break;
    if (o.onFrame && !o.onFrame(world)) break;
  }
  if (paused) world.SetApplicationPaused(false);
  dev.Detach();
  rs->DetachGpu();
  if (ownInput) input.SetBackend(nullptr);
  return status;
}

}  // namespace Platform
