// What a sysop installs besides the program: the man page renders without a warning and
// documents every option the program takes, the bash completion offers what the command line
// takes, and the Debian package holds those files and runs from wherever it is unpacked.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Fixtures.h"

namespace {

// The man page is read from the build folder, where the build generates it, while the completion
// script is read straight from the source tree.
const std::string BuildDir = FLUSHCFG_BUILD_DIR;
const std::string SourceDir = FLUSHCFG_SOURCE_DIR;
const std::string ManPage = BuildDir + "/flushcfg.1";
const std::string Completion = SourceDir + "/completion/flushcfg.bash";

// Splits on '\n' with getline: a final newline adds no empty line, a last line without one is
// still kept, and empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The page as a terminal shows it, without the overstrikes that make bold and underline.
std::string RenderedManPage() {
  // In mandoc's ascii output, bold is written as c\bc and underline as _\bc. Dropping the
  // character before each backspace keeps only the last one, so "N\bNA\bA" becomes "NA" and "_\bx"
  // becomes "x".
  const std::string rendered = RunShell("mandoc -T ascii " + ShellQuoted(ManPage)).output;
  std::string plain;
  for (char c : rendered) {
    if (c == '\b') {
      // A backspace at the very start has nothing to remove and is dropped.
      if (!plain.empty()) plain.pop_back();
    } else {
      plain += c;
    }
  }
  return plain;
}

}  // namespace

// ---- The man page ----

TEST(ManPage, RendersWithoutAnyWarning) {
  // groff with -ww turns on all warnings and -z throws the page away, so only warnings are
  // printed. mandoc's lint mode reports down to style level. With 2>&1 any message lands in
  // output, which must stay empty.
  for (const char* renderer : {"groff -man -ww -z", "mandoc -T lint -W style"}) {
    const ShellRun run = RunShell(std::string(renderer) + " " + ShellQuoted(ManPage) + " 2>&1");
    EXPECT_EQ(run.status, 0) << renderer;
    EXPECT_EQ(run.output, "") << renderer;
  }
}

TEST(ManPage, CarriesTheVersionTheProgramPrints) {
  const ShellRun version = RunShell(ShellQuoted(FLUSHCFG_BINARY) + " --version");
  ASSERT_EQ(version.output, "flushcfg " FLUSHCFG_VERSION "\n");
  const std::string page = FileBytes(ManPage);
  // Takes the .TH line up to its newline, so the version is looked for in the title and not
  // elsewhere in the page.
  const std::string title = page.substr(page.find(".TH "), page.find('\n', page.find(".TH ")) - page.find(".TH "));
  EXPECT_NE(title.find("\"flushcfg " FLUSHCFG_VERSION "\""), std::string::npos) << title;
  EXPECT_EQ(page.find('@'), std::string::npos) << "a placeholder left in the page";
}

TEST(ManPage, HasTheConventionalSectionsInOrder) {
  const std::string page = FileBytes(ManPage);
  size_t previous = 0;
  // Each heading must stand alone on its line, as ".SH NAME\n", and must come after the one found
  // before it.
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "EXIT STATUS", "ENVIRONMENT",
                              "FILES", "EXAMPLES", "SEE ALSO"}) {
    const size_t at = page.find(".SH " + std::string(section) + "\n");
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GT(at, previous) << section << " out of order";
    previous = at;
  }
}

// Every option that a command's help lists (CLI11 writes them at the start of a line, short
// and long form joined by a comma) appears in the page, so the two cannot drift apart.
TEST(ManPage, NamesEveryOptionTheProgramTakes) {
  const std::string page = RenderedManPage();
  // Captures the option forms at the start of an indented help line: "  -f,--format TEXT" yields
  // "-f,--format", which the comma split below turns into "-f" and "--format".
  const std::regex optionLine(R"(^\s+(-[-A-Za-z0-9,]+))");
  int optionsSeen = 0;
  // The empty command makes the program print its top-level help.
  for (const char* command : {"", "check", "install", "uninstall", "reset-monsters", "export", "import"}) {
    ShellRun help = RunShell(ShellQuoted(FLUSHCFG_BINARY) + " help " + command);
    // A command that "help" does not accept is asked for its help through its own --help.
    if (help.status != 0) help = RunShell(ShellQuoted(FLUSHCFG_BINARY) + " " + command + " --help");
    ASSERT_EQ(help.status, 0) << command;
    for (const std::string& line : Lines(help.output)) {
      std::smatch match;
      if (!std::regex_search(line, match, optionLine)) continue;
      std::istringstream forms(match[1].str());
      for (std::string form; std::getline(forms, form, ',');) {
        ++optionsSeen;
        EXPECT_NE(page.find(form), std::string::npos) << "flushcfg " << command << " " << form;
      }
    }
  }
  // Guards against the regex silently matching nothing, which would let every check above pass.
  EXPECT_GT(optionsSeen, 10) << "the help's option lines were not recognised";
}

