/*
 * Keeps the registries of sliders and panels, and in native builds draws them with ImGui on the
 * window's SDL and OpenGL context. Registering works without a window; Attach has to succeed
 * before events or drawing have any effect, and Detach undoes it. Draw runs the tool's interface
 * first, then, if the overlay is visible, the main window with the sliders, then the panels.
 * Entries whose owner is gone are dropped when the lists are next read.
 */
#include "platform/app/DevOverlay.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#endif

#include <algorithm>

#include "platform/app/Window.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

DevOverlay::DevOverlay(World& world) : world_(world) {}
DevOverlay::~DevOverlay() { Detach(); }

DevOverlay& DevOverlay::Get(World& world) {
  if (auto* d = world.Get<DevOverlay>()) return *d;
  return world.AddSystem(std::make_unique<DevOverlay>(world));
}

// Captures the pointer, not the number, so the slider shows changes made elsewhere and writes
// straight to the variable.
int DevOverlay::AddSlider(std::string name, float* value, float min, float max, SceneObject* owner) {
  return AddSlider(
      std::move(name), [value] { return *value; }, [value](float v) { *value = v; }, min, max, owner);
}

int DevOverlay::AddSlider(std::string name, std::function<float()> get, std::function<void(float)> set, float min,
                          float max, SceneObject* owner) {
  Slider s;
  // Sliders and panels draw from one counter, so an id is never shared between them.
  s.id = nextId_++;
  s.name = std::move(name);
  s.get = std::move(get);
  s.set = std::move(set);
  s.min = min;
  s.max = max;
  s.owner = owner;
  // Recorded separately because an empty owner alone could mean either that none was given or that
  // it has gone; only the second removes the slider.
  s.hasOwner = owner != nullptr;
  sliders_.push_back(std::move(s));
  return sliders_.back().id;
}

void DevOverlay::RemoveSlider(int id) {
  std::erase_if(sliders_, [id](const Slider& s) { return s.id == id; });
}

// Prunes on reading, so the returned list can change with the next call, addition or removal.
const std::vector<DevOverlay::Slider>& DevOverlay::Sliders() {
  std::erase_if(sliders_, [](const Slider& s) { return s.hasOwner && !s.owner; });
  return sliders_;
}

int DevOverlay::AddPanel(std::string title, std::function<void(DevPanelCanvas&)> draw, SceneObject* owner) {
  Panel p;
  p.id = nextId_++;
  p.title = std::move(title);
  p.draw = std::move(draw);
  p.owner = owner;
  p.hasOwner = owner != nullptr;
  panels_.push_back(std::move(p));
  return panels_.back().id;
}

void DevOverlay::RemovePanel(int id) {
  std::erase_if(panels_, [id](const Panel& p) { return p.id == id; });
}

const std::vector<DevOverlay::Panel>& DevOverlay::Panels() {
  std::erase_if(panels_, [](const Panel& p) { return p.hasOwner && !p.owner; });
  return panels_;
}

#ifdef __EMSCRIPTEN__

// The browser build leaves the overlay out: the registries work, nothing is drawn.
bool DevOverlay::Attach(Window&) { return false; }
void DevOverlay::Detach() {}
bool DevOverlay::ProcessEvent(const void*) { return false; }
void DevOverlay::Draw(float) {}

#else

namespace {

class ImGuiPanelCanvas final : public DevPanelCanvas {
 public:
  // Passes both ends, since a string_view need not be null-terminated.
  void Text(std::string_view line) override { ImGui::TextUnformatted(line.data(), line.data() + line.size()); }
  bool Button(std::string_view label) override {
    label_.assign(label);
    return ImGui::Button(label_.c_str());
  }
  void SameLine() override { ImGui::SameLine(); }

 private:
  std::string label_;  // ImGui wants a terminated label
};

}  // namespace

bool DevOverlay::Attach(Window& window) {
  // A second call must not create a second context.
  if (attached_) return true;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Stops ImGui from loading and saving window layout in an ini file.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 6.0f;
  // Each failure undoes just the steps that had succeeded, leaving attached_ false so that Attach
  // can be tried again.
  if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.NativeWindow()), window.NativeContext())) {
    ImGui::DestroyContext();
    return false;
  }
  // The shader version line has to suit the context: GLSL ES 3.00 or desktop GLSL 3.30 core.
  if (!ImGui_ImplOpenGL3_Init(window.IsGles() ? "#version 300 es" : "#version 330 core")) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  attached_ = true;
  return true;
}

