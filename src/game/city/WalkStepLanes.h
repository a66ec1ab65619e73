#pragma once
// Private to the walkers: the batch step written once over a vector type L (a struct of static
// operations on its register type F, L::kWidth floats wide), built for each instruction set in its
// own file. Each line is one of StepMath's operations in StepMath's order, so that every lane gives
// the scalar step's bits.
#include "game/city/WalkStep.h"

namespace Game::WalkStepDetail {

template <class L>
inline void StepLanes(StepBatch& b, size_t n) {
  using F = typename L::F;
  const F zero = L::Set(0.0f), one = L::Set(1.0f), still = L::Set(1e-5f), near = L::Set(0.1f);
  for (size_t i = 0; i < n; i += L::kWidth) {
    const F px = L::Load(b.px + i), py = L::Load(b.py + i), pz = L::Load(b.pz + i);
    const F dist = L::Load(b.dist + i);
    const F vx = L::Sub(L::Load(b.gx + i), px);
    const F vy = L::Sub(L::Load(b.gy + i), py);
    const F vz = L::Sub(L::Load(b.gz + i), pz);
    const F len = L::Sqrt(L::Add(L::Add(L::Mul(vx, vx), L::Mul(vy, vy)), L::Mul(vz, vz)));
    const F moved = L::Gt(len, still);
    const F k = L::Div(dist, L::Select(moved, len, one));
    L::Store(b.nx + i, L::Select(moved, L::Add(px, L::Mul(vx, k)), px));
    L::Store(b.ny + i, L::Select(moved, L::Add(py, L::Mul(vy, k)), py));
    L::Store(b.nz + i, L::Select(moved, L::Add(pz, L::Mul(vz, k)), pz));
    // The yaw toward (vx, vz), as Quaternion::YawToward makes it.
    const F flat = L::Sqrt(L::Add(L::Mul(vx, vx), L::Mul(vz, vz)));
    const F front = L::Ge(vz, zero);
    const F along = L::Add(flat, L::Abs(vz));
    const F sine = L::Select(front, L::Abs(vx), along);
    const F cosine = L::Select(front, L::Select(L::Lt(vx, zero), L::Neg(along), along), vx);
    const F n2 = L::Add(L::Mul(sine, sine), L::Mul(cosine, cosine));
    const F some = L::Gt(n2, zero);
    const F inv = L::Div(one, L::Sqrt(L::Select(some, n2, one)));
    L::Store(b.qy + i, L::Select(some, L::Mul(sine, inv), zero));
    L::Store(b.qw + i, L::Select(some, L::Mul(cosine, inv), one));
    L::StoreMask(b.moved + i, moved);
    L::StoreMask(b.arrived + i, L::Or(L::Not(moved), L::Le(L::Abs(L::Sub(len, dist)), near)));
  }
}

}  // namespace Game::WalkStepDetail
