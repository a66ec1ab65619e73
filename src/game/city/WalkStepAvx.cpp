// The batch step eight walkers at a time. This file alone is built for AVX and is only called once the
// processor and the system are known to support it; it includes nothing with inline code of its own,
// so no AVX instruction can leak into code shared with the rest of the program.
#include <immintrin.h>

#include "game/city/WalkStepLanes.h"

namespace Game::WalkStepDetail {

namespace {

struct Avx {
  using F = __m256;
  static constexpr size_t kWidth = 8;
  static F Load(const float* p) { return _mm256_load_ps(p); }
  static void Store(float* p, F v) { _mm256_store_ps(p, v); }
  static void StoreMask(int32_t* p, F m) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), _mm256_castps_si256(m)); }
  static F Set(float v) { return _mm256_set1_ps(v); }
  static F Add(F a, F b) { return _mm256_add_ps(a, b); }
  static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
  static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F Div(F a, F b) { return _mm256_div_ps(a, b); }
  static F Sqrt(F a) { return _mm256_sqrt_ps(a); }
  static F Abs(F a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
  static F Neg(F a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
  static F Gt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static F Ge(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  static F Lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static F Le(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  static F Or(F a, F b) { return _mm256_or_ps(a, b); }
  static F Not(F m) { return _mm256_xor_ps(m, _mm256_castsi256_ps(_mm256_set1_epi32(-1))); }
  // Masks, not a blend: the compiler turns a blend of a comparison back into lane-by-lane branches.
  static F Select(F m, F a, F b) { return _mm256_or_ps(_mm256_and_ps(m, a), _mm256_andnot_ps(m, b)); }
};

}  // namespace

void StepAvx(StepBatch& batch, size_t n) { StepLanes<Avx>(batch, n); }

}  // namespace Game::WalkStepDetail
