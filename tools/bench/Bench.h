// A small timing harness shared by the benchmark sources: each source registers its
// cases with DORQ_BENCH, and core_bench runs them all and prints one line per case.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// A case runs `iterations` times and reports how much work that was, so that
// the harness can print per-call time or throughput.
struct Case {
  std::string name;
  std::string unit;  // "ns/call" or "MB/s"
  // Runs the work n times; returns bytes processed (0 for per-call cases).
  std::function<uint64_t(uint64_t n)> run;
};

std::vector<Case>& Registry();

struct Registrar {
  Registrar(const char* name, const char* unit, std::function<uint64_t(uint64_t)> fn) {
    Registry().push_back(Case{name, unit, std::move(fn)});
  }
};

// Keeps the optimiser from dropping a computed value.
template <class T>
inline void KeepAlive(const T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace bench

#define DORQ_BENCH_CAT2(a, b) a##b
#define DORQ_BENCH_CAT(a, b) DORQ_BENCH_CAT2(a, b)
#define DORQ_BENCH(name, unit, fn) \
  static bench::Registrar DORQ_BENCH_CAT(bench_reg_, __LINE__)(name, unit, fn)
