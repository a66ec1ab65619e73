/*
 * Checks the geometry handed to the renderer: built-in primitives, bounds under a changing
 * transform, the humanoid, an imported glTF model and renderers declared in JSON. Sizes and
 * colours are compared with known numbers, and WrongWindings tests triangle direction for both the
 * primitives and the import. The last fixture opens a separate resources folder of broken files
 * and checks the error each one logs.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/HumanoidRenderer.h"
#include "platform/render/MeshPrimitives.h"

using namespace Platform;

namespace {

// Every triangle's cross(b - a, c - a) must point into the mesh (our winding), or the GPU culls the
// faces we look at. For meshes around the origin "into" means against the vertex normal.
int WrongWindings(const Mesh& m) {
  // On a top face with normal (0, 1, 0) the cross product must point down, giving a negative dot
  // product. A positive one counts as wrong.
  int wrong = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                     &c = m.vertices[m.indices[t + 2]];
    const Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
    // The cross product of a triangle without area is nearly zero, and its direction would be
    // rounding noise.
    if (n.SqrMagnitude() < 1e-12f) continue;  // degenerate (poles, apex)
    // Summing the three corner normals gives the general facing even on curved parts, where each
    // corner's normal differs.
    if (Vector3::Dot(n, a.normal + b.normal + c.normal) > 0) ++wrong;
  }
  return wrong;
}

class MeshTest : public ::testing::Test {
 protected:
  TestSupport::RenderWorld w;
};

TEST_F(MeshTest, PrimitivesHaveTheirUnitSizesAndFaceOutward) {
  struct Case {
    const char* name;
    Vector3 halfSize;
  };
  // Half sizes along x, y and z. The capsule is half as wide as it is tall, and the plane has no
  // thickness.
  for (const Case& c :
       {Case{"Box", {0.5f, 0.5f, 0.5f}}, Case{"RoundedBox", {0.5f, 0.5f, 0.5f}}, Case{"Cylinder", {0.5f, 0.5f, 0.5f}},
        Case{"Sphere", {0.5f, 0.5f, 0.5f}}, Case{"Capsule", {0.25f, 0.5f, 0.25f}}, Case{"Cone", {0.5f, 0.5f, 0.5f}},
        Case{"Plane", {0.5f, 0.0f, 0.5f}}}) {
    SCOPED_TRACE(c.name);
    const Mesh* m = w.Primitive(c.name);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->indices.empty());
    EXPECT_EQ(m->indices.size() % 3, 0u);
    EXPECT_EQ(WrongWindings(*m), 0);
    // Both ends are compared, so a mesh of the right size that is not centred on the origin fails
    // too.
    const Bounds b = m->LocalBounds();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.Max()[i], c.halfSize[i], 1e-3f) << "axis " << i;
      EXPECT_NEAR(b.Min()[i], -c.halfSize[i], 1e-3f) << "axis " << i;
    }
  }
}

TEST_F(MeshTest, WorldBoundsFollowTheTransformAndTheMesh) {
  MeshRenderer* r = w.Box({5, 0, 0});
  Transform& t = r->GetTransform();
  // The doubled x side is turned by 90 degrees onto z, so the half sizes become 0.5 along x and
  // 1.0 along z.
  t.SetLocalScale({2, 1, 1});
  t.SetEulerAngles({0, 90, 0});
  Bounds b = r->GetBounds();
  EXPECT_NEAR(b.center.x, 5, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);

  // A parent move reaches the cached box.
  SceneObject* parent = w.world.CreateObject("Parent");
  t.SetParent(&parent->GetTransform(), true);
  parent->GetTransform().SetPosition({0, 3, 0});
  EXPECT_NEAR(r->GetBounds().center.y, 3, 1e-4f);

  // Swapping the mesh and scaling must both refresh the bounds: half a unit of height times 4
  // gives 2. The turn about y leaves the height alone.
  r->mesh = w.Primitive("Cylinder");
  t.SetLocalScale({1, 4, 1});
  EXPECT_NEAR(r->GetBounds().extents.y, 2.0f, 1e-4f);
}

TEST_F(MeshTest, HumanoidStandsOnItsFeetAndUsesItsSlots) {
  SceneObject* o = w.world.CreateObject("Person");
  o->GetTransform().SetPosition({2, 0, 0});
  auto* h = o->AddComponent<HumanoidRenderer>();
  Material* skin = w.NewMaterial({1, 0.8f, 0.6f, 1});
  // Slot 0 is the general material and slot 1 the skin. At least one collected item must ask for
  // slot 1.
  h->materials = {w.material, skin};
  const Bounds b = h->GetBounds();
  EXPECT_NEAR(b.center.x, 2, 0.05f);
  EXPECT_LT(b.Min().y, 0.05f);
  EXPECT_GT(b.Max().y, 1.7f);
  std::vector<DrawItem> items;
  h->CollectDrawItems(items);
  ASSERT_FALSE(items.empty());
  bool usesSkin = false;
  for (const DrawItem& i : items) usesSkin |= i.slot == 1;
  EXPECT_TRUE(usesSkin);
  // A pose from the animation module replaces the standing pose.
  Pose crouched = HumanoidRenderer::StandingPose();
  // Halving every joint's height must bring the top from above 1.7 to below 1.2.
  for (Vector3& j : crouched.joints) j.y *= 0.5f;
  // The source gives out a pointer to the local pose, which must therefore outlive any query that
  // uses it. It returns null for other objects.
  w.render->SetPoseSource([&](const SceneObject& obj) { return &obj == o ? &crouched : nullptr; });
  EXPECT_LT(h->GetBounds().Max().y, 1.2f);
}

TEST_F(MeshTest, GltfModelsImportWithMaterialsAsSubmeshesInOurAxes) {
  auto* m = w.Res().Load<Mesh>("Models/Tree");
  ASSERT_NE(m, nullptr) << (w.log.errors.empty() ? "" : w.log.errors[0]);
  ASSERT_EQ(m->SubmeshCount(), 2);  // bark, leaves
  // glTF winds its front faces so that the cross product points outward. Mirroring x alone turns
  // it inward, which is our winding, so reordering the indices as well would turn it back and fail
  // here.
  EXPECT_EQ(WrongWindings(*m), 0);
  const Bounds b = m->LocalBounds();
  EXPECT_NEAR(b.Min().y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.Max().y, 2.2f, 1e-4f);
  // The model's first foliage corner lies on its +x (its left): ours is the other way round.
  EXPECT_NEAR(b.Min().x, -0.65f, 1e-3f);
  // The tree is lopsided: -0.65 on one side and less than 0.6 on the other. An import that did not
  // mirror x would swap the two.
  EXPECT_LT(b.Max().x, 0.6f);
  // Goes through the index list, since a submesh's firstIndex is a position in the indices and not
  // in the vertices.
  const MeshVertex& bark = m->vertices[m->indices[m->GetSubmesh(0).firstIndex]];
  EXPECT_NEAR(bark.color.r, 0.55f, 1e-4f);
  const MeshVertex& leaf = m->vertices[m->indices[m->GetSubmesh(1).firstIndex]];
  EXPECT_NEAR(leaf.color.g, 0.72f, 1e-4f);
  EXPECT_NEAR(leaf.normal.Magnitude(), 1.0f, 1e-4f);  // made flat for a model without normals
}

TEST_F(MeshTest, TemplatesDeclareRenderersInJson) {
  auto roots = w.Build(R"({"objects": [{"name": "Crate", "position": [0, 0.5, 4], "components": [
      {"type": "Platform::MeshRenderer", "mesh": {"asset": "Primitives/RoundedBox"},
       "materials": [{"asset": "Materials/Grass"}, {"asset": "Materials/Road"}], "castShadows": false}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* r = roots[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  // Compares pointers: the template must refer to the same shared mesh that a direct lookup gives,
  // not to a copy.
  EXPECT_EQ(r->mesh.Get(), w.Primitive("RoundedBox"));
  ASSERT_EQ(r->GetMaterialCount(), 2);
  // The tolerance is finer than one step of an 8-bit colour, 1 / 255 or about 0.004, so a
  // neighbouring value would fail.
  EXPECT_NEAR(r->GetSharedMaterial(0)->color.g, 0xcf / 255.0f, 1e-3f);
  EXPECT_FALSE(r->IsShadowCasting());
  EXPECT_NEAR(r->GetBounds().center.z, 4.0f, 1e-4f);
  // The message after the check is evaluated just when the check fails, so errors[0] is not read
  // from an empty list.
  EXPECT_TRUE(w.log.errors.empty()) << w.log.errors[0];
}

class BadRenderDataTest : public ::testing::Test {
 protected:
  // The path is joined at compile time from two adjacent string literals, so the macro has to
  // expand to a literal.
  TestSupport::RenderWorld w{DUSTOPOLIS_TEST_DATA_DIR "/render/resources"};
};

TEST_F(BadRenderDataTest, BrokenFilesGiveOneErrorNamingTheFileAndPlace) {
  struct Case {
    const char* path;
    const char* expected;
  };
  for (const Case& c : {Case{"Models/Broken",
                             "resources/Models/Broken.gltf: /meshes/0/primitives/0/attributes/POSITION: no accessor 5"},
                        Case{"Materials/Missing", "resources/Materials/Missing.asset.json: /shader: no shader"}}) {
    SCOPED_TRACE(c.path);
    // Emptied for each case, so that the count of exactly one error belongs to this load.
    w.log.errors.clear();
    w.Res().LoadAsset(c.path);
    ASSERT_EQ(w.log.errors.size(), 1u);
    // Looks for the text anywhere in the message, so anything the log puts before or after it does
    // not matter.
    EXPECT_NE(w.log.errors[0].find(c.expected), std::string::npos) << w.log.errors[0];
  }
}

}  // namespace
