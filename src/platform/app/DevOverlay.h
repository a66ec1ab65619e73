#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/System.h"

namespace Platform {

class World;
class SceneObject;
class Window;

/// What a panel of the dev overlay draws with (the overlay's toolkit stays behind it; tests record it).
class DevPanelCanvas {
 public:
  virtual ~DevPanelCanvas() = default;
  virtual void Text(std::string_view line) = 0;
  /// A push button; true in the frame it was clicked.
  virtual bool Button(std::string_view label) = 0;
  /// Puts the next item on the same line as the last one.
  virtual void SameLine() = 0;
};

/// The development overlay (F1 in windowed runs): frame time, draw calls, object counts, and sliders
/// that tools register. Headless runs keep the registry and draw nothing.
class DevOverlay : public System {
 public:
  struct Slider {
    int id = 0;
    std::string name;
    std::function<float()> get;
    std::function<void(float)> set;
    float min = 0, max = 1;
    Ref<SceneObject> owner;  ///< the slider goes away with it (when set)
    bool hasOwner = false;
  };

  /// A window of its own that a module fills each drawn frame.
  struct Panel {
    int id = 0;
    std::string title;
    std::function<void(DevPanelCanvas&)> draw;
    Ref<SceneObject> owner;  ///< the panel goes away with it (when set)
    bool hasOwner = false;
  };

  explicit DevOverlay(World& world);
  ~DevOverlay() override;
  /// The world's overlay, added if missing.
  static DevOverlay& Get(World& world);

  /// A slider over a float that must outlive the slider (or owner, when given). Returns its id.
  int AddSlider(std::string name, float* value, float min, float max, SceneObject* owner = nullptr);
  int AddSlider(std::string name, std::function<float()> get, std::function<void(float)> set, float min, float max,
                SceneObject* owner = nullptr);
  void RemoveSlider(int id);
  /// Sliders whose owner still exists, in the order they were added.
  const std::vector<Slider>& Sliders();
  /// A panel drawn by draw while the overlay shows (and owner, when given, exists). Returns its id.
  int AddPanel(std::string title, std::function<void(DevPanelCanvas&)> draw, SceneObject* owner = nullptr);
  void RemovePanel(int id);
  /// Panels whose owner still exists, in the order they were added.
  const std::vector<Panel>& Panels();

  /// The first line of the overlay (the game's version and build).
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Caption() const { return caption_; }

  /// A tool's own interface (the editor's), drawn every frame with the toolkit's calls whether or not the
  /// overlay shows, and kept in screenshots; empty: none.
  void SetGui(std::function<void()> gui) { gui_ = std::move(gui); }
  bool HasGui() const { return static_cast<bool>(gui_); }
  /// The tool's interface wants the pointer / the keys now (what it draws covers them).
  bool GuiWantsPointer() const { return guiWantsPointer_; }
  bool GuiWantsKeys() const { return guiWantsKeys_; }

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  /// Windowed runs: set up drawing on the window's context / tear it down while it is still current.
  bool Attach(Window& window);
  void Detach();
  /// Feeds an SDL event (as void*, to keep SDL out of this header); true when the overlay consumed it.
  bool ProcessEvent(const void* sdlEvent);
  /// Draws the overlay if visible; frameSeconds is the last frame's real duration.
  void Draw(float frameSeconds);

 private:
  World& world_;
  std::vector<Slider> sliders_;
  std::vector<Panel> panels_;
  int nextId_ = 1;
  std::function<void()> gui_;
  bool guiWantsPointer_ = false, guiWantsKeys_ = false;
  bool visible_ = false;
  bool attached_ = false;
  float smoothedMs_ = 0;
  std::vector<float> panelHeights_;  // each panel's height last frame, for the layout
  std::string caption_;
};

}  // namespace Platform
