#pragma once
#include "platform/draw/Pose.h"
#include "platform/render/Renderer.h"

namespace Platform {

/// Draws the humanoid pose of the sibling animator as a simple capsule character: torso, head, arms and
/// legs, and optionally hair, a skirt, a cap and a backpack. Slot 0 colours the body and arms, slot 1 the
/// head and hands, slot 2 the legs (and the skirt), slot 3 the hair, slot 4 the cap and the backpack; a
/// missing slot falls back to the last one. Without an animator pose it draws a standing pose.
class HumanoidRenderer : public Renderer {
 public:
  enum class Hair { None, Short, Long, Bun };

  /// Uniform size factor of the limbs' thickness (the pose sets the lengths).
  float thickness = 1.0f;
  Hair hair = Hair::None;
  bool skirt = false;
  bool cap = false;
  bool backpack = false;

  /// The pose drawn this frame, in the object's local space.
  const Pose& CurrentPose() const;
  /// A person standing with arms slightly down, feet at y = 0, 1.8 tall, facing +z.
  static const Pose& StandingPose();

  void CollectDrawItems(std::vector<DrawItem>& out) const override;
  void Awake() override;
  static void Describe(TypeBuilder<HumanoidRenderer>& t);

 protected:
  bool LocalBounds(Bounds& out) const override;
  uint64_t ContentVersion() const override { return 0; }  // the pose moves every frame

 private:
  const Mesh* cylinder_ = nullptr;
  const Mesh* sphere_ = nullptr;
  const Mesh* head_ = nullptr;
  const Mesh* cone_ = nullptr;
  const Mesh* box_ = nullptr;
};

}  // namespace Platform
