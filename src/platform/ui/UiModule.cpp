/*
 * Enters the UI components and their enums into the type registry, then gives the world what they
 * need at run time: a font loader and a UiSystem. A .ttf file passes through two stages, decode
 * reading it into a FontBytes and finish building a Font from those bytes. A repeated call on the
 * same world and registry adds neither the loader nor the system a second time.
 */
#include "platform/ui/UiModule.h"

#include <iterator>
#include <memory>

#include "platform/core/World.h"
#include "platform/file/ReadFile.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalStack.h"

namespace Platform {

namespace {

struct FontBytes : DecodedResource {
  std::vector<uint8_t> bytes;
};

void AddFontLoader(Resources& res) {
  ResourceLoader loader;
  loader.suffix = ".ttf";
  // Gets no World, unlike finish, so it is limited to reading the file; a failed read returns null
  // and leaves the reason in error.
  loader.decode = [](const std::string& file, const std::string&,
                     std::string& error) -> std::unique_ptr<DecodedResource> {
    auto out = std::make_unique<FontBytes>();
    if (!ReadWholeFile(file, out->bytes, error)) return nullptr;
    return out;
  };
  loader.finish = [](World&, const std::string&, const std::string&, std::unique_ptr<DecodedResource> decoded,
                     std::string& error) -> std::unique_ptr<Asset> {
    // The cast gives null both for a null pointer and for a resource of another type, so either
    // one ends in the error below.
    auto* bytes = dynamic_cast<FontBytes*>(decoded.get());
    if (!bytes) {
      error = "no font data";
      return nullptr;
    }
    return Font::FromMemory(std::move(bytes->bytes), error);
  };
  res.AddLoader(std::move(loader));
}

}  // namespace

void RegisterUi(World& world, TypeRegistry& types) {
  // Read before the next line registers Font, after which the lookup would find it and the loader
  // would be skipped.
  const bool first = types.Find<Font>() == nullptr;
  types.Abstract<Font>("Platform::Font");
  types.Enum<CanvasScaleMode>("Platform::CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
  // The numbers repeat the declaration order in Text.h, so a change to one side alone would make a
  // name select another anchor.
  types.Enum<TextAnchor>("Platform::TextAnchor", {{"UpperLeft", 0},
                                                  {"UpperCenter", 1},
                                                  {"UpperRight", 2},
                                                  {"MiddleLeft", 3},
                                                  {"MiddleCenter", 4},
                                                  {"MiddleRight", 5},
                                                  {"LowerLeft", 6},
                                                  {"LowerCenter", 7},
                                                  {"LowerRight", 8}});
  types.Enum<HorizontalWrapMode>("Platform::HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
  types.Enum<SliderDirection>("Platform::SliderDirection",
                              {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  types.Component<RectTransform>("Platform::RectTransform");
  types.Component<Canvas>("Platform::Canvas");
  types.Component<CanvasScaler>("Platform::CanvasScaler");
  types.Component<CanvasGroup>("Platform::CanvasGroup");
  types.Component<SafeArea>("Platform::SafeArea");
  types.Component<SafeAreaFit>("Platform::SafeAreaFit");
  types.Component<VerticalStack>("Platform::VerticalStack");
  types.Component<Image>("Platform::Image");
  types.Component<Text>("Platform::Text");
  types.Component<Slider>("Platform::Slider");
  types.Component<Button>("Platform::Button");
  // Resources has to be in the world by the first call: later calls on this registry find Font
  // registered and skip this step.
  if (first)
    if (auto* res = world.Get<Resources>()) AddFontLoader(*res);
  if (!world.Get<UiSystem>()) world.AddSystem(std::make_unique<UiSystem>(world));
}

}  // namespace Platform
