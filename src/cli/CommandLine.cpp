#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Check.h"
#include "cli/CommandStatus.h"
#include "cli/Exchange.h"
#include "cli/InstallCommand.h"
#include "cli/RecordFormats.h"
#include "cli/ResetCommand.h"

namespace {

// The usage line after a usage error: the command's own, or the list of commands.
struct Usage {
  std::string_view command;
  std::string_view line;
};
const Usage Usages[] = {
    {"", "usage: flushcfg check | install | uninstall | reset-monsters --yes | export ... | import ...  (--help)"},
    {"check", "usage: flushcfg check"},
    {"install", "usage: flushcfg install"},
    {"uninstall", "usage: flushcfg uninstall"},
    {"reset-monsters", "usage: flushcfg reset-monsters --yes"},
    {"export", "usage: flushcfg export players|monsters [--format json|csv] [--output FILE]"},
    {"import", "usage: flushcfg import players|monsters FILE [--dry-run] [--if-unchanged]"},
};

std::string_view UsageLine(const CLI::App& app) {
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  for (const Usage& usage : Usages)
    if (!chosen.empty() && chosen.front()->get_name() == usage.command) return usage.line;
  return Usages[0].line;
}

constexpr std::string_view Footer =
    "Without arguments flushcfg is the interactive program. FLUSHKO.CFG and BENEMY.DAT are read in the\n"
    "working directory, the other files through the paths in FLUSHKO.CFG; DOS drives are mapped by\n"
    "FLUSHKO_DRIVES (default C=/). Results go to standard output, messages to standard error.\n"
    "Exit status: 0 done; 1 check found problems, or an import, a reset or an install was refused;\n"
    "64 usage error; otherwise the DOS code of the failed file operation (2 not found, 3 path not found,\n"
    "5 access denied, 101 disk full, 150 write-protected).";

// The options of every command; each command reads its own.
struct Choices {
  std::string what;  // players or monsters
  std::string form = "json";
  ExchangeOptions exchange;
  std::string input;
  bool confirmed = false;
};

const RecordFormat& FormatOf(const std::string& what) { return what == "monsters" ? MonsterFormat : PlayerFormat; }

CLI::App* AddRecordsArgument(CLI::App* command, Choices& choices) {
  command->add_option("players|monsters", choices.what, "players or monsters")
      ->required()
      ->check(CLI::IsMember({"players", "monsters"}));
  return command;
}

struct Command {
  CLI::App* app;
  std::function<int()> run;
};

std::vector<Command> DefineCommands(CLI::App& app, Choices& choices, std::ostream& out, std::ostream& err) {
  std::vector<Command> commands;
  CLI::App* check = app.add_subcommand("check", "read every file, report every problem; writes nothing");
  commands.push_back({check, [&out] { return CheckFiles(out); }});

  CLI::App* install =
      app.add_subcommand("install", "list the Flushko in 3RDPARTY.DAT (made if missing), write FLUSHKO.BAT");
  commands.push_back({install, [&out, &err] { return InstallCommand(out, err); }});
  CLI::App* uninstall = app.add_subcommand("uninstall", "take the Flushko out of 3RDPARTY.DAT, erase FLUSHKO.BAT");
  commands.push_back({uninstall, [&out] { return UninstallCommand(out); }});

  CLI::App* reset = app.add_subcommand("reset-monsters", "write BENEMY.DAT anew from the built-in monsters");
  reset->add_flag("--yes,-y", choices.confirmed, "do it; without this the reset is refused");
  commands.push_back({reset, [&] { return ResetMonstersCommand(choices.confirmed, err); }});

  CLI::App* exporter =
      AddRecordsArgument(app.add_subcommand("export", "write the players or the monsters out"), choices);
  exporter->add_option("--format,-f", choices.form, "json (the default) or csv")->check(CLI::IsMember({"json", "csv"}));
  exporter->add_option("--output,-o", choices.exchange.outputPath,
                       "the file to write, replaced whole; - or none is standard output");
  commands.push_back({exporter, [&] {
                        choices.exchange.form = choices.form == "csv" ? ExportForm::Csv : ExportForm::Json;
                        return ExportRecords(FormatOf(choices.what), choices.exchange, out, err);
                      }});

  CLI::App* importer = AddRecordsArgument(
      app.add_subcommand("import", "replace the player or monster file with an export (JSON)"), choices);
  importer->add_option("FILE", choices.input, "the JSON file; - reads standard input")->required();
  importer->add_flag("--dry-run,-n", choices.exchange.dryRun, "validate and report only");
  importer->add_flag("--if-unchanged", choices.exchange.ifUnchanged,
                     "only if the data file is still what the export was taken from; else status 75");
  commands.push_back(
      {importer, [&] { return ImportRecords(FormatOf(choices.what), choices.input, choices.exchange, out, err); }});
  return commands;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("flushcfg: the Flushko's configuration utility, as a command for scripts and backups.", "flushcfg");
  app.set_version_flag("--version", "flushcfg " FLUSHCFG_VERSION);
  app.footer(std::string(Footer));
  Choices choices;
  const std::vector<Command> commands = DefineCommands(app, choices, out, err);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error, out, err);  // --help and --version
    Say(err, error.what());
    err << UsageLine(app) << '\n';
    return ExitUsage;
  }
  try {
    for (const Command& command : commands)
      if (command.app->parsed()) return command.run();
  } catch (const FileFailure& failure) {
    if (failure.code == ExitBrokenPipe) return ExitBrokenPipe;  // the reader has gone: nothing to say
    Say(err, FailureText(failure));
    return failure.code;
  } catch (const RuntimeError& error) {
    Say(err,
        "a file operation failed: " + DosErrorWords(error.Code()) + " (error " + std::to_string(error.Code()) + ")");
    return error.Code();
  }
  Say(err, "no command given");
  err << UsageLine(app) << '\n';
  return ExitUsage;
}
