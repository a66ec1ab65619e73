/*
 * Steps a batch of walkers with the instruction set the caller names. BestStepIsa picks one
 * through CanRun, and StepWalkers passes the batch to StepLanes over a register wrapper, to the
 * AVX build or to the scalar loop. The paths must agree bit for bit, so a change to the arithmetic
 * belongs in both StepMath and StepLanes.
 */
#include "game/city/WalkStep.h"

#include "game/city/Person.h"
#include "game/city/WalkStepLanes.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define DUSTOPOLIS_WALK_X86 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace Game {

namespace WalkStepDetail {

#ifdef DUSTOPOLIS_WALK_X86
void StepAvx(StepBatch& batch, size_t n);  // WalkStepAvx.cpp

namespace {

struct Sse2 {
  using F = __m128;
  static constexpr size_t kWidth = 4;
  // An aligned load: it needs a multiple of 16 bytes, which holds because the batch arrays are
  // aligned to 32 and the index moves four floats at a time.
  static F Load(const float* p) { return _mm_load_ps(p); }
  static void Store(float* p, F v) { _mm_store_ps(p, v); }
  // The cast keeps the bits and converts nothing, so a true lane is stored as -1.
  static void StoreMask(int32_t* p, F m) { _mm_store_si128(reinterpret_cast<__m128i*>(p), _mm_castps_si128(m)); }
  static F Set(float v) { return _mm_set1_ps(v); }
  static F Add(F a, F b) { return _mm_add_ps(a, b); }
  static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
  static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F Div(F a, F b) { return _mm_div_ps(a, b); }
  static F Sqrt(F a) { return _mm_sqrt_ps(a); }
  static F Abs(F a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
  // Flips the sign bit, so 0 becomes -0 just as scalar negation does; 0 - a would give +0.
  static F Neg(F a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }
  static F Gt(F a, F b) { return _mm_cmpgt_ps(a, b); }
  static F Ge(F a, F b) { return _mm_cmpge_ps(a, b); }
  static F Lt(F a, F b) { return _mm_cmplt_ps(a, b); }
  static F Le(F a, F b) { return _mm_cmple_ps(a, b); }
  static F Or(F a, F b) { return _mm_or_ps(a, b); }
  static F Not(F m) { return _mm_xor_ps(m, _mm_castsi128_ps(_mm_set1_epi32(-1))); }
  static F Select(F m, F a, F b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
};

}  // namespace
#elif defined(__wasm_simd128__)
namespace {

struct Wasm {
  using F = v128_t;
  static constexpr size_t kWidth = 4;
  static F Load(const float* p) { return wasm_v128_load(p); }
  static void Store(float* p, F v) { wasm_v128_store(p, v); }
  static void StoreMask(int32_t* p, F m) { wasm_v128_store(p, m); }
  static F Set(float v) { return wasm_f32x4_splat(v); }
  static F Add(F a, F b) { return wasm_f32x4_add(a, b); }
  static F Sub(F a, F b) { return wasm_f32x4_sub(a, b); }
  static F Mul(F a, F b) { return wasm_f32x4_mul(a, b); }
  static F Div(F a, F b) { return wasm_f32x4_div(a, b); }
  static F Sqrt(F a) { return wasm_f32x4_sqrt(a); }
  static F Abs(F a) { return wasm_f32x4_abs(a); }
  static F Neg(F a) { return wasm_f32x4_neg(a); }
  static F Gt(F a, F b) { return wasm_f32x4_gt(a, b); }
  static F Ge(F a, F b) { return wasm_f32x4_ge(a, b); }
  static F Lt(F a, F b) { return wasm_f32x4_lt(a, b); }
  static F Le(F a, F b) { return wasm_f32x4_le(a, b); }
  static F Or(F a, F b) { return wasm_v128_or(a, b); }
  static F Not(F m) { return wasm_v128_not(m); }
  // The intrinsic takes the mask last, and picks a where its bits are set.
  static F Select(F m, F a, F b) { return wasm_v128_bitselect(a, b, m); }
};

}  // namespace
#endif

void StepScalar(StepBatch& b, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    const Step st = StepMath({b.px[k], b.py[k], b.pz[k]}, {b.gx[k], b.gy[k], b.gz[k]}, b.dist[k]);
    b.nx[k] = st.position.x;
    b.ny[k] = st.position.y;
    b.nz[k] = st.position.z;
    b.qy[k] = st.yaw.y;
    b.qw[k] = st.yaw.w;
    // -1 has all bits set, matching the masks the vector paths store.
    b.moved[k] = st.moved ? -1 : 0;
    b.arrived[k] = st.arrived ? -1 : 0;
  }
}

}  // namespace WalkStepDetail

bool CanRun(StepIsa isa) {
  switch (isa) {
#ifdef DUSTOPOLIS_WALK_X86
    // Checks the system saves the wide registers too, not only the instructions.
    case StepIsa::Avx: return __builtin_cpu_supports("avx");
    // Shares the true below with Scalar; kinds not compiled into this build reach default.
    case StepIsa::Sse2:  // part of every x86-64
#elif defined(__wasm_simd128__)
    case StepIsa::Wasm:
#endif
    case StepIsa::Scalar: return true;
    default: return false;
  }
}

StepIsa BestStepIsa() {
  // Widest first, since the first kind that can run wins.
  for (StepIsa isa : {StepIsa::Avx, StepIsa::Sse2, StepIsa::Wasm})
    if (CanRun(isa)) return isa;
  return StepIsa::Scalar;
}

void StepWalkers(StepBatch& batch, size_t n, StepIsa isa) {
  using namespace WalkStepDetail;
  switch (isa) {
#ifdef DUSTOPOLIS_WALK_X86
    // Whole registers are written: n = 5 runs at i = 0 and 4 and fills lanes 0 to 7, so callers
    // read only the first n.
    case StepIsa::Sse2: return StepLanes<Sse2>(batch, n);
    // Support is not checked again here, so the caller must have asked CanRun or BestStepIsa.
    case StepIsa::Avx: return StepAvx(batch, n);
#elif defined(__wasm_simd128__)
    case StepIsa::Wasm: return StepLanes<Wasm>(batch, n);
#endif
    // Takes Scalar and also any kind this build has no case for.
    default: return StepScalar(batch, n);
  }
}

}  // namespace Game
