#include "Bench.h"

#include <chrono>
#include <cstring>

namespace bench {
std::vector<Case>& Registry() {
  static std::vector<Case> cases;
  return cases;
}
}  // namespace bench

// Runs each case with a growing count until it takes a quarter of a second, then
// reports the best of three such runs.
int main(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : "";
  using clock = std::chrono::steady_clock;
#ifdef _WIN32
  const char* build = "windows";
#else
  const char* build = "native";
#endif
  std::printf("core_bench (%s build)\n", build);
  for (auto& c : bench::Registry()) {
    if (*filter && c.name.find(filter) == std::string::npos) continue;
    uint64_t n = 1;
    double seconds = 0;
    uint64_t bytes = 0;
    for (;;) {
      auto t0 = clock::now();
      bytes = c.run(n);
      seconds = std::chrono::duration<double>(clock::now() - t0).count();
      if (seconds > 0.25 || n > (1ull << 40)) break;
      n *= seconds > 0.01 ? 2 : 10;
    }
    double best = seconds;
    for (int i = 0; i < 2; ++i) {
      auto t0 = clock::now();
      c.run(n);
      double s = std::chrono::duration<double>(clock::now() - t0).count();
      if (s < best) best = s;
    }
    if (c.unit == "MB/s")
      std::printf("  %-44s %10.1f MB/s\n", c.name.c_str(), bytes / best / 1e6);
    else
      std::printf("  %-44s %10.1f ns/call\n", c.name.c_str(), best * 1e9 / n);
  }
  return 0;
}
