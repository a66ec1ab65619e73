#pragma once
#include <cstddef>
#include <cstdint>

namespace Game {

/// One batch of walker steps as plain arrays: where each walker stands, the point it walks to and how
/// far it goes this frame in; its new position, the yaw quaternion's y and w, and the masks of moved
/// and arrived (all bits set or none) out. The arithmetic is StepMath's, lane for lane.
struct StepBatch {
  static constexpr size_t kSize = 64;
  alignas(32) float px[kSize], py[kSize], pz[kSize];
  alignas(32) float gx[kSize], gy[kSize], gz[kSize];
  alignas(32) float dist[kSize];
  alignas(32) float nx[kSize], ny[kSize], nz[kSize];
  alignas(32) float qy[kSize], qw[kSize];
  alignas(32) int32_t moved[kSize], arrived[kSize];
};

/// How a batch is computed. Every kind gives the same bits: the vector ones do StepMath's operations
/// in its order, with no fused multiply-add.
enum class StepIsa {
  Scalar,  // StepMath one walker at a time: the reference
  Sse2,    // four at a time, on every x86-64
  Avx,     // eight at a time, where the processor and the system allow it
  Wasm,    // four at a time, in the browser
};

/// The widest kind this machine runs.
StepIsa BestStepIsa();
/// True when this build and machine can run isa.
bool CanRun(StepIsa isa);
/// Steps lanes [0, n) of the batch; n is at most kSize. Lanes past n up to the next multiple of eight
/// may be written.
void StepWalkers(StepBatch& batch, size_t n, StepIsa isa);

}  // namespace Game
