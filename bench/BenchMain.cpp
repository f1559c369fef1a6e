// tarnel-bench: runs every case with its floor, interleaved and repeated, and prints one table
// of their medians. --quick runs each case once at its smallest size, so the benchmarks cannot
// rot unnoticed; it measures nothing worth reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tarnel::bench {

// Registers every case at its sizes: the smallest only when `quick`.
void RegisterBenchmarks(bool quick);

namespace {

// Collects every repetition, then prints case against floor.
class TTableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            TSamples& samples = m_samples[{run.run_name.function_name, run.run_name.args}];
            samples.nanoseconds.push_back(run.GetAdjustedRealTime());
            for (const auto& [name, counter] : run.counters) {
                samples.counters[name] = counter.value;
            }
        }
    }

    // A case against each of its comparators: its floor (".floor": an lstat per name for the
    // walks, reading each file for opening a set), the listing floor
    // (".listfloor") and the walk as it was before it could list the folder (".today").
    void Finalize() override {
        std::printf("%-24s %8s %11s %19s %19s %19s %10s %16s\n", "case", "N", "time/op", "floor",
                    "listing floor", "today's code", "time/name", "peak memory");
        for (const auto& [key, samples] : m_samples) {
            const auto& [name, args] = key;
            if (name.ends_with(".floor") || name.ends_with(".listfloor") ||
                name.ends_with(".today")) {
                continue;
            }
            const double time = Median(samples.nanoseconds);
            const double names = Counter(samples, "names");
            std::printf("%-24s %8s %11s %19s %19s %19s %10s %16s\n", name.c_str(), args.c_str(),
                        Duration(time).c_str(), Against(time, name + ".floor", args).c_str(),
                        Against(time, name + ".listfloor", args).c_str(),
                        Against(time, name + ".today", args).c_str(),
                        names > 0 ? Duration(time / names).c_str() : "-",
                        Memory(samples, Find(name + ".today", args)).c_str());
        }
    }

private:
    struct TSamples {
        std::vector<double> nanoseconds;
        std::map<std::string, double> counters;
    };

    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    static double Counter(const TSamples& samples, const char* name) {
        const auto found = samples.counters.find(name);
        return found == samples.counters.end() ? 0 : found->second;
    }
    static std::string Fixed(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
    static std::string Duration(double nanoseconds) {
        char text[32];
        if (nanoseconds >= 1e6) {
            std::snprintf(text, sizeof text, "%.2f ms", nanoseconds / 1e6);
        } else if (nanoseconds >= 1e3) {
            std::snprintf(text, sizeof text, "%.2f us", nanoseconds / 1e3);
        } else {
            std::snprintf(text, sizeof text, "%.1f ns", nanoseconds);
        }
        return text;
    }
    const TSamples* Find(const std::string& name, const std::string& args) const {
        const auto found = m_samples.find({name, args});
        return found == m_samples.end() || found->second.nanoseconds.empty() ? nullptr
                                                                             : &found->second;
    }
    // A comparator's time and the case's ratio to it, or "-" where the case has none.
    std::string Against(double time, const std::string& comparator, const std::string& args) const {
        const TSamples* theirs = Find(comparator, args);
        if (theirs == nullptr) {
            return "-";
        }
        const double theirTime = Median(theirs->nanoseconds);
        return Duration(theirTime) + " " + Fixed(time / theirTime) + "x";
    }
    // The peak's rise in MB: against the line's, or per folder entry above today's walk.
    static std::string Memory(const TSamples& samples, const TSamples* today) {
        const double peak = Counter(samples, "peak");
        if (peak <= 0) {
            return "-";
        }
        char text[64];
        const double line = Counter(samples, "line");
        const double entries = Counter(samples, "entries");
        if (line > 0) {
            std::snprintf(text, sizeof text, "%.1f MB %.2fx", peak / 1048576, peak / line);
        } else if (entries > 0 && today != nullptr) {
            std::snprintf(text, sizeof text, "%.2f MB %+.1f B/e", peak / 1048576,
                          (peak - Counter(*today, "peak")) / entries);
        } else {
            std::snprintf(text, sizeof text, "%.2f MB", peak / 1048576);
        }
        return text;
    }

    std::map<std::pair<std::string, std::string>, TSamples> m_samples;
};

}  // namespace
}  // namespace tarnel::bench

int main(int argc, char* argv[]) {
    bool quick = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else {
            arguments.push_back(argv[i]);
        }
    }
    // Cases and floors take turns, and each runs often enough for a steady median.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = quick ? "--benchmark_repetitions=1" : "--benchmark_repetitions=9";
    std::string minTime = quick ? "--benchmark_min_time=0" : "--benchmark_min_time=0.2";
    arguments.insert(arguments.begin() + 1,
                     {interleave.data(), repetitions.data(), minTime.data()});
    int count = static_cast<int>(arguments.size());

    tarnel::bench::RegisterBenchmarks(quick);
    benchmark::Initialize(&count, arguments.data());
    tarnel::bench::TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
