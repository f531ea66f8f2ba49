#pragma once
// What the benchmark programs report besides Google Benchmark's mean: quantiles of per-iteration samples,
// which stay readable on a busy machine where a few slow iterations pull the mean up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

/// The q-quantile (0..1) of the samples by nearest rank; 0 without samples.
inline double Percentile(std::vector<double> samples, double q) {
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    auto rank = static_cast<size_t>(q * static_cast<double>(samples.size()));
    return samples[std::min(samples.size() - 1, rank)];
}

/// Adds "<median>" and "<p99>" counters of the samples multiplied by `scale` (e.g. seconds to µs).
inline void ReportPercentiles(benchmark::State& state, const std::vector<double>& samples,
                              const std::string& medianName, const std::string& p99Name, double scale = 1.0) {
    if (samples.empty()) {
        return;
    }
    state.counters[medianName] = Percentile(samples, 0.5) * scale;
    state.counters[p99Name] = Percentile(samples, 0.99) * scale;
}

}  // namespace bench
