// A benchmark row times the library against a baseline that does the same work directly.
#pragma once

#include <benchmark/benchmark.h>

namespace kxbench {

using Body = void (*)(benchmark::State&);

/// Define one at namespace scope. `limit` is the highest acceptable ratio of our time to the baseline's.
struct Row
{
    Row(const char* name, double limit, Body ours, Body baseline);
};

/// A figure that is no ratio: `report` prints it below the table.
struct Note
{
    Note(const char* name, void (*report)());
};

} // namespace kxbench
