#pragma once
// The console table, and for each benchmark the run that stands for it: the
// median of its repetitions, or its one run when it has no repetitions.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                figures_.insert_or_assign(name, run);
                from_median_[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !from_median_[name]) {
                figures_.insert_or_assign(name, run);
            }
        }
    }

    // nullptr when the benchmark did not run.
    const Run* figure(const std::string& name) const {
        auto it = figures_.find(name);
        return it == figures_.end() ? nullptr : &it->second;
    }
    double counter(const std::string& name, const std::string& counter) const {
        const Run* run = figure(name);
        if (!run) return 0;
        auto it = run->counters.find(counter);
        return it == run->counters.end() ? 0 : it->second.value;
    }

private:
    std::map<std::string, Run> figures_;
    std::map<std::string, bool> from_median_;
};

}  // namespace bench
