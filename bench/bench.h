#pragma once

// The benchmark: each path of the program that a user waits for, timed from its start until the
// window has painted what it shows, each run paired with the path's floor (the plainest
// statements that yield the same figures, read in the plainest way the backend offers) in the
// same loop, and the figures the window shows checked exactly against a reference computed from
// the stored rows. It prints one table: path, now, floor, ratio, the ratio again as the first work
// of a process of its own (so that nothing earlier rows left in the heap helps or hinders it), goal,
// which goal was met in both, and the peak memory of that process from the start of the row's runs
// (under 200 MB).
//
//   build/bench/airsteward_bench [--phones N] [--months M] [--runs R] [--only TEXT] [--rebuild]
//
// Sizes: 200, 2,000 (the default) or 20,000 phones, 60 (the default) or 240 months of usage and
// costs per phone. The database of a size is built once and kept beside the program
// (bench-data/); every entry works on a copy of it, on the embedded file or through the SQLite
// ODBC driver over the same file.
//
// Adding an entry for a new window is a file of its own, bench/<window>_bench.cpp:
//
//   #include "bench.h"
//
//   BENCH_ENTRY(80, bench::Backend::Embedded, "user summary, {phones} phones")
//   {
//       return bench::ratioRow(run, 4.0, run.paired(
//           [&] { /* untimed: open the window, make it wait for its fill */ },
//           [&] { return bench::untilPainted(views, [&] { /* the fill */ }); /* then check */ },
//           [&] { /* the floor: plain statements, timed, their figures checked */ }));
//   }
//
// The number orders the table; {phones} and {months} in the path are replaced by the size.
// bench::Database says what the database holds, reference.h computes figures from its rows and
// floor.h reads plainly on either backend. A figure that differs from the reference, or a box the
// window shows unasked, stops the bench with the reason.

#include "bench_database.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace bench {

enum class Backend { Embedded, Odbc };

struct Options
{
    int phones = 2000;
    int months = 60;
    int runs = 5;
    QString only; // run only the entries whose path holds this text
    bool rebuild = false;
};

// One paired run: the path and its floor, in milliseconds.
struct Timing
{
    double now = 0;
    double floor = 0;
};

// One line of the table. `met` says whether the row's bound was kept; `reached` names the goal it
// meets ("2x", "one frame", "4x only" when above 2x yet within its bound).
struct Row
{
    QString now, floor, ratio, goal;
    bool met = true;
    QString reached;
};

// What an entry is given: the size, the database, the backend, and a fixture whose working
// database is a fresh copy of the built one.
class Run
{
public:
    Run(const Options &options, const Database &db, Backend backend);
    ~Run();

    const Options &options;
    const Database &db;
    const Backend backend;
    testsupport::Fixture &fixture() { return *m_fixture; }

    // The working database back to the built one (for entries that change rows).
    void restore();
    // Runs one untimed warm-up pair, then options.runs pairs (at most `atMost`), the path first
    // in even runs and the floor first in odd ones. `prepare` runs untimed before each timing of
    // the path. A path without a floor passes none.
    std::vector<Timing> paired(const std::function<void()> &prepare, const std::function<double()> &now,
                               const std::function<double()> &floor, int atMost = 1000);
    // Closes every window the entry opened and checks that it showed no box unasked.
    void closeWindows();

private:
    std::unique_ptr<testsupport::Fixture> m_fixture;
};

using EntryFunction = Row (*)(Run &);

// Registers an entry (BENCH_ENTRY does it).
struct Register
{
    Register(int order, Backend backend, const char *path, EntryFunction function);
};

#define BENCH_CAT2(a, b) a##b
#define BENCH_CAT(a, b) BENCH_CAT2(a, b)
#define BENCH_ENTRY(order, backend, path)                                                                    \
    static bench::Row BENCH_CAT(benchEntry, __LINE__)(bench::Run & run);                                     \
    static const bench::Register BENCH_CAT(benchRegister, __LINE__)(order, backend, path,                    \
                                                                    &BENCH_CAT(benchEntry, __LINE__));       \
    static bench::Row BENCH_CAT(benchEntry, __LINE__)([[maybe_unused]] bench::Run & run)

// Stops the bench: a figure was wrong or the path failed.
[[noreturn]] void fail(const QString &why);

// A stopwatch in milliseconds.
class Stopwatch
{
public:
    Stopwatch();
    double ms() const;

private:
    QElapsedTimer m_timer;
};

// Runs `work` (which changes what the views show) and processes events until each view has
// painted after it; returns the milliseconds from the start of the work. The views' window must
// be shown.
double untilPainted(const QList<QWidget *> &views, const std::function<void()> &work);
// Shows a window and waits until it is on the (offscreen) screen and painted.
void showAndSettle(QWidget *window);

// The median of the timings' `now`, `floor` and of their pairwise ratio.
double medianNow(const std::vector<Timing> &t);
double medianFloor(const std::vector<Timing> &t);
double medianRatio(const std::vector<Timing> &t);

// What a timing runs until: the work done, or the window painted.
enum class Until { Done, Painted };

// The house goal beside a floor: within 2x of it, or, for a timing until painted whose floor is
// under 5 ms, painted within one display frame.
inline constexpr double kGoalRatio = 2;
inline constexpr double kFrameMs = 16;
inline constexpr double kFrameFloorMs = 5;

// A row timed against its floor: its bound is `within` times the floor (4x for every row), its
// goal the house goal above.
Row ratioRow(const std::vector<Timing> &t, double within, Until until = Until::Done);
// A row whose goal is a time ("under 1 s"), with no floor.
Row underRow(const std::vector<Timing> &t, double underMs);

// "1,234 ms", "56.7 ms", "0.42 ms".
QString msText(double ms);
// "2,000".
QString countText(qint64 n);

} // namespace bench
