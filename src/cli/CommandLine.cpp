#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Check.h"
#include "cli/CommandStatus.h"
#include "cli/Exchange.h"
#include "cli/InstallCommand.h"
#include "cli/RecordFormats.h"
#include "cli/ResetCommand.h"
#include "config/Settings.h"
#include "dos/DosNames.h"
#include "dos/WriteLock.h"

namespace {

// The usage line after a usage error: the command's own, or the list of commands.
struct Usage {
  std::string_view command;
  std::string_view line;
};
const Usage Usages[] = {
    {"",
     "usage: flushcfg [-C DIR] [-q] check | install | uninstall | reset-monsters --yes | export ... | import ... "
     "| help [COMMAND]  (--help)"},
    {"check", "usage: flushcfg check [--format text|json]"},
    {"install", "usage: flushcfg install"},
    {"uninstall", "usage: flushcfg uninstall"},
    {"reset-monsters", "usage: flushcfg reset-monsters --yes"},
    {"export", "usage: flushcfg export players|monsters [--format json|csv] [--output FILE|-]"},
    {"import", "usage: flushcfg import players|monsters FILE|- [--dry-run] [--if-unchanged]"},
    {"help", "usage: flushcfg help [COMMAND]"},
};

const CLI::App* ChosenCommand(const CLI::App& app) {
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  return chosen.empty() ? nullptr : chosen.front();
}

std::string_view UsageLine(const CLI::App& app) {
  const CLI::App* chosen = ChosenCommand(app);
  for (const Usage& usage : Usages)
    if (chosen && chosen->get_name() == usage.command) return usage.line;
  return Usages[0].line;
}

constexpr std::string_view Footer =
    "Without arguments flushcfg is the interactive program. FLUSHKO.CFG and BENEMY.DAT are read in the\n"
    "working directory, the other files through the paths in FLUSHKO.CFG; DOS drives are mapped by\n"
    "FLUSHKO_DRIVES (default C=/). The commands that write need FLUSHKO.CFG in the working directory.\n"
    "Results and outcome lines go to standard output, warnings and errors to standard error.\n"
    "Exit status:\n"
    "  0    done\n"
    "  1    invalid: check found problems, an import's faults, a refused path or reset\n"
    "  64   usage error\n"
    "  75   busy, worth a retry: the file is held by another process or its lock is not given up\n"
    "  141  standard output closed by its reader\n"
    "  otherwise the DOS code of the failed file operation: 2 not found, 3 path not found (also a\n"
    "  working directory on none of the drives), 4 too many open files, 5 access denied,\n"
    "  100 read past the end, 101 disk full, 150 write-protected, 152 drive not ready\n"
    "`flushcfg help COMMAND` shows a command's options and examples.";

// The options of every command; each command reads its own.
struct Choices {
  std::string directory;  // -C
  bool quiet = false;
  std::string topic;  // help's command
  std::string checkForm = "text";
  std::string what;  // players or monsters
  std::string form = "json";
  ExchangeOptions exchange;
  std::string input;
  bool confirmed = false;
};

const RecordFormat& FormatOf(const std::string& what) { return what == "monsters" ? MonsterFormat : PlayerFormat; }

// Help shows the choices themselves, not CLI11's type and validator words.
CLI::Option* ChoiceOption(CLI::Option* option, std::vector<std::string> choices) {
  std::string text;
  for (const std::string& choice : choices) text += (text.empty() ? "" : "|") + choice;
  return option->check(CLI::IsMember(std::move(choices)).description(""))->option_text(text);
}

CLI::App* AddRecordsArgument(CLI::App* command, Choices& choices) {
  ChoiceOption(command->add_option("players|monsters", choices.what, "which records")->required(),
               {"players", "monsters"})
      ->option_text(" ");
  return command;
}

// Where the streams go: results (check's report, an export), outcome lines (dropped when
// quiet), warnings and errors.
struct Streams {
  std::ostream& results;
  std::ostream& outcomes;
  std::ostream& err;
};

struct Command {
  CLI::App* app;
  std::function<bool()> writes;  // would write now: only in the add-on's directory
  std::function<int()> run;
};

std::string Examples(std::initializer_list<std::string_view> lines) {
  std::string text = "Examples:";
  for (std::string_view line : lines) text += "\n  " + std::string(line);
  return text;
}

std::vector<Command> DefineCommands(CLI::App& app, Choices& choices, const Streams& to) {
  const auto always = [] { return true; };
  const auto never = [] { return false; };
  std::vector<Command> commands;
  CLI::App* check = app.add_subcommand("check", "read every file, report every problem; writes nothing");
  ChoiceOption(check->add_option("--format,-f", choices.checkForm, "text (the default) or json, one document"),
               {"text", "json"});
  check->footer(Examples({"flushcfg check", "flushcfg -C /srv/bbs/flushko check --format json"}));
  commands.push_back({check, never, [&] {
                        const CheckForm form = choices.checkForm == "json" ? CheckForm::Json : CheckForm::Text;
                        return CheckFiles(to.results, form);
                      }});

  CLI::App* install =
      app.add_subcommand("install", "list the Flushko in 3RDPARTY.DAT (made if missing), write FLUSHKO.BAT");
  install->footer(Examples({"flushcfg install", "flushcfg -q -C /srv/bbs/flushko install"}));
  commands.push_back({install, always, [&] { return InstallCommand(to.outcomes, to.err); }});
  CLI::App* uninstall = app.add_subcommand("uninstall", "take the Flushko out of 3RDPARTY.DAT, erase FLUSHKO.BAT");
  uninstall->footer(Examples({"flushcfg uninstall"}));
  commands.push_back({uninstall, always, [&] { return UninstallCommand(to.outcomes, to.err); }});

  CLI::App* reset = app.add_subcommand("reset-monsters", "write BENEMY.DAT anew from the built-in monsters");
  reset->add_flag("--yes,-y", choices.confirmed, "do it; without this the reset is refused");
  reset->footer(Examples({"flushcfg reset-monsters --yes"}));
  commands.push_back({reset, [&] { return choices.confirmed; },
                      [&] { return ResetMonstersCommand(choices.confirmed, to.outcomes, to.err); }});

  CLI::App* exporter =
      AddRecordsArgument(app.add_subcommand("export", "write the players or the monsters out"), choices);
  ChoiceOption(exporter->add_option("--format,-f", choices.form, "json (the default) or csv"), {"json", "csv"});
  exporter
      ->add_option("--output,-o", choices.exchange.outputPath,
                   "the file to write, replaced whole; - or none is standard output")
      ->option_text("FILE|-");
  exporter->footer(Examples(
      {"flushcfg export players > players.json", "flushcfg export monsters --format csv --output monsters.csv"}));
  commands.push_back({exporter, never, [&] {
                        choices.exchange.form = choices.form == "csv" ? ExportForm::Csv : ExportForm::Json;
                        return ExportRecords(FormatOf(choices.what), choices.exchange, to.results, to.err);
                      }});

  CLI::App* importer = AddRecordsArgument(
      app.add_subcommand("import", "replace the player or monster file with an export (JSON)"), choices);
  importer->add_option("FILE", choices.input, "the JSON file; - reads standard input")->required()->option_text(" ");
  importer->add_flag("--dry-run,-n", choices.exchange.dryRun, "validate and report only; writes nothing");
  importer->add_flag("--if-unchanged", choices.exchange.ifUnchanged,
                     "only if the data file is still what the export was taken from; else status 75");
  importer->footer(Examples({"flushcfg import players players.json", "flushcfg import monsters shared.json --dry-run",
                             "flushcfg export players | jq '.players[].fights_left = 10' |"
                             " flushcfg import --if-unchanged players -"}));
  commands.push_back(
      {importer, [&] { return !choices.exchange.dryRun; },
       [&] { return ImportRecords(FormatOf(choices.what), choices.input, choices.exchange, to.outcomes, to.err); }});
  return commands;
}

// ---- Usage errors: the nearest name when one is close ----

// Edits (insert, delete, change, swap of neighbours) that turn one word into the other.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// The one name within two edits of word and nearer than every other; empty when none or a tie.
std::string Nearest(std::string_view word, const std::vector<std::string>& names) {
  constexpr size_t Close = 2;
  std::string best;
  size_t bestDistance = Close + 1;
  bool tie = false;
  for (const std::string& name : names) {
    const size_t distance = EditDistance(word, name);
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
      tie = false;
    } else if (distance == bestDistance) {
      tie = true;
    }
  }
  return tie ? std::string() : best;
}

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    names.push_back(command->get_name());
  return names;
}

