#include "cli/InstallCommand.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/Check.h"
#include "cli/CommandStatus.h"
#include "config/Settings.h"
#include "dos/DosNames.h"
#include "hostgame/AddonList.h"
#include "hostgame/InstallFiles.h"
#include "hostgame/InstallRefusal.h"
#include "hostgame/StartBatch.h"

namespace {

// A done outcome as its line of output: the file it concerns, then the text.
template <typename Outcome>
struct Result {
  Outcome outcome;
  std::string (*file)();
  std::string_view text;
};

const Result<InstallOutcome> InstallResults[] = {
    {InstallOutcome::Installed, AddonListName, "the Flushko added; FLUSHKO.BAT written"},
    {InstallOutcome::ListCreated, AddonListName, "created with the Flushko in it; FLUSHKO.BAT written"},
    {InstallOutcome::AlreadyInstalled, AddonListName, "the Flushko is already installed; nothing written"},
    {InstallOutcome::BatchRestored, StartBatchName, "was missing though 3RDPARTY.DAT lists the Flushko; written anew"},
};

const Result<UninstallOutcome> UninstallResults[] = {
    {UninstallOutcome::Removed, AddonListName, "the Flushko taken out; no FLUSHKO.BAT left"},
    {UninstallOutcome::NotInstalled, AddonListName, "the Flushko is not installed; nothing written"},
    {UninstallOutcome::ListMissing, AddonListName, "not found, so the Flushko is not installed; nothing written"},
};

// True when the outcome is one of the table's, and then its line is on out.
template <typename Outcome, size_t Count>
bool Report(const Result<Outcome> (&results)[Count], Outcome outcome, std::ostream& out) {
  for (const Result<Outcome>& result : results) {
    if (result.outcome != outcome) continue;
    out << result.file() << ": " << result.text << '\n';
    return true;
  }
  return false;
}

// Both files lie in LORD's directory; a failure names them both, as either may have caused it.
std::string EitherInstallFile() { return AddonListName() + " or " + StartBatchName(); }

// Loads the setup's paths; false (with check's lines) when one breaks the path rules, as a
// name formed from it would land somewhere the game never looks.
bool LoadUsablePaths(std::ostream& err) {
  NamingFile(SettingsFileName, LoadSettingsPaths);
  const std::vector<std::string> faults = StoredPathRuleFaults();
  for (const std::string& fault : faults) Say(err, fault);
  if (faults.empty()) return true;
  Say(err, std::string(SettingsFileName) + ": fix the path in the setup; nothing written");
  return false;
}

}  // namespace

int InstallCommand(std::ostream& out, std::ostream& err) {
  if (!LoadUsablePaths(err)) return ExitRefused;
  // A missing list is created: the answer that the menu's question takes by default.
  const InstallOutcome outcome = NamingFile(EitherInstallFile(), [] { return InstallFiles(MissingList::Create); });
  if (Report(InstallResults, outcome, out)) return ExitSuccess;
  Say(err, std::string(SettingsFileName) + ": " + InstallRefusalReason(outcome) + "; nothing written");
  return ExitRefused;
}

int UninstallCommand(std::ostream& out, std::ostream& err) {
  if (!LoadUsablePaths(err)) return ExitRefused;
  Report(UninstallResults, NamingFile(EitherInstallFile(), UninstallFiles), out);
  return ExitSuccess;
}
