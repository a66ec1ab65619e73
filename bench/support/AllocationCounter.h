// Counts heap allocations made through operator new, so benchmarks can show that a hot path makes none.
// Link the bench_allocation_counter target; it replaces the global operator new for the whole program.
//
// To find where a stray allocation comes from, run a benchmark with DUSTOPOLIS_ALLOC_TRAP=<n>: after it
// calls ArmAllocationTrap, the first n allocations print a raw backtrace to stderr (resolve the
// "binary(+0x...)" frames with `addr2line -f -C -i -e binary 0x...`).
#pragma once

namespace Bench {

/// Allocations made through any form of operator new since the program started.
long AllocationCount();

/// Starts printing backtraces of allocations if DUSTOPOLIS_ALLOC_TRAP is set; call it after warm-up.
void ArmAllocationTrap();

/// Stops printing backtraces (e.g. before the benchmark tears its scene down).
void DisarmAllocationTrap();

}  // namespace Bench
