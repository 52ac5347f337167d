// A save on a share reached by its address (the tests' own Samba server on a loopback address),
// counted in calls to the server through Samba's client library and timed, against a plain
// create-and-rename of the same bytes through the same library: a new name, and a replace of the
// file a reading found. Needs root (the server runs as the test's child) and Samba (package
// samba).
//
//   BM_PlainNewName   temporary created, written, closed, renamed onto a free name
//   BM_SaveNewName    platform::saveFile told the name is free
//   BM_PlainReplace   the same onto an existing name (the library unlinks it and renames again)
//   BM_SaveReplace    platform::saveFile told the file a reading found there
//
// The "calls" counter is the calls that reach the server per save; the figures compare against
// at most 4 more calls than the plain one on a new name, 7 more on a replace.
#include "platform/core/readfile.h"
#include "platform/core/savefile.h"
#include "platform/core/share.h"
#include "support/sambashare.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>

namespace {

testsupport::SambaShare* served = nullptr;
const QByteArray Bytes = QByteArray("an order line\r\n").repeated(150);
const QString Name = QStringLiteral("6.25Smith.DAT");

QByteArray url(const QByteArray& name)
{
    return served->url() + '/' + name;
}

void plain(const QByteArray& target)
{
    const QByteArray temporary = url(".plain-temporary");
    const auto file = platform::share::open(temporary, O_CREAT | O_EXCL | O_WRONLY, 0600);
    platform::share::write(*file, Bytes.constData(), size_t(Bytes.size()));
    platform::share::close(*file);
    platform::share::rename(temporary, target);
}

void report(benchmark::State& state, quint64 calls)
{
    state.counters["calls"] = double(calls) / double(state.iterations());
}

void BM_PlainNewName(benchmark::State& state)
{
    quint64 calls = 0;
    for (auto _ : state) {
        const quint64 before = platform::share::requests();
        plain(url("new.DAT"));
        calls += platform::share::requests() - before;
        state.PauseTiming();
        platform::share::unlink(url("new.DAT"));
        state.ResumeTiming();
    }
    report(state, calls);
}

void BM_SaveNewName(benchmark::State& state)
{
    const platform::Folder folder = platform::Folder::open(served->url());
    quint64 calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const platform::SaveExpectation free
            = platform::SaveExpectation::seen(platform::readFileAt(folder, Name, 1 << 20), 1 << 20);
        state.ResumeTiming();
        const quint64 before = platform::share::requests();
        if (platform::saveFile(folder, Name, Bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, free)
                .outcome
            != platform::SaveResult::Saved)
            state.SkipWithError("not saved");
        calls += platform::share::requests() - before;
        state.PauseTiming();
        platform::share::unlink(url(Name.toUtf8()));
        state.ResumeTiming();
    }
    report(state, calls);
}

void BM_PlainReplace(benchmark::State& state)
{
    plain(url("old.DAT"));
    quint64 calls = 0;
    for (auto _ : state) {
        const quint64 before = platform::share::requests();
        plain(url("old.DAT"));
        calls += platform::share::requests() - before;
    }
    report(state, calls);
}

void BM_SaveReplace(benchmark::State& state)
{
    const platform::Folder folder = platform::Folder::open(served->url());
    platform::saveFile(folder, Name, Bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    quint64 calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const platform::SaveExpectation seen
            = platform::SaveExpectation::seen(platform::readFileAt(folder, Name, 1 << 20), 1 << 20);
        state.ResumeTiming();
        const quint64 before = platform::share::requests();
        if (platform::saveFile(folder, Name, Bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, seen)
                .outcome
            != platform::SaveResult::Saved)
            state.SkipWithError("not saved");
        calls += platform::share::requests() - before;
    }
    report(state, calls);
}

BENCHMARK(BM_PlainNewName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNewName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReplace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveReplace)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    testsupport::SambaShare share;
    if (!share.start(false)) {
        std::fprintf(stderr, "bench_sharesave: no share: %s\n", qPrintable(share.why()));
        return 1;
    }
    served = &share;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
