// The player file at its largest (32,768 records, 2.9 MB) through the command line: export
// to JSON and import of that JSON (validation, encoding and the safe replace), against a plain
// read and a plain write (fsync included) of the file in the same run, and against the JSON
// library's reader alone over the same text. Prints each time beside the plain one; the aim
// is under 100 ms each.
//   build/cli_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "players/PlayerFile.h"
#include "MedianReporter.h"
#include "PlainFile.h"
#include "support/Fixtures.h"

namespace {

std::string LargePlayerFile() {
  std::string bytes(static_cast<size_t>(MostPlayers) * PlayerRecordSize, '\0');
  for (long i = 0; i < MostPlayers; ++i) {
    PlayerRecord p;
    p.Name = "Player Number " + std::to_string(i + 1) + " `4the \x8Erdbeer";
    p.Handle = "Handle" + std::to_string(i + 1);
    p.Account = static_cast<uint8_t>(i % 200);
    p.BeerChallenges = static_cast<int16_t>(i);
    p.FightsLeft = static_cast<uint8_t>(i % 100);
    p.Alive = 1;
    p.Bytes[79] = static_cast<uint8_t>(i);
    EncodePlayerRecord(p, reinterpret_cast<uint8_t*>(bytes.data()) + i * PlayerRecordSize);
  }
  return bytes;
}

// One private drive C: for the whole run, the file under test in its current directory.
struct BenchDrive {
  TempDrive drive;
  std::string contents = LargePlayerFile();
  std::string json;
  BenchDrive() {
    Restore();
    json = Command({"export", "players"});
    drive.WriteFile("players.json", json);
  }
  void Restore() { drive.WriteFile("FPLYRS.DAT", contents); }
  static std::string Command(std::vector<std::string> arguments) {
    std::vector<const char*> argv{"flushcfg"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::ostringstream out, err;
    if (RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err) != 0) throw std::runtime_error(err.str());
    return out.str();
  }
};

BenchDrive& Drive() {
  static BenchDrive bench;
  return bench;
}

void BM_PlainRead(benchmark::State& state) {
  BenchDrive& bench = Drive();
  const std::string path = bench.drive.Path("FPLYRS.DAT").string();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadPlainFile(path, bench.contents.size()));
  }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportJson(benchmark::State& state) {
  Drive();
  for (auto _ : state) benchmark::DoNotOptimize(BenchDrive::Command({"export", "players"}));
}
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportCsv(benchmark::State& state) {
  Drive();
  for (auto _ : state) benchmark::DoNotOptimize(BenchDrive::Command({"export", "players", "--format", "csv"}));
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWrite(benchmark::State& state) {
  BenchDrive& bench = Drive();
  const std::string path = bench.drive.Path("COPY.DAT").string();
  for (auto _ : state) WritePlainFile(path, bench.contents);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportJson(benchmark::State& state) {
  BenchDrive& bench = Drive();
  for (auto _ : state) BenchDrive::Command({"import", "players", "players.json"});
  Check(bench.drive.ReadFile("FPLYRS.DAT") == bench.contents, "the import changed the file");
}
BENCHMARK(BM_ImportJson)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the JSON library sets: its reader over the same text with a handler that does nothing.
struct IgnoreAll : nlohmann::json_sax<nlohmann::json> {
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

void BM_JsonReaderOnly(benchmark::State& state) {
  BenchDrive& bench = Drive();
  for (auto _ : state) {
    IgnoreAll handler;
    Check(nlohmann::json::sax_parse(bench.json, &handler), "JSON");
  }
}
BENCHMARK(BM_JsonReaderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportDryRun(benchmark::State& state) {
  Drive();
  for (auto _ : state) BenchDrive::Command({"import", "players", "players.json", "--dry-run"});
}
BENCHMARK(BM_ImportDryRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each command's time beside its plain counterpart (medians).
void Line(MedianReporter& report, const char* what, const std::string& measured, const std::string& plain) {
  const double a = report.Median(measured), b = report.Median(plain);
  if (a == 0 || b == 0) return;
  std::printf("%-18s %7.1f ms   plain %6.1f ms   ratio %5.1f   (aim: under 100 ms)\n", what, a, b, a / b);
}

void Summary(MedianReporter& report) {
  Line(report, "export JSON", "BM_ExportJson", "BM_PlainRead");
  Line(report, "export CSV", "BM_ExportCsv", "BM_PlainRead");
  Line(report, "import JSON", "BM_ImportJson", "BM_PlainWrite");
  Line(report, "import --dry-run", "BM_ImportDryRun", "BM_PlainWrite");
  Line(report, "JSON reader alone", "BM_JsonReaderOnly", "BM_PlainWrite");
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Summary); }
