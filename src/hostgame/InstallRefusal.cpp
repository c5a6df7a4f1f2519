/*
 * Turns an install outcome into the refusal text. SetupNotDone and PathsUnfit get their reason,
 * read from Settings when it is called. Any other outcome gives an empty string.
 */
#include "hostgame/InstallRefusal.h"

#include "config/PathRules.h"
#include "config/Settings.h"

namespace {

std::string SetupNotDoneReason() {
  if (Settings.AddonPath.empty()) return "no path to the add-on; run the setup first";
  return "gone; run the setup first";  // FLUSHKO.CFG removed since it was read
}

std::string UnfitPathReason() {
  // LordPath is checked first, so when both paths fail only LordPath is named.
  for (const std::string* path : {&Settings.LordPath, &Settings.AddonPath})
    if (!PathCharactersSafe(*path)) return *path + ": a character that FLUSHKO.BAT cannot hold; fix it in the setup";
  return {};
}

}  // namespace

std::string InstallRefusalReason(InstallOutcome outcome) {
  if (outcome == InstallOutcome::SetupNotDone) return SetupNotDoneReason();
  if (outcome == InstallOutcome::PathsUnfit) return UnfitPathReason();
  return {};
}
