// Counts heap allocations made through operator new, so benchmarks can show that a hot path makes none.
// Link the bench_allocation_counter target; it replaces the global operator new for the whole program.
#pragma once

namespace Bench {

/// Allocations made through operator new (single and array forms) since the program started.
long AllocationCount();

}  // namespace Bench
