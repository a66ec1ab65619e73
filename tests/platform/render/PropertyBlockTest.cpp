/*
 * Checks how per-renderer property overrides travel from a MaterialPropertyBlock into a renderer's
 * material slots and from there into the instance data of a frame. The tests build boxes in a
 * headless world, write blocks to them, and read the result back either from the slot or from the
 * batches that BuildFrame fills. Further tests cover the order of shadow casters within a batch
 * and the null renderer's overlay lists, which are emptied by a step of the world.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/Shader.h"

using namespace Platform;

namespace {

class PropertyBlockTest : public ::testing::Test {
 protected:
  TestSupport::RenderWorld w;
};

TEST_F(PropertyBlockTest, PropertyIdsAreStablePerNameAndDistinctAcrossNames) {
  const int hole = Shader::PropertyToID("_Hole");
  EXPECT_EQ(hole, Shader::PropertyToID("_Hole"));
  EXPECT_NE(hole, Shader::PropertyToID("_Max"));
  // No property gets id 0 here, so 0 cannot be mistaken for the id of this name.
  EXPECT_NE(hole, 0);
  EXPECT_EQ(Shader::PropertyName(hole), "_Hole");
}

TEST_F(PropertyBlockTest, EachSlotKeepsItsOwnCopyUntilWrittenBack) {
  MeshRenderer* r = w.Box({0, 0, 5});
  r->materials = {w.material, w.material, w.material};
  r->ReservePropertyBlocks(6);  // room only: no slot gains overrides from it
  for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(r->HasPropertyBlock(slot)) << slot;
  const int max = Shader::PropertyToID("_Max");
  MaterialPropertyBlock block;
  block.SetFloat(max, 2.5f);
  // Set by name here and read by id below: both ways must reach the same property.
  block.SetVector("_Hole", {1, 2, 3, 1});
  r->SetPropertyBlock(block, 1);

  // The caller's block is theirs: changing or clearing it does not reach the renderer.
  block.SetFloat(max, 9.0f);
  block.Clear();

  MaterialPropertyBlock read;
  read.SetFloat(max, -1.0f);  // stale content is replaced by the read
  r->GetPropertyBlock(read, 1);
  EXPECT_FLOAT_EQ(read.GetFloat(max), 2.5f);
  EXPECT_EQ(read.GetVector(Shader::PropertyToID("_Hole")), (Vector4{1, 2, 3, 1}));
  // Slot 0 was never written. Reading it must empty the block, which still holds the values of
  // slot 1.
  r->GetPropertyBlock(read, 0);
  EXPECT_TRUE(read.IsEmpty());
  EXPECT_FALSE(r->HasPropertyBlock(2));

  // Writing an empty block removes the slot's overrides.
  read.Clear();
  r->SetPropertyBlock(read, 1);
  EXPECT_FALSE(r->HasPropertyBlock(1));
}

TEST_F(PropertyBlockTest, BlocksReachTheInstanceDataAndUnsetHoleMeansUndeformed) {
  Camera* cam = w.MainCamera();
  MeshRenderer* plain = w.Box({-1, 0, 6});
  MeshRenderer* sucked = w.Box({1, 0, 6});
  MaterialPropertyBlock b;
  b.SetVector(Shader::PropertyToID("_Hole"), {0, 1, 2, 1});
  b.SetFloat(Shader::PropertyToID("_Max"), 3.0f);
  b.SetFloat(Shader::PropertyToID("_Min"), 1.0f);
  b.SetFloat(Shader::PropertyToID("_MinEase"), 0.25f);
  b.SetFloat(Shader::PropertyToID("_MaxEase"), 0.5f);
  b.SetFloat(Shader::PropertyToID("_MinYFactor"), 0.75f);
  b.SetColor(Shader::PropertyToID("_Color"), {1, 0.5f, 1, 1});
  sucked->SetPropertyBlock(b, 0);

  FrameData frame;
  w.render->BuildFrame(*cam, frame);
  ASSERT_EQ(frame.batches.size(), 1u);  // same mesh and shader: one instanced batch
  ASSERT_EQ(frame.instances.size(), 2u);
  const InstanceData* p = nullptr;
  const InstanceData* s = nullptr;
  // Element 12 of the matrix is the x translation: -1 for the plain box and 1 for the other.
  // Telling them apart by position leaves the order of instances open.
  for (const InstanceData& d : frame.instances) (d.model[12] < 0 ? p : s) = &d;
  ASSERT_TRUE(p && s);
  // The fourth component acts as the switch: 0 where no hole was set, 1 where the block supplied
  // one.
  EXPECT_EQ(p->hole[3], 0.0f);
  EXPECT_EQ((Vector4{s->hole[0], s->hole[1], s->hole[2], s->hole[3]}), (Vector4{0, 1, 2, 1}));
  // Four separate floats are packed into one vector in the order _Max, _Min, _MinEase, _MaxEase;
  // _MinYFactor goes to extra.
  EXPECT_EQ((Vector4{s->swallow[0], s->swallow[1], s->swallow[2], s->swallow[3]}), (Vector4{3, 1, 0.25f, 0.5f}));
  EXPECT_FLOAT_EQ(s->extra[0], 0.75f);
  EXPECT_FLOAT_EQ(s->color[1], 0.5f);  // material colour times the block's
  EXPECT_FLOAT_EQ(p->color[1], 1.0f);
  (void)plain;
}

TEST_F(PropertyBlockTest, ShadowSwitchSplitsCastersFromTheRestOfTheBatch) {
  Camera* cam = w.MainCamera();
  w.Box({-1, 0, 6});
  // Created second, between two casters, so creation order alone would put it at index 1.
  w.Box({0, 0, 6})->SetShadowCasting(false);
  w.Box({1, 0, 6});
  FrameData frame;
  w.render->BuildFrame(*cam, frame);
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].count, 3u);
  EXPECT_EQ(frame.batches[0].shadowCount, 2u);
  // The casters fill indices 0 and 1, which lets shadowCount describe them as the front part of
  // the batch. The box at x = 0 therefore moves to index 2.
  EXPECT_EQ(frame.instances[2].model[12], 0.0f);  // the non-caster comes after the casters
}

TEST_F(PropertyBlockTest, NullRendererHandsOutTexturesAndClearsTheOverlayEachFrame) {
  OverlaySink* sink = w.world.Get<OverlaySink>();
  ASSERT_NE(sink, nullptr);
  const uint8_t px[4] = {1, 2, 3, 4};
  const TextureId a = sink->CreateTexture(1, 1, 4, px), b = sink->CreateTexture(1, 1, 1, px);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  sink->Quads().push_back({});
  sink->Billboards().push_back({});
  w.Step();
  EXPECT_TRUE(sink->Quads().empty());
  EXPECT_TRUE(sink->Billboards().empty());
}

}  // namespace
