/*
 * Turns the outcomes of InstallFiles and UninstallFiles into on-screen messages, looked up by
 * outcome in two tables. Install first runs without creating a missing list. Only that outcome
 * leads to a question, and a yes answer runs the install again with permission to create the list.
 */
#include "hostgame/Install.h"

#include "console/BottomMessage.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/Prompts.h"
#include "console/ScreenSave.h"
#include "hostgame/InstallFiles.h"

namespace {

struct InstallMessage {
  InstallOutcome outcome;
  std::string_view text;
  int row;
};

constexpr InstallMessage InstallMessages[] = {
    {InstallOutcome::SetupNotDone, "  `%You have not run setup!  `2Please do that now...", BottomMessageRow},
    {InstallOutcome::PathsUnfit, "  `%Invalid directory in FLUSHKO.CFG!  `2Please fix it in setup...",
     BottomMessageRow},
    {InstallOutcome::ListCreated, "  `%File created, and the Flushko has been installed!", BottomMessageRow},
    {InstallOutcome::Installed, "  `%Done!", RaisedBottomMessageRow},
    {InstallOutcome::AlreadyInstalled, "  `%The Flushko is already installed!", BottomMessageRow},
    {InstallOutcome::BatchRestored, "  `%FLUSHKO.BAT was missing!  `2Wrote a new one, the Flushko is installed now...",
     BottomMessageRow},
};

struct UninstallMessage {
  UninstallOutcome outcome;
  std::string_view text;
};

constexpr UninstallMessage UninstallMessages[] = {
    {UninstallOutcome::ListMissing, "  `03RDPARTY.DAT file not found."},
    {UninstallOutcome::NotInstalled, "  `%You haven't even installed the damn thing yet!"},
    {UninstallOutcome::Removed, "  `%Uninstalled! `2(don't know why tho...)"},
};

// The search is linear. The fallback keeps the returned reference valid for an outcome absent from
// the table.
const InstallMessage& MessageFor(InstallOutcome outcome) {
  for (const InstallMessage& message : InstallMessages) {
    if (message.outcome == outcome) return message;
  }
  return InstallMessages[0];  // every outcome but ListMissing has its row above
}

// No list yet: asks whether to create it; Y (or Enter) creates it with the entry.
void OfferNewList() {
  SaveScreen();
  MoveCursor(1, BottomMessageRow);
  WriteColorLine("  `03RDPARTY.DAT file not found.");
  WriteLineEnd();
  WriteColor("  `2Would you like to create it ([Y]/N)? : `0");
  if (AskYesNo('Y') == 'Y') {
    WriteText("Yes!");
    WriteLineEnd();
    // The whole install runs again, so its checks repeat. If the list appeared meanwhile, the
    // outcome can be Installed or AlreadyInstalled instead of ListCreated, and its message is
    // shown either way.
    const InstallOutcome outcome = InstallFiles(MissingList::Create);
    WriteLineEnd();
    WriteColorLine(MessageFor(outcome).text);
  } else {
    WriteText("Nope.");
    WriteLineEnd();
    WriteLineEnd();
    WriteColorLine("  `%Well...fine then!");
  }
  WriteLineEnd();
  MorePrompt();
  // The screen saved on entry comes back after MorePrompt, whichever answer was given.
  RestoreScreen();
}

}  // namespace

void InstallAddon() {
  const InstallOutcome outcome = InstallFiles(MissingList::Leave);
  if (outcome == InstallOutcome::ListMissing) {
    OfferNewList();
    return;
  }
  const InstallMessage& message = MessageFor(outcome);
  ShowBottomMessage(message.row, {message.text});
}

void UninstallAddon() {
  const UninstallOutcome outcome = UninstallFiles();
  for (const UninstallMessage& message : UninstallMessages) {
    // An outcome not in the table shows nothing. Each listed outcome appears once, so at most one
    // message is shown.
    if (message.outcome == outcome) ShowBottomMessage(BottomMessageRow, {message.text});
  }
}
