#pragma once

namespace Platform {

/// Named easing curves: progress t in [0, 1] to eased progress (OutBack overshoots above 1).
enum class Ease { Linear, OutCubic, OutBack };

/// Eased progress of t (clamped to [0, 1]); 0 at 0 and exactly 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace Platform
