/*
 * Replaces the global operator new and delete so that each allocation made through them passes a
 * counter and an optional trap before it reaches malloc or aligned_alloc. The throwing, nothrow,
 * array and aligned forms all end in one of two helpers, which count first and then call the trap.
 * The trap stays silent until it is armed from the environment, and prints only as long as its
 * budget lasts.
 */
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// These atomics are constant-initialised, so they are ready even for allocations made by static
// constructors before main.
std::atomic<long> allocations{0};
std::atomic<bool> armed{false};
std::atomic<long> trapsLeft{0};
thread_local bool inTrap = false;

void Trap(std::size_t n) {
  if (!armed.load(std::memory_order_relaxed) || inTrap) return;
  // fetch_sub returns the value before the subtraction: with a budget of 2, the calls see 2, 1 and
  // 0, and the third prints nothing.
  if (trapsLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
  // An allocation made while the backtrace is taken comes back into Trap on this thread; the flag
  // stops that recursion.
  inTrap = true;
  char line[64];
  const int len = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", n);
  // Writes straight to the descriptor, since stdio buffering could allocate inside the allocator.
  if (len > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(len));
  void* frames[48];
  const int depth = backtrace(frames, 48);
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  inTrap = false;
}

void* Allocate(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trap(n);
  // malloc(0) may return null, which the throwing forms would take for a failure, so at least one
  // byte is requested.
  return std::malloc(n ? n : 1);
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trap(n);
  const auto a = static_cast<std::size_t>(align);
  // For n = 20 and a = 16 this gives 35 / 16 * 16 = 32; n = 0 gives 0, and the next line then asks
  // for one full alignment unit.
  const std::size_t rounded = (n + a - 1) / a * a;  // aligned_alloc wants a multiple of the alignment
  return std::aligned_alloc(a, rounded ? rounded : a);
}

}  // namespace

long Bench::AllocationCount() { return allocations.load(std::memory_order_relaxed); }

void Bench::ArmAllocationTrap() {
  const char* env = std::getenv("DUSTOPOLIS_ALLOC_TRAP");
  if (!env || !*env) return;
  long n = std::strtol(env, nullptr, 10);
  // Text that is not a number parses as 0, so it gets the default of 50 just as zero and negative
  // values do.
  if (n <= 0) n = 50;
  // The first backtrace() loads the unwinder, which allocates; do it before arming.
  void* frames[4];
  backtrace(frames, 4);
  trapsLeft.store(n, std::memory_order_relaxed);
  armed.store(true, std::memory_order_relaxed);
}

void Bench::DisarmAllocationTrap() { armed.store(false, std::memory_order_relaxed); }

// malloc/free back the counting operator new; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, which counts, so an array is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(n, a);
}
// Every form of delete can use free, because it accepts blocks from both malloc and aligned_alloc,
// as well as null.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
