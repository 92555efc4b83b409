#pragma once
// Counts heap allocations made through operator new, for the tests and benchmarks that
// prove a steady-state frame allocates nothing. Linking this replaces the global
// allocation functions of the program (every form, so new and delete always match).
namespace test {

// Allocations since the program started; compare two readings around the work.
long AllocationCount();

}  // namespace test
