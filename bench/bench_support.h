#pragma once
// Shared by the benchmarks: a benchmark that did not do the work it names stops the whole run
// with an error, so a broken one fails the build's smoke run instead of reporting a figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline void Require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark did not do its work: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(1);
}

// Wall-clock seconds of f(), for baselines timed beside the measured loop.
template <class F>
double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
