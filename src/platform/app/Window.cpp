#include "platform/app/Window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/app/DevOverlay.h"
#include "platform/app/internal/SdlInput.h"
#include "platform/core/World.h"
#include "platform/file/SafeWrite.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

#ifdef __EMSCRIPTEN__
namespace {
// The page (dustopolis-phone.js) turns env(safe-area-inset-*) into canvas pixels; without it, none.
EM_JS(int, PageSafeInsets, (float* out), {
  var p = globalThis.dustopolisPhone;
  if (!p || !p.safeInsets) return 0;
  var v = p.safeInsets();
  HEAPF32.set([ v.left, v.top, v.right, v.bottom ], out >> 2);
  return 1;
});
}  // namespace
#endif

namespace Platform {

// A non-null window is what marks the object as open; Open leaves both handles set or neither, and
// Close clears both.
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
#ifdef __EMSCRIPTEN__
  const bool gles = true;  // WebGL 2 is OpenGL ES 3.0
#else
  const bool gles = o.gles;
#endif
  if (gles) {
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
  impl_->window =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!impl_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) {
    error = std::string("cannot create an OpenGL ") + (gles ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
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
  impl_->gles = gles;
  impl_->fullscreen = o.fullscreen;
  return true;
}

void Window::Close() {
  if (!impl_->window) return;
  // The context goes before the window it was created for. After a close the handles are null, so
  // a second call returns early.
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

void Window::SetTitle(const std::string& title) {
  if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

void Window::SetFullscreen(bool on) {
  if (!impl_->window || on == impl_->fullscreen) return;
  // The flag changes only when SDL accepts the switch, so IsFullscreen keeps reporting the actual
  // mode after a failure.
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
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4)) {
    error = path + ": cannot encode the PNG";
    return false;
  }
  return WriteFileSafely(path, png, error);
}

namespace {

// One windowed run: Begin opens the window, each Step is one frame, End closes it. Natively the steps
// run in a loop; in the browser each animation frame runs one.
class WindowedRun {
 public:
  WindowedRun(World& world, const WindowOptions& options) : world_(world), o_(options), input_(world.GetInput()) {}

  /// False when the run cannot start; Status() is then its exit status.
  bool Begin();
  /// One frame; false when the run is over.
  bool Step();
  /// Closes what Begin opened; returns the exit status.
  int End();
  /// The app is paused while the window is away (hidden, minimised, unfocused) and resumed when back.
  void SetPaused(bool paused);
  int Status() const { return status_; }

 private:
  void UpdateSizes();

  World& world_;
  WindowOptions o_;
  Input& input_;
  RenderSystem* rs_ = nullptr;
  Window window_;
  SdlInput sdlInput_;
  DevOverlay* dev_ = nullptr;
  AutoQuality governor_;
  bool autoQuality_ = false;
  bool ownInput_ = false, devReady_ = false, begun_ = false;
  bool paused_ = false;
  bool shotTaken_ = false;
  int frames_ = 0, status_ = 0;
  float lastFrameSeconds_ = 0;
  std::string title_;
  std::chrono::steady_clock::time_point last_;
};

bool WindowedRun::Begin() {
  Log& log = world_.GetLog();
  rs_ = world_.Get<RenderSystem>();
  status_ = 1;
  if (!rs_) {
    log.Error("windowed run: the render module is not registered");
    return false;
  }
  std::string error;
  if (!o_.screenshotPath.empty()) o_.vsync = false;
  if (!window_.Open(o_, error)) {
    log.Error("windowed run: " + error);
    return false;
  }
  autoQuality_ = !o_.quality && o_.screenshotPath.empty();
  rs_->SetQuality(o_.quality.value_or(governor_.Current()), autoQuality_);
  if (!rs_->AttachGpu(error)) {
    log.Error("windowed run: " + error);
    return false;
  }
  status_ = 0;
  begun_ = true;
  ownInput_ = input_.GetBackend() == nullptr;  // scripted input, if any, keeps driving the game
  if (ownInput_) input_.SetBackend(&sdlInput_);
  dev_ = &DevOverlay::Get(world_);
  // A tool's interface is part of its pictures; the game's screenshots show the game alone.
  devReady_ = (o_.screenshotPath.empty() || dev_->HasGui()) && dev_->Attach(window_);
  UpdateSizes();
  last_ = std::chrono::steady_clock::now();
  return true;
}

void WindowedRun::UpdateSizes() {
  int ww, wh, dw, dh;
  window_.GetWindowSize(ww, wh);
  window_.GetDrawableSize(dw, dh);
  sdlInput_.SetSizes(ww, wh, dw, dh);
  rs_->SetScreenSize(dw, dh);
}

void WindowedRun::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    sdlInput_.Discard();
    // Only what the window pressed is let go: a script, bot or replay drives its own input.
    if (ownInput_) input_.ReleaseAll();
  } else {
    last_ = std::chrono::steady_clock::now();  // the time away is not game time
  }
  world_.SetApplicationPaused(paused);
}

bool WindowedRun::Step() {
  using Clock = std::chrono::steady_clock;
  Log& log = world_.GetLog();
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (devReady_ && dev_->ProcessEvent(&e)) continue;
    if (e.type == SDL_QUIT) running = false;
    if (e.type == SDL_WINDOWEVENT) {
      const Uint8 w = e.window.event;
#ifdef __EMSCRIPTEN__
      // A page pauses only while hidden: on a phone the browser's own bars take the focus.
      if (w == SDL_WINDOWEVENT_HIDDEN) SetPaused(true);
      else if (w == SDL_WINDOWEVENT_SHOWN) SetPaused(false);
#else
      if (w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
      else if (w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
#endif
      if (w == SDL_WINDOWEVENT_SIZE_CHANGED || w == SDL_WINDOWEVENT_RESIZED) UpdateSizes();
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      // Escape reaches the game, which pauses on it; closing the window quits.
      if (e.key.keysym.sym == SDLK_F11) {
        window_.SetFullscreen(!window_.IsFullscreen());
        UpdateSizes();
      }
      if (e.key.keysym.sym == SDLK_F1) dev_->SetVisible(!dev_->IsVisible());
    }
    if (ownInput_) sdlInput_.Handle(e);
  }
  if (!running) return false;
  if (paused_) {
#ifndef __EMSCRIPTEN__
    SDL_WaitEventTimeout(nullptr, 100);
#endif
    return true;
  }
  const auto now = Clock::now();
  const float real = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  lastFrameSeconds_ = real;
  if (autoQuality_ && frames_ > 0 && governor_.AddFrame(real)) {
    rs_->SetQuality(governor_.Current(), true);
    char line[96];
    std::snprintf(line, sizeof line, "quality %s (median frame %.1f ms)", QualityName(governor_.Current()),
                  governor_.LastMedianSeconds() * 1000.0f);
    log.Info(line);
  }
#ifdef __EMSCRIPTEN__
  // A turn of the phone or a page setting changes them at any time.
  if (float v[4]; PageSafeInsets(v))
    if (auto* ui = world_.Get<UiSystem>()) ui->SetSafeInsets({v[0], v[1], v[2], v[3]});
#endif
  // A long stall (debugger, window drag) must not become one huge step.
  const float dt = o_.fixedDeltaSeconds > 0 ? o_.fixedDeltaSeconds : std::min(real, 0.1f);
  world_.Frame(dt);
  ++frames_;
  if (o_.onFrameTiming) {
    FrameTiming t;
    t.frameMilliseconds = real * 1000.0f;
    t.worldMilliseconds = std::chrono::duration<float, std::milli>(Clock::now() - now).count();
    t.renderMilliseconds = rs_->Stats().submitMilliseconds;
    t.logicMilliseconds = std::max(0.0f, t.worldMilliseconds - t.renderMilliseconds);
    o_.onFrameTiming(t);
  }
  // Under software GL a picture of a later moment takes minutes: say how far it is.
  if (!o_.screenshotPath.empty() && o_.screenshotFrame > 0) {
    const int step = std::max(60, o_.screenshotFrame / 10);
    if (frames_ % step == 0 && frames_ < o_.screenshotFrame)
      log.Info("screenshot: frame " + std::to_string(frames_) + " of " + std::to_string(o_.screenshotFrame));
  }
  const bool guiInPicture = devReady_ && dev_->HasGui();
  if (guiInPicture) dev_->Draw(lastFrameSeconds_);
  if (!o_.screenshotPath.empty() && frames_ >= std::max(1, o_.screenshotFrame)) {
    shotTaken_ = true;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string error;
    if (!rs_->ReadPixels(px, w, h) || !WritePng(o_.screenshotPath, w, h, px.data(), error)) {
      log.Error("screenshot: " + (error.empty() ? std::string("cannot read the frame") : error));
      status_ = 1;
    } else {
      log.Info("screenshot: wrote " + o_.screenshotPath + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    }
    return false;
  }
  if (devReady_ && !guiInPicture) dev_->Draw(lastFrameSeconds_);
  window_.Swap();
  if (o_.frames > 0 && frames_ >= o_.frames) return false;
  if (o_.titleSource)
    if (std::string t = o_.titleSource(); t != title_) {
      window_.SetTitle(t);
      title_ = std::move(t);
    }
  if (o_.onFrame && !o_.onFrame(world_)) return false;
  return true;
}

int WindowedRun::End() {
  if (!begun_) return status_;
  begun_ = false;
  // Stopped before its picture (a script's or the bot's Escape, the window closed): what was asked is
  // not done, and exiting 0 would pass for it.
  if (!o_.screenshotPath.empty() && !shotTaken_ && status_ == 0) {
    world_.GetLog().Error("screenshot: the run ended at frame " + std::to_string(frames_) + ", before frame " +
                          std::to_string(std::max(1, o_.screenshotFrame)) + "; " + o_.screenshotPath +
                          " was not written");
    status_ = 1;
  }
  SetPaused(false);
  dev_->Detach();
  rs_->DetachGpu();
  if (ownInput_) input_.SetBackend(nullptr);
  return status_;
}

}  // namespace

#ifdef __EMSCRIPTEN__

int RunWindowed(World& world, const WindowOptions& options) {
  // Main returns before the first animation frame: the run lives here until it ends.
  static std::unique_ptr<WindowedRun> run;
  if (run) {
    world.GetLog().Error("windowed run: one is already running in this page");
    return 1;
  }
  run = std::make_unique<WindowedRun>(world, options);
  if (!run->Begin()) {
    const int status = run->Status();
    run->End();
    run.reset();
    return status;
  }
  // Hidden pages get no animation frames, so the pause cannot wait for the next one.
  emscripten_set_visibilitychange_callback(run.get(), false,
                                           [](int, const EmscriptenVisibilityChangeEvent* e, void* r) {
                                             static_cast<WindowedRun*>(r)->SetPaused(e->hidden);
                                             return EM_FALSE;
                                           });
  emscripten_set_main_loop_arg(
      [](void* r) {
        auto* self = static_cast<WindowedRun*>(r);
        if (self->Step()) return;
        emscripten_cancel_main_loop();
        emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
        self->End();
      },
      run.get(), 0, false);
  return 0;
}

#else

int RunWindowed(World& world, const WindowOptions& options) {
  WindowedRun run(world, options);
  if (!run.Begin()) {
    run.End();
    return run.Status();
  }
  while (run.Step()) {
  }
  return run.End();
}

#endif

}  // namespace Platform
