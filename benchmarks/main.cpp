// Runs the rows: ours and the baseline in turns, several rounds, and the median of each. Prints a table and the notes,
// and writes the CSV file named by the first argument. Further arguments name the rows to run.
#include "bench.h"

#include <kxlib/kxmodule.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kxbench {
namespace {

struct RowEntry
{
    std::string name;
    double limit;
    Body ours;
    Body baseline;
};

struct NoteEntry
{
    std::string name;
    void (*report)();
};

// Filled by the static initialisers of the rows, whatever their order.
std::vector<RowEntry>& rows()
{
    static std::vector<RowEntry> all;
    return all;
}

std::vector<NoteEntry>& notes()
{
    static std::vector<NoteEntry> all;
    return all;
}

/// Enough rounds that one disturbed by the machine's other work does not move the median.
constexpr int kRounds = 5;
constexpr double kSecondsPerRun = 0.1;

/// Keeps each run's time per iteration, in nanoseconds, by benchmark name.
class Collector : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                m_errors.push_back(run.run_name.function_name + ": " + run.error_message);
            else if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
    }

    double median(const std::string& name) const
    {
        const auto found = m_times.find(name);
        if (found == m_times.end() || found->second.empty())
            return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const size_t middle = times.size() / 2;
        return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }

    const std::vector<std::string>& errors() const { return m_errors; }

private:
    std::map<std::string, std::vector<double>> m_times;
    std::vector<std::string> m_errors;
};

void registerRun(const std::string& name, Body body)
{
    benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kNanosecond)->MinTime(kSecondsPerRun);
}

/// Rounds alternate which of the two goes first, so that neither always finds the caches warmed by the other.
void runRounds(const std::vector<const RowEntry*>& chosen, Collector& collector)
{
    for (int round = 0; round < kRounds; ++round) {
        benchmark::ClearRegisteredBenchmarks();
        for (const RowEntry* row : chosen) {
            if (round % 2 == 0) {
                registerRun(row->name + "/ours", row->ours);
                registerRun(row->name + "/baseline", row->baseline);
            } else {
                registerRun(row->name + "/baseline", row->baseline);
                registerRun(row->name + "/ours", row->ours);
            }
        }
        benchmark::RunSpecifiedBenchmarks(&collector);
    }
}

struct Result
{
    const RowEntry* row;
    double ours;
    double baseline;

    double ratio() const { return baseline > 0 ? ours / baseline : 0; }
    bool passed() const { return ours > 0 && baseline > 0 && ratio() <= row->limit; }
};

void printTable(const std::vector<Result>& results)
{
    std::printf("\n%-24s %12s %12s %8s %8s  %s\n", "row", "ours ns", "baseline ns", "ratio", "limit", "result");
    for (const Result& result : results)
        std::printf("%-24s %12.2f %12.2f %8.3f %8.3f  %s\n", result.row->name.c_str(), result.ours, result.baseline,
                    result.ratio(), result.row->limit, result.passed() ? "pass" : "FAIL");
}

bool writeCsv(const wchar_t* path, const std::vector<Result>& results)
{
    FILE* file = _wfopen(path, L"w");
    if (!file)
        return false;
    std::fprintf(file, "name,ours_ns,baseline_ns,ratio\n");
    for (const Result& result : results)
        std::fprintf(file, "%s,%.3f,%.3f,%.4f\n", result.row->name.c_str(), result.ours, result.baseline,
                     result.ratio());
    return std::fclose(file) == 0;
}

/// The rows named on the command line, all when none is; null when a name matches no row.
std::optional<std::vector<const RowEntry*>> chooseRows(int count, wchar_t** names)
{
    std::vector<const RowEntry*> chosen;
    if (count == 0) {
        for (const RowEntry& row : rows())
            chosen.push_back(&row);
        return chosen;
    }
    for (int index = 0; index < count; ++index) {
        const std::string name = afx::narrow(names[index], CP_UTF8);
        const auto found =
            std::find_if(rows().begin(), rows().end(), [&](const RowEntry& row) { return row.name == name; });
        if (found == rows().end()) {
            std::fprintf(stderr, "error: there is no row \"%s\"\n", name.c_str());
            return std::nullopt;
        }
        chosen.push_back(&*found);
    }
    return chosen;
}

/// The module that the rows run in, as in any host: started and silent.
class BenchModule : public KXLib300::KXModule
{
public:
    KXLib300::KXString getProductName() const override { return L"kxlib benchmarks"; }
};

} // namespace

Row::Row(const char* name, double limit, Body ours, Body baseline)
{
    rows().push_back({name, limit, ours, baseline});
}

Note::Note(const char* name, void (*report)())
{
    notes().push_back({name, report});
}

} // namespace kxbench

int wmain(int argc, wchar_t** argv)
{
    using namespace kxbench;
    if (argc < 2) {
        std::fprintf(stderr, "usage: benchmarks CSV-FILE [ROW...]\n");
        return 2;
    }
    const auto chosen = chooseRows(argc - 2, argv + 2);
    if (!chosen)
        return 2;

    static BenchModule module;
    if (!AfxWinInit(GetModuleHandleW(nullptr), L"", SW_SHOWNORMAL) || !module.InitInstance()) {
        std::fprintf(stderr, "error: the benchmarks' module did not start\n");
        return 1;
    }
    char programName[] = "benchmarks";
    char* benchmarkArguments[] = {programName, nullptr};
    int benchmarkArgumentCount = 1;
    benchmark::Initialize(&benchmarkArgumentCount, benchmarkArguments);

    Collector collector;
    std::printf("Running %zu row(s), %d rounds of ours and the baseline in turns\n", chosen->size(), kRounds);
    std::fflush(stdout);
    runRounds(*chosen, collector);

    std::vector<Result> results;
    for (const RowEntry* row : *chosen)
        results.push_back({row, collector.median(row->name + "/ours"), collector.median(row->name + "/baseline")});
    printTable(results);
    if (!notes().empty()) {
        std::printf("\nNotes\n");
        for (const NoteEntry& note : notes()) {
            std::printf("%s:\n", note.name.c_str());
            std::fflush(stdout);
            note.report();
            std::fflush(stdout);
        }
    }
    for (const std::string& error : collector.errors())
        std::fprintf(stderr, "error: %s\n", error.c_str());

    const bool written = writeCsv(argv[1], results);
    module.ExitInstance();
    if (!written) {
        std::fprintf(stderr, "error: cannot write %s\n", afx::narrow(argv[1], CP_UTF8).c_str());
        return 1;
    }
    const auto failed = std::count_if(results.begin(), results.end(), [](const Result& r) { return !r.passed(); });
    std::printf("\n%zu of %zu row(s) within their limits\n", results.size() - failed, results.size());
    return failed == 0 && collector.errors().empty() ? 0 : 1;
}
