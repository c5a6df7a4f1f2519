// The player file at its largest (32,768 records, 2.9 MB) through the command line: export
// to JSON and import of that JSON (validation, encoding and the safe replace), against a copy
// of the JSON file as cp makes it, in the same run; also against a plain read and write of
// the record file, and the JSON library's reader alone over the same text. The summary gives
// export and import as multiples of the copy beside their aims (3 and 4), and the peak memory
// of the real program doing each, beside the JSON file's size (aim: within 3 times).
//   build/cli_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "MedianReporter.h"
#include "PlainFile.h"
#include "cli/CommandLine.h"
#include "players/PlayerFile.h"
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

// As `flushcfg export players > file` runs: standard output is a file, as the copy's is.
void ExportToFile(std::vector<const char*> argv) {
  std::ofstream out(Drive().drive.Path("export.out"), std::ios::binary | std::ios::trunc);
  std::ostringstream err;
  argv.insert(argv.begin(), "flushcfg");
  Check(RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err) == 0, "export");
}

void BM_ExportJson(benchmark::State& state) {
  Drive();
  for (auto _ : state) ExportToFile({"export", "players"});
}
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportCsv(benchmark::State& state) {
  Drive();
  for (auto _ : state) ExportToFile({"export", "players", "--format", "csv"});
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWrite(benchmark::State& state) {
  BenchDrive& bench = Drive();
  const std::string path = bench.drive.Path("COPY.DAT").string();
  for (auto _ : state) WritePlainFile(path, bench.contents);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// What cp does: read the JSON file and write a copy, no flush to the disk.
void BM_CopyJson(benchmark::State& state) {
  BenchDrive& bench = Drive();
  const std::string from = bench.drive.Path("players.json").string(), to = bench.drive.Path("copy.json").string();
  std::string buffer(1 << 17, '\0');
  for (auto _ : state) {
    const int in = open(from.c_str(), O_RDONLY), out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    Check(in >= 0 && out >= 0, "open");
    for (ssize_t got; (got = read(in, buffer.data(), buffer.size())) > 0;)
      Check(write(out, buffer.data(), static_cast<size_t>(got)) == got, "write");
    close(in);
    Check(close(out) == 0, "close");
  }
}
BENCHMARK(BM_CopyJson)->Unit(benchmark::kMillisecond)->UseRealTime();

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
void Line(MedianReporter& report, const char* what, const std::string& measured, const std::string& plain,
          const char* plainName) {
  const double a = report.Median(measured), b = report.Median(plain);
  if (a == 0 || b == 0) return;
  std::printf("%-18s %7.1f ms   %-11s %6.1f ms   ratio %5.1f\n", what, a, plainName, b, a / b);
}

void AimLine(MedianReporter& report, const char* what, const std::string& measured, double aim) {
  const double a = report.Median(measured), copy = report.Median("BM_CopyJson");
  if (a == 0 || copy == 0) return;
  std::printf("%-18s %7.1f ms   copy of the JSON %6.1f ms   ratio %5.1f   (aim: within %.0f)\n", what, a, copy,
              a / copy, aim);
}

std::string ThisProgram() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  Check(length > 0, "readlink");
  return std::string(self, static_cast<size_t>(length));
}

// The real program's peak resident memory. A child inherits its parent's high-water mark
// through fork and exec, so a fresh small copy of this program starts it and reports it.
long PeakKilobytes(std::vector<std::string> arguments) {
  std::string self = ThisProgram(), option = "--peak-of";
  std::string program = self.substr(0, self.rfind('/')) + "/flushcfg";
  const std::string report = Drive().drive.Path("peak.txt").string();
  std::vector<char*> argv{self.data(), option.data(), program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t helper = 0;
  Check(posix_spawn(&helper, self.c_str(), &actions, nullptr, argv.data(), environ) == 0, "spawn");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  Check(waitpid(helper, &status, 0) == helper && WIFEXITED(status) && WEXITSTATUS(status) == 0, "the command");
  return std::stol(Drive().drive.ReadFile("peak.txt"));
}

// In the fresh copy: the command, its output thrown away, and its peak in kilobytes.
int ReportPeak(char** command) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execv(command[0], command);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

void MemoryLines() {
  BenchDrive& bench = Drive();
  const double json = static_cast<double>(bench.json.size()) / 1024;
  const struct {
    const char* what;
    std::vector<std::string> arguments;
  } commands[] = {{"export JSON", {"export", "players"}}, {"import JSON", {"import", "players", "players.json"}}};
  for (const auto& command : commands) {
    const auto peak = static_cast<double>(PeakKilobytes(command.arguments));
    std::printf("%-18s peak %6.1f MB   JSON file %6.1f MB   ratio %5.1f   (aim: within 3)\n", command.what, peak / 1024,
                json / 1024, peak / json);
  }
  bench.Restore();
}

void Summary(MedianReporter& report) {
  AimLine(report, "export JSON", "BM_ExportJson", 3);
  AimLine(report, "import JSON", "BM_ImportJson", 4);
  Line(report, "export CSV", "BM_ExportCsv", "BM_PlainRead", "plain read");
  Line(report, "import --dry-run", "BM_ImportDryRun", "BM_PlainWrite", "plain write");
  Line(report, "JSON library alone", "BM_JsonReaderOnly", "BM_PlainWrite", "plain write");
  MemoryLines();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string_view(argv[1]) == "--peak-of") return ReportPeak(argv + 2);
  return RunBenchmarks(argc, argv, Summary);
}