std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* level : {&app, ChosenCommand(app)}) {
    if (!level) continue;
    for (const CLI::Option* option : level->get_options())
      for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

std::string DidYouMean(const std::string& name) { return name.empty() ? "" : "; did you mean " + Quoted(name) + "?"; }

// The words the parser took for no option and no operand: a command misspelled, or an option
// that the command lacks; the nearest name when one is close.
std::string NotExpected(const CLI::App& app) {
  std::vector<std::string> words = app.remaining();
  if (const CLI::App* chosen = ChosenCommand(app)) {
    const std::vector<std::string> own = chosen->remaining();
    words.insert(words.begin(), own.begin(), own.end());
  } else if (!words.empty() && !words.front().starts_with("-")) {
    return Quoted(words.front()) + " is not a command" + DidYouMean(Nearest(words.front(), CommandNames(app)));
  }
  std::string text = "not expected:";
  for (const std::string& word : words) text += " " + word;
  for (const std::string& word : words)
    if (word.starts_with("--")) return text + DidYouMean(Nearest(word.substr(0, word.find('=')), OptionNames(app)));
  return text;
}

int UsageError(const CLI::App& app, std::string_view message, std::ostream& err) {
  Say(err, message);
  err << UsageLine(app) << '\n';
  return ExitUsage;
}

// The whole command line's help, or one command's, named as it is typed.
int ShowHelp(const CLI::App& app, const std::string& topic, std::ostream& out, std::ostream& err) {
  if (topic.empty()) {
    out << app.get_formatter()->make_help(&app, "flushcfg", CLI::AppFormatMode::Normal);
    return ExitSuccess;
  }
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    if (command->get_name() == topic) {
      out << command->get_formatter()->make_help(command, "flushcfg " + topic, CLI::AppFormatMode::Normal);
      return ExitSuccess;
    }
  return UsageError(app, Quoted(topic) + " is not a command" + DidYouMean(Nearest(topic, CommandNames(app))), err);
}

// CLI11's words for a flag given a value, as Unix tools put it.
std::string ParseErrorText(const CLI::ParseError& error) {
  const std::string text = error.what();
  const size_t at = text.find(" was given a disallowed flag override");
  return at == std::string::npos ? text : "--" + text.substr(0, at) + " takes no value";
}

// ---- Where the command runs ----

// -C DIR: a path of this machine, taken before the drives are looked at.
void ChangeDirectory(const std::string& directory) {
  std::error_code error;
  std::filesystem::current_path(directory, error);
  if (!error) return;
  FileFailure failure = HostFileFailure(directory, error.value());
  if (failure.code == ErrorFileNotFound) failure.code = ErrorPathNotFound;  // a directory is a path
  throw failure;
}

// The commands that write act in the add-on's directory; anywhere else they would leave
// stray files that the game never reads.
bool RefusedOutsideAddonDirectory(std::ostream& err) {
  if (FileExists(SettingsFileName)) return false;
  Say(err, std::string(SettingsFileName) + ": not found (error 2): run in the add-on's directory or give -C DIR");
  return true;
}

int RunChosen(const std::vector<Command>& commands, const Choices& choices, std::ostream& err) {
  if (!choices.directory.empty()) ChangeDirectory(choices.directory);
  if (const StartRefusal refusal = CheckDriveTable(); refusal.exitStatus != 0) {
    err << refusal.message << '\n';
    return refusal.exitStatus;
  }
  for (const Command& command : commands) {
    if (!command.app->parsed()) continue;
    if (command.writes() && RefusedOutsideAddonDirectory(err)) return ErrorFileNotFound;
    // A script would rather hear "busy" and retry than wait on another writer for ever.
    LimitWriteLockWait(CommandLineLockWaitMs);
    return command.run();
  }
  return -1;
}

// Every way a command can fail, as its line and status; nothing ends in an abort.
int StatusOfFailure(std::ostream& err) {
  try {
    throw;
  } catch (const FileBusy& busy) {
    Say(err, busy.Name() + ": busy: another writer holds it; nothing written");
    return ExitBusy;
  } catch (const FileFailure& failure) {
    if (IsClosedPipe(failure)) return ExitBrokenPipe;  // the reader has all it wanted
    Say(err, FailureText(failure));
    return failure.code;
  } catch (const RuntimeError& error) {
    Say(err, "a file operation failed: " + ErrorText(error.Code(), error.SystemError()));
    return error.Code();
  } catch (const std::exception& error) {
    const ProgramStopReport stop = StopForHandledException();
    Say(err, std::string(error.what()) + ": " + stop.farewell.substr(0, stop.farewell.find('\r')));
    return stop.exitStatus;
  } catch (...) {
    const ProgramStopReport stop = StopForHandledException();
    Say(err, stop.farewell.substr(0, stop.farewell.find('\r')));
    return stop.exitStatus;
  }
}

int ParseAndRun(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("flushcfg: the Flushko's configuration utility, as a command for scripts and backups.", "flushcfg");
  app.set_version_flag("--version", "flushcfg " FLUSHCFG_VERSION);
  app.footer(std::string(Footer));
  // As most Unix tools: a repeated option counts once, the last; a flag takes no value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->disable_flag_override();
  app.fallthrough();             // -C and -q may also follow the command
  app.require_subcommand(0, 1);  // one command: a later command's name is an operand or a stray word
  Choices choices;
  app.add_option("-C", choices.directory, "run as if started in DIR (a path of this machine)")->option_text("DIR");
  app.add_flag("--quiet,-q", choices.quiet, "no outcome lines; warnings and errors stay");
  CLI::App* help = app.add_subcommand("help", "the command line, or one command's options and examples");
  help->add_option("COMMAND", choices.topic, "the command to explain")->option_text(" ");
  help->footer(Examples({"flushcfg help", "flushcfg help export"}));
  // Outcome lines reach standard output once it is known that they are wanted.
  std::ostream outcomes(nullptr);
  const Streams streams{out, outcomes, err};
  const std::vector<Command> commands = DefineCommands(app, choices, streams);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error, out, err);  // --help and --version
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) return UsageError(app, NotExpected(app), err);
    return UsageError(app, ParseErrorText(error), err);
  }
  if (help->parsed()) return ShowHelp(app, choices.topic, out, err);
  if (!ChosenCommand(app)) return UsageError(app, "no command given", err);
  if (!choices.quiet) {
    outcomes.rdbuf(out.rdbuf());
    outcomes.exceptions(out.exceptions());
  }
  return RunChosen(commands, choices, err);
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  try {
    const int status = ParseAndRun(argc, argv, out, err);
    // What is still buffered must arrive too: a report lost on a full disk is no success.
    if (!out.flush()) throw HostFileFailure("standard output", errno != 0 ? errno : EIO, true);
    return status;
  } catch (...) {
    return StatusOfFailure(err);
  }
}
