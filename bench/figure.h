#pragma once
// The figures the game's goals are stated in, printed as soon as they are measured: one line with
// the figure, what it was measured beside in the same run, the ratio where there is one, and the
// goal with whether this run meets it. The same numbers go to the benchmark's counters.

#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace figure {

// The whole process's CPU time (every thread: the raster pool, the decoders), in seconds.
inline double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

inline double worst(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

inline double mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / double(values.size());
}

// ">> <what>: <measured> | goal: <goal> | meets it" (or "MISSES it").
inline void print(const QString& what, const QString& measured, const QString& goal, bool met) {
    std::printf("\n>> %s: %s | goal: %s | %s\n", qPrintable(what), qPrintable(measured),
                qPrintable(goal), met ? "meets it" : "MISSES it");
    std::fflush(stdout);
}

inline QString ms(double seconds) {
    return QString::number(seconds * 1e3, 'f', 2) + QStringLiteral(" ms");
}
inline QString times(double ratio) { return QString::number(ratio, 'f', 2) + QStringLiteral("x"); }

}  // namespace figure
