// Animator controllers: a controller that loads drives an animator through every state for a few frames.
#include "AssetFuzz.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

// Load errors are handled inside FuzzAsset; the callback runs only for an asset that loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::FuzzAsset(data, size, "Animators/Fuzz", [](FuzzSupport::GameWorld& g, Platform::Asset& asset) {
    // The input chooses the asset's type, so another kind of asset is simply left alone.
    auto* controller = dynamic_cast<Platform::AnimatorController*>(&asset);
    if (!controller) return;
    auto* animator = g.world.CreateObject("Walker")->AddComponent<Platform::Animator>();
    animator->SetController(controller);
    // SetBool is called for every parameter, whatever its declared type.
    for (const std::string& p : controller->ParameterNames()) animator->SetBool(p, true);
    g.Step(2);
    for (size_t l = 0; l < controller->Layers().size(); ++l)
      for (const auto& s : controller->Layers()[l].states) {
        // States are played by name and layer index, so states no transition leads to are reached
        // too.
        animator->Play(s.name, static_cast<int>(l));
        g.Step(1);
      }
  });
  return 0;
}
