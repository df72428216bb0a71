#pragma once
// Included once by a benchmark program that compares its figures with reference loops measured in
// the same run: the console output, then for each pair the median of the per-repetition ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace BenchSupport {

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // `ours` over `reference`, by benchmark name and arguments ("BM_Frame/10000").
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                std::string name = run.run_name.function_name;
                if (!run.run_name.args.empty()) {
                    name += "/" + run.run_name.args;
                }
                times_[name].push_back(run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        for (const auto& [ours, reference] : pairs_) {
            const auto a = times_.find(ours);
            const auto b = times_.find(reference);
            if (a == times_.end() || b == times_.end()) {
                continue;
            }
            std::vector<double> ratios;
            for (std::size_t i = 0; i < std::min(a->second.size(), b->second.size()); ++i) {
                ratios.push_back(a->second[i] / b->second[i]);
            }
            std::sort(ratios.begin(), ratios.end());
            const std::size_t n = ratios.size();
            const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
            std::printf("ratio %s / %s: %.2f (median of %zu)\n", ours.c_str(), reference.c_str(), median, n);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, std::vector<double>> times_;
};

// The body of main: runs the benchmarks and prints the ratios of `pairs`.
inline int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