TEST(ManPage, ShowsTheJsonExamplesWithTheirQuotes) {
  const std::string page = RenderedManPage();
  // The raw strings hold JSON's doubled backslashes as they are, so the rendered page must show
  // both backslashes of each pair as well as the quotes.
  for (const char* text :
       {R"({"problems": 1, "notes": 0, "findings": [)",
        R"({"file": "C:\\FLUSHKO\\FPLYRS.DAT", "record": 3, "field": "fights_left",)",
        R"({"format": "flushcfg-players", "version": 1, "players": [...],)", R"(jq '.players[].fights_left = 10' |)"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
}

// ---- The bash completion ----

// What the completion offers, sorted, for a command line typed up to its end, in a directory
// with one file and one subdirectory. Words are split as bash splits them, "=" apart.
std::string Offered(const std::string& line, const std::string& directory) {
  // $1 is the completion file and $2 the typed line. Exit 99 or 98 means a script could not be
  // sourced. A trailing space adds an empty word, so a new word is completed. "--format=j" becomes
  // "--format" "=" "j", and "--format=" ends on "=", with "--format" as the previous word.
  const std::string script = R"(
    source /usr/share/bash-completion/bash_completion || exit 99
    source "$1" || exit 98
    COMP_LINE=$2 COMP_POINT=${#2}
    read -ra typed <<< "$2"
    [[ $2 == *" " ]] && typed+=("")
    COMP_WORDS=()
    for word in "${typed[@]}"; do
      if [[ $word == *=* ]]; then
        COMP_WORDS+=("${word%%=*}" "=")
        [[ -n ${word#*=} ]] && COMP_WORDS+=("${word#*=}")
      else
        COMP_WORDS+=("$word")
      fi
    done
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    function=$(complete -p flushcfg | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$function" flushcfg "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
  )";
  // "completion" fills $0 of the script, so the file and the line arrive as $1 and $2.
  const ShellRun run = RunShell("cd " + ShellQuoted(directory) + " && bash -c " + ShellQuoted(script) + " completion " +
                                ShellQuoted(Completion) + " " + ShellQuoted(line) + " 2>&1");
  EXPECT_EQ(run.status, 0) << line << ": " << run.output;
  // The script joins the sorted offers into one line with paste, so only the first line is kept.
  return run.output.substr(0, run.output.find('\n'));
}

TEST(BashCompletion, OffersWhatTheCommandLineTakes) {
  // One file and one directory tell the completions apart: after -C only "backups" is offered,
  // while after -o both are.
  TempDrive folder;
  folder.WriteFile("players.json", "{}");
  folder.MakeDirectory("backups");
  const std::string commands = "check export help import install reset-monsters uninstall";
  const struct {
    const char* line;
    std::string offered;
  } cases[] = {
      {"flushcfg ", commands},
      {"flushcfg ex", "export"},
      {"flushcfg -q -C /tmp ", commands},
      {"flushcfg -", "--help --quiet --version -C"},
      {"flushcfg -C ", "backups"},
      {"flushcfg help ", commands},
      {"flushcfg check --format ", "json text"},
      {"flushcfg check --format=j", "json"},
      {"flushcfg reset-monsters -", "--help --yes"},
      {"flushcfg export ", "monsters players"},
      {"flushcfg export players -f ", "csv json"},
      {"flushcfg export players --format ", "csv json"},
      {"flushcfg export players --format=", "csv json"},
      {"flushcfg export players ", "--format --help --output"},
      {"flushcfg export -f csv ", "monsters players"},
      {"flushcfg export players -o ", "backups players.json"},
      {"flushcfg import ", "monsters players"},
      {"flushcfg import --dry-run ", "monsters players"},
      {"flushcfg import players ", "backups players.json"},
      {"flushcfg import players pl", "players.json"},
      {"flushcfg import monsters - -", "--dry-run --help --if-unchanged"},
  };
  for (const auto& c : cases) EXPECT_EQ(Offered(c.line, folder.Root().string()), c.offered) << c.line;
}

// ---- The Debian package ----

// The package that CTest's MakePackage made from this build folder.
class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    // dpkg prints the architecture followed by a newline, which is cut off before it goes into the
    // package's file name.
    architecture = RunShell("dpkg --print-architecture").output;
    architecture = architecture.substr(0, architecture.find('\n'));
    package = std::string(FLUSHCFG_PACKAGE_DIR) + "/flushcfg_" FLUSHCFG_VERSION "_" + architecture + ".deb";
    ASSERT_TRUE(std::ifstream(package).good()) << package << " is missing: run `ctest -R Package` or `make package`";
  }
  std::string Field(const std::string& name) {
    // dpkg-deb -f prints only the field's value. The first line is kept, so a trailing newline is
    // dropped.
    std::string value = RunShell("dpkg-deb -f " + ShellQuoted(package) + " " + name).output;
    return value.substr(0, value.find('\n'));
  }

  std::string architecture;
  std::string package;
};

TEST_F(DebianPackage, HoldsTheProgramItsManualTheCompletionAndTheDocuments) {
  std::set<std::string> files;
  // Each line of the listing ends with the path, and directories end in '/' and are skipped, so
  // only files are compared.
  for (const std::string& line : Lines(RunShell("dpkg-deb -c " + ShellQuoted(package)).output))
    if (line.back() != '/') files.insert(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(files, (std::set<std::string>{
                       "./usr/bin/flushcfg",
                       "./usr/share/man/man1/flushcfg.1.gz",
                       "./usr/share/bash-completion/completions/flushcfg",
                       "./usr/share/doc/flushcfg/README.md",
                       "./usr/share/doc/flushcfg/copyright",
                       "./usr/share/doc/flushcfg/changelog.gz",
                   }));
}

TEST_F(DebianPackage, NamesItsVersionAndItsLibraries) {
  EXPECT_EQ(Field("Package"), "flushcfg");
  EXPECT_EQ(Field("Version"), FLUSHCFG_VERSION);
  EXPECT_EQ(Field("Architecture"), architecture);
#ifdef FLUSHCFG_SANITIZED
  GTEST_SKIP() << "the sanitizer build's program needs its runtime libraries too";
#endif
  // What dpkg-shlibdeps found: the C library and the C++ runtime, nothing else.
  std::set<std::string> libraries;
  // Each comma-separated entry loses its leading spaces and everything from the first space on.
  // This drops the version constraint, so " libgcc-s1 (>= x)" gives "libgcc-s1".
  std::istringstream depends(Field("Depends"));
  for (std::string entry; std::getline(depends, entry, ',');) {
    entry = entry.substr(entry.find_first_not_of(' '));
    libraries.insert(entry.substr(0, entry.find(' ')));
  }
  EXPECT_EQ(libraries, (std::set<std::string>{"libc6", "libgcc-s1", "libstdc++6"}));
}

TEST_F(DebianPackage, RunsFromWhereItIsUnpacked) {
  TempDrive folder;
  const std::string root = folder.Root().string();
  // Unpacked into the test's folder rather than installed, so the program must not rely on fixed
  // install paths.
  ASSERT_EQ(RunShell("dpkg-deb -x " + ShellQuoted(package) + " " + ShellQuoted(root + "/unpacked")).status, 0);
  const std::string unpacked = ShellQuoted(root + "/unpacked/usr/bin/flushcfg");
  EXPECT_EQ(RunShell(unpacked + " --version").output, "flushcfg " FLUSHCFG_VERSION "\n");

  ASSERT_EQ(RunShell(ShellQuoted(BuildDir + "/make_demo") + " " + ShellQuoted(root + "/demo")).status, 0);
  // The configuration is written with DOS line endings, as the game's own files use them.
  folder.WriteFile("demo/FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3");
  const std::string inDemo =
      "cd " + ShellQuoted(root + "/demo/FLUSHKO") + " && FLUSHKO_DRIVES=" + ShellQuoted("C=" + root + "/demo") + " ";
  const ShellRun packaged = RunShell(inDemo + unpacked + " check 2>&1");
  const ShellRun built = RunShell(inDemo + ShellQuoted(FLUSHCFG_BINARY) + " check 2>&1");
  EXPECT_EQ(packaged.status, 0) << packaged.output;
  // The packaged and the freshly built program, run in the same demo, must print exactly the same
  // check report.
  EXPECT_EQ(packaged.output, built.output);
  EXPECT_NE(packaged.output.find("check: no problems"), std::string::npos) << packaged.output;
}

// lintian finds no error, and each warning left is explained in the README.
TEST_F(DebianPackage, PassesLintian) {
#ifdef FLUSHCFG_SANITIZED
  GTEST_SKIP() << "the package is judged as the plain build makes it";
#endif
  const std::string readme = FileBytes(SourceDir + "/README.md");
  // Stderr is dropped, so only lintian's findings, one per line, are read.
  const ShellRun lintian = RunShell("lintian --color never " + ShellQuoted(package) + " 2>/dev/null");
  EXPECT_EQ(lintian.status, 0) << lintian.output;  // 127: lintian is missing, and nothing was judged
  for (const std::string& line : Lines(lintian.output)) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    if (line.rfind("W: ", 0) != 0) continue;
    std::istringstream words(line);  // "W: flushcfg: tag-name what it found"
    std::string severity, packageName, tag;
    // The third word of a warning is its tag, which the README must name in backquotes.
    words >> severity >> packageName >> tag;
    EXPECT_NE(readme.find("`" + tag + "`"), std::string::npos) << "not explained in the README: " << line;
  }
}
