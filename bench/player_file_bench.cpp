// The player file at its largest (32,768 records, 2.9 MB): deleting one record against a
// plain copy of the file (read whole, write whole, fsync), a search in which no handle
// matches against reading the file whole once, and one edit (name check, lock, re-read,
// write) against writing the record as shown. Prints the two ratios and the edit's cost at
// the end; the limits are 2, 3 and a millisecond per edit.
//   build/player_file_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MedianReporter.h"
#include "PlainFile.h"
#include "players/PlayerFile.h"
#include "support/Fixtures.h"

namespace {

std::string LargePlayerFile() {
  std::string bytes(static_cast<size_t>(MostPlayers) * PlayerRecordSize, '\0');
  for (long i = 0; i < MostPlayers; ++i) {
    PlayerRecord p;
    p.Name = "Player Number " + std::to_string(i + 1);
    p.Handle = "Handle" + std::to_string(i + 1);
    p.Account = static_cast<uint8_t>(i % 200);
    p.FightsLeft = static_cast<uint8_t>(i % 100);
    p.Alive = 1;
    EncodePlayerRecord(p, reinterpret_cast<uint8_t*>(bytes.data()) + i * PlayerRecordSize);
  }
  return bytes;
}

// One private drive C: for the whole run, holding the file under test.
struct BenchDrive {
  TempDrive drive;
  std::string contents = LargePlayerFile();
  void Restore() { drive.WriteFile("FPLYRS.DAT", contents); }
};

BenchDrive& Drive() {
  static BenchDrive bench;
  return bench;
}

// ---- Delete against a plain copy ----

void BM_PlainCopy(benchmark::State& state) {
  BenchDrive& bench = Drive();
  const std::string from = bench.drive.Path("FPLYRS.DAT").string();
  const std::string to = bench.drive.Path("COPY.DAT").string();
  for (auto _ : state) {
    state.PauseTiming();
    bench.Restore();
    state.ResumeTiming();
    WritePlainFile(to, ReadPlainFile(from, bench.contents.size()));
  }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeleteOneRecord(benchmark::State& state) {
  BenchDrive& bench = Drive();
  for (auto _ : state) {
    state.PauseTiming();
    bench.Restore();
    RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
    state.ResumeTiming();
    DeletePlayerRecord(file, "FPLYRS.DAT", MostPlayers / 2);
    file.Close();
  }
}
BENCHMARK(BM_DeleteOneRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- A search without a match against one whole read ----

void BM_ReadWholeFile(benchmark::State& state) {
  BenchDrive& bench = Drive();
  bench.Restore();
  const int fd = open(bench.drive.Path("FPLYRS.DAT").c_str(), O_RDONLY);
  Check(fd >= 0, "open");
  for (auto _ : state) benchmark::DoNotOptimize(ReadWhole(fd, bench.contents.size()));
  close(fd);
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchWithoutMatch(benchmark::State& state) {
  Drive().Restore();
  RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
  std::string handle;
  for (auto _ : state) {
    file.Seek(0);
    Check(FindNextHandle(file, "zq", &handle) == -1, "a match");
  }
  file.Close();
}
BENCHMARK(BM_SearchWithoutMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- One edit: the record as shown written back, against re-read under a lock ----

// The add-on's directory two levels down, as on a board, so the name check walks a path.
constexpr const char* EditedFile = "C:\\BBS\\FLUSHKO\\FPLYRS.DAT";

RecordFile OpenEditedFile() {
  BenchDrive& bench = Drive();
  if (!bench.drive.Exists("BBS/FLUSHKO/FPLYRS.DAT")) bench.drive.WriteFile("BBS/FLUSHKO/FPLYRS.DAT", bench.contents);
  return RecordFile::OpenExisting(EditedFile, PlayerRecordSize);
}

// The edit as it was before the merge: the record as shown written back whole, unlocked.
void BM_EditWriteShown(benchmark::State& state) {
  RecordFile file = OpenEditedFile();
  PlayerRecord shown = ReadPlayerRecord(file, MostPlayers / 2);
  uint8_t bytes[PlayerRecordSize];
  for (auto _ : state) {
    shown.Laid = shown.Laid == 0 ? 1 : 0;
    EncodePlayerRecord(shown, bytes);
    file.Seek(MostPlayers / 2);
    file.Write(bytes);
  }
  file.Close();
}
BENCHMARK(BM_EditWriteShown)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EditMerged(benchmark::State& state) {
  RecordFile file = OpenEditedFile();
  uint8_t wanted = 0;
  for (auto _ : state) {
    wanted = wanted == 0 ? 1 : 0;
    UpdatePlayerRecord(file, EditedFile, MostPlayers / 2, [&](PlayerRecord& p) { p.Laid = wanted; });
  }
  file.Close();
}
BENCHMARK(BM_EditMerged)->Unit(benchmark::kMicrosecond)->UseRealTime();

void Ratio(MedianReporter& report, const char* what, const std::string& measured, const std::string& baseline,
           double limit) {
  const double a = report.Median(measured), b = report.Median(baseline);
  if (a == 0 || b == 0) return;
  std::printf("%-36s %6.2f  (limit %.0f)\n", what, a / b, limit);
}

// The two ratios and the edit's cost, from the median wall times.
void Summary(MedianReporter& report) {
  Ratio(report, "delete / plain copy", "BM_DeleteOneRecord", "BM_PlainCopy", 2);
  Ratio(report, "search without match / whole read", "BM_SearchWithoutMatch", "BM_ReadWholeFile", 3);
  const double merged = report.Median("BM_EditMerged"), shown = report.Median("BM_EditWriteShown");
  if (merged > 0 && shown > 0)
    std::printf("%-36s %6.1f us, %.1f us more than writing the shown record  (limit 1000)\n", "one edit, merged",
                merged, merged - shown);
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Summary); }