// Takes things down in the reverse order of Attach, as the backends need the ImGui context.
// Calling it again does nothing, so the destructor may follow an explicit call.
void DevOverlay::Detach() {
  if (!attached_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  attached_ = false;
}

bool DevOverlay::ProcessEvent(const void* sdlEvent) {
  if (!attached_ || (!visible_ && !gui_)) return false;
  const auto* e = static_cast<const SDL_Event*>(sdlEvent);
  ImGui_ImplSDL2_ProcessEvent(e);
  const ImGuiIO& io = ImGui::GetIO();
  const bool mouse = e->type == SDL_MOUSEMOTION || e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP ||
                     e->type == SDL_MOUSEWHEEL;
  const bool keys = e->type == SDL_KEYDOWN || e->type == SDL_KEYUP || e->type == SDL_TEXTINPUT;
  // ImGui sees every event passed on, but only mouse and key events can be reported as consumed;
  // window events, for instance, still go to the caller.
  return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

// The share of the window's height the game's HUD keeps along its top (level, score bar, badge).
constexpr float kHudBandShare = 0.22f;

void DevOverlay::Draw(float frameSeconds) {
  const float ms = frameSeconds * 1000.0f;
  // Moves a tenth of the way to each new frame time: 16 ms followed by a 26 ms frame gives 17. It
  // runs before the early return so the average is current when the overlay opens; 0 means no
  // sample yet.
  smoothedMs_ = smoothedMs_ == 0 ? ms : smoothedMs_ + (ms - smoothedMs_) * 0.1f;
  if (!attached_ || (!visible_ && !gui_)) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (gui_) {
    gui_();
    // Stored so that callers can ask between frames whether the interface covers the pointer or
    // keys.
    guiWantsPointer_ = ImGui::GetIO().WantCaptureMouse;
    guiWantsKeys_ = ImGui::GetIO().WantCaptureKeyboard;
  }
  if (!visible_) {
    // The frame begun above has to be finished even with the overlay hidden, or the tool's
    // interface would not appear.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return;
  }
  // The panels are laid out, not dragged: in a column down the left below the HUD's top band (the
  // level, the score bar, the badge), a new column when one is full, so none covers another.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // At a height of 720 the column starts at 158.4; the minimum of 10 matters only for very low
  // windows.
  const float top = std::max(10.0f, display.y * kHudBandShare);
  ImVec2 at(10.0f, top);
  float columnWidth = 0.0f;
  auto place = [&](float height) {
    // With a height of 720, a panel of 150 at y = 600 would end at 750, past 710, so it opens a
    // new column. The first panel of a column stays even when too tall, as moving it would gain
    // nothing.
    if (at.y > top && at.y + height > display.y - 10.0f) {
      at = ImVec2(at.x + columnWidth + 10.0f, top);
      columnWidth = 0.0f;
    }
    ImGui::SetNextWindowPos(at, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.8f);
  };
  // Has to run between Begin and End, because GetWindowSize refers to the current window.
  auto placed = [&]() {
    const ImVec2 size = ImGui::GetWindowSize();
    at.y += size.y + 10.0f;
    columnWidth = std::max(columnWidth, size.x);
  };
  place(panelHeights_.empty() ? 0.0f : panelHeights_[0]);
  ImGui::Begin("Development (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
  if (!caption_.empty()) ImGui::TextUnformatted(caption_.c_str());
  ImGui::Text("frame %.2f ms (%.0f fps)", smoothedMs_, smoothedMs_ > 0 ? 1000.0f / smoothedMs_ : 0.0f);
  if (auto* rs = world_.Get<RenderSystem>()) {
    const RenderStats& s = rs->Stats();
    const QualityLevel q = QualityLevelOf(rs->GetQuality());
    ImGui::Text("quality %s%s: msaa %d, shadows %d / %d taps, scale %.2f", QualityName(q.quality),
                rs->IsQualityAutomatic() ? " (auto)" : "", q.msaaSamples, q.shadowMapSize, q.shadowTaps,
                q.resolutionScale);
    ImGui::Text("draw calls %d, triangles %d, batches %d, instances %d", s.drawCalls, s.triangles, s.batches,
                s.instances);
    ImGui::Text("renderers %d visible / %d", s.visibleRenderers, s.renderers);
    ImGui::Text("render submit %.2f ms", s.submitMilliseconds);
  }
  ImGui::Text("objects %zu, assets %zu", world_.ObjectCount(), world_.AssetCount());
  for (const Slider& s : Sliders()) {
    // ImGui edits a local copy, and the setter runs only in a frame where the slider changed the
    // value.
    float v = s.get();
    if (ImGui::SliderFloat(s.name.c_str(), &v, s.min, s.max)) s.set(v);
  }
  // Slot 0 is the main window and slot i + 1 is panel i. New slots start at 0, so a new panel is
  // placed as if it had no height for one frame.
  panelHeights_.resize(1 + Panels().size());
  panelHeights_[0] = ImGui::GetWindowSize().y;
  placed();
  ImGui::End();
  ImGuiPanelCanvas canvas;
  // A copy: a panel's button may add or remove panels.
  const std::vector<Panel> panels = Panels();
  panelHeights_.resize(1 + panels.size());
  for (size_t i = 0; i < panels.size(); ++i) {
    const Panel& p = panels[i];
    place(panelHeights_[i + 1]);  // last frame's height: a panel's size is known once drawn
    // Begin returns false for a collapsed window, which skips the drawing, but End must be called
    // either way.
    if (ImGui::Begin(p.title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove) && p.draw)
      p.draw(canvas);
    panelHeights_[i + 1] = ImGui::GetWindowSize().y;
    placed();
    ImGui::End();
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

#endif

}  // namespace Platform
