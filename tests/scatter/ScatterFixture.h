#pragma once
// A world for the scatter tool: physics, the scatter types and the test templates, running as inside
// the editor, with helpers that build scatters, paths and colliders in a few lines.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"
#include "scatter/ObjectScatter.h"
#include "scatter/ObjectScatterPath.h"
#include "scatter/ScatterModule.h"
#include "support/TestWorld.h"

namespace ScatterTest {

using ObjectScatter::DistributionMode;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

struct ScatterFixture : ::testing::Test {
  TestSupport::TestWorld tw{std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/scatter/resources"};
  Platform::World& world = tw.world;

  ScatterFixture() {
    Platform::RegisterPhysics(world, tw.types);
    ObjectScatter::RegisterScatter(world, tw.types);
    world.SetEditor(true);
    world.GetRandom().Seed(7);
  }

  Platform::TemplateAsset* Template(const char* name) {
    return tw.Res().Load<Platform::TemplateAsset>(std::string("Templates/") + name);
  }

  ObjectScatter::ObjectScatterPath* AddPath(SceneObject& o, std::vector<Vector2> points,
                                            DistributionMode mode = DistributionMode::Inside, float width = 1.0f) {
    auto* p = o.AddComponent<ObjectScatter::ObjectScatterPath>();
    p->points = std::move(points);
    p->distribution = mode;
    p->width = width;
    return p;
  }

  /// A scatter object at position with its own path and the Marker template.
  ObjectScatter::ObjectScatter* MakeScatter(std::vector<Vector2> points,
                                            DistributionMode mode = DistributionMode::Inside,
                                            const Vector3& position = {}) {
    SceneObject* o = world.CreateObject("Scatter");
    o->GetTransform().SetPosition(position);
    AddPath(*o, std::move(points), mode);
    auto* s = o->AddComponent<ObjectScatter::ObjectScatter>();
    s->templates = {Template("Marker")};
    return s;
  }

  /// A modifier path on its own object.
  ObjectScatter::ObjectScatterPath* MakeModifier(std::vector<Vector2> points, DistributionMode mode, float width,
                                                 const Vector3& position = {}) {
    SceneObject* o = world.CreateObject("Modifier");
    o->GetTransform().SetPosition(position);
    return AddPath(*o, std::move(points), mode, width);
  }

  /// A static box whose top face is at top, centred at (x, z).
  SceneObject* MakeBox(float x, float z, float top, const Vector3& size, int layer = 0, bool trigger = false) {
    SceneObject* o = world.CreateObject("Box");
    o->SetLayer(layer);
    o->GetTransform().SetPosition({x, top - size.y * 0.5f, z});
    auto* c = o->AddComponent<Platform::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }

  static std::vector<SceneObject*> Copies(const ObjectScatter::ObjectScatter& s) {
    std::vector<SceneObject*> out;
    for (const auto& p : s.Instances()) out.push_back(p.obj.Get());
    return out;
  }

  static void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

}  // namespace ScatterTest
