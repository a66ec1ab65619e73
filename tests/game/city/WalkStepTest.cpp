/*
 * Holds each wide form of the walking step to the scalar one, bit for bit. A batch is filled lane
 * by lane, copied, stepped once by each form and its outputs compared as raw memory, so even the
 * sign of a zero counts. The first round takes the lanes where the step's choices switch, and the
 * later ones take random lanes in random numbers.
 */
#include "game/city/WalkStep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>

using Game::StepBatch;
using Game::StepIsa;

namespace {

// One walker's inputs as a row; Put spreads them over the batch's columns, where index k in each
// array is the same walker.
struct Lane {
  float px, py, pz, gx, gy, gz, dist;
};

void Put(StepBatch& b, size_t k, const Lane& l) {
  b.px[k] = l.px;
  b.py[k] = l.py;
  b.pz[k] = l.pz;
  b.gx[k] = l.gx;
  b.gy[k] = l.gy;
  b.gz[k] = l.gz;
  b.dist[k] = l.dist;
}

}  // namespace

TEST(WalkStep, EveryInstructionSetGivesTheScalarStepsBitsOnRandomAndBorderLanes) {
  // Where the selections switch: on the target, within the stillness threshold, just at the arrival
  // distance, straight ahead and behind on either axis, signed zeros.
  const Lane border[] = {
      {1, 2, 3, 1, 2, 3, 0.025f},         {1, 2, 3, 1 + 5e-6f, 2, 3, 0.025f}, {0, 0, 0, 0.125f, 0, 0, 0.025f},
      {0, 0, 0, 0, 0, -0.125f, 0.025f},   {0, 0, 0, -3, 0, 0, 0.025f},        {0, 0, 0, 0, 0, 3, 0.025f},
      {0, 0, 0, -0.0f, 4, -0.0f, 0.025f}, {5, 0, 5, 5, 0, -5, 0.0f},          {0, 0, 0, 0.1f, 0, 0, 0.2f},
      {-1, 0, -1, -2, 0, 1e-30f, 0.025f},
  };
  std::mt19937 rng(25);
  std::uniform_real_distribution<float> coord(-40.0f, 40.0f), near(-0.3f, 0.3f), dist(0.0f, 0.2f);
  std::uniform_int_distribution<size_t> count(1, StepBatch::kSize);
  for (StepIsa isa : {StepIsa::Sse2, StepIsa::Avx, StepIsa::Wasm}) {
    // An instruction set this machine cannot run is skipped, so a pass speaks only for those it
    // can.
    if (!Game::CanRun(isa)) continue;
    SCOPED_TRACE(static_cast<int>(isa));
    StepBatch ref{}, got{};
    for (int round = 0; round < 300; ++round) {
      const size_t n = round == 0 ? std::size(border) : count(rng);
      for (size_t k = 0; k < n; ++k) {
        Lane l{coord(rng), coord(rng), coord(rng), 0, 0, 0, dist(rng)};
        // Half the lanes close to their target, where arrivals happen.
        const bool close = k % 2 == 0;
        l.gx = close ? l.px + near(rng) : coord(rng);
        l.gy = close ? l.py : coord(rng);
        l.gz = close ? l.pz + near(rng) : coord(rng);
        Put(ref, k, round == 0 ? border[k] : l);
      }
      got = ref;
      Game::StepWalkers(ref, n, StepIsa::Scalar);
      Game::StepWalkers(got, n, isa);
      const std::pair<const float*, const float*> columns[] = {
          {ref.nx, got.nx}, {ref.ny, got.ny}, {ref.nz, got.nz}, {ref.qy, got.qy}, {ref.qw, got.qw}};
      // Just the first n lanes are compared; what a wide step leaves in the lanes beyond them is
      // not checked.
      for (const auto& [a, b] : columns) ASSERT_EQ(std::memcmp(a, b, n * sizeof(float)), 0) << "round " << round;
      ASSERT_EQ(std::memcmp(ref.moved, got.moved, n * sizeof(int32_t)), 0) << "round " << round;
      ASSERT_EQ(std::memcmp(ref.arrived, got.arrived, n * sizeof(int32_t)), 0) << "round " << round;
    }
  }
}
