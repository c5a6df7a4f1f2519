// Why install refused, in words: the outcome of the file work with the settings it read.
#include <gtest/gtest.h>

#include <string>

#include "config/Settings.h"
#include "hostgame/InstallRefusal.h"
#include "support/Fixtures.h"

namespace {

// Uses ProgramTest as it stands; the cases need only its drive and the global Settings.
class InstallRefusal : public ProgramTest {};

// Each case sets up FLUSHKO.CFG and the two paths and runs InstallFiles with MissingList::Create.
// It then checks both the outcome and the sentence InstallRefusalReason gives for it, so each
// reason stays tied to the refusal that really happens.
TEST_F(InstallRefusal, NamesWhatStoppedTheFileWork) {
  const struct {
    const char* what;
    const char* settingsFile;  // nullptr: no FLUSHKO.CFG
    const char* lordPath;
    const char* addonPath;
    InstallOutcome outcome;
    const char* reason;
  } cases[] = {
      {"no add-on path", "C:\\LORD\\\r\n\r\n5\r\n6\r\n3", "C:\\LORD\\", "", InstallOutcome::SetupNotDone,
       "no path to the add-on; run the setup first"},
      {"file gone since read", nullptr, "C:\\LORD\\", "C:\\FL\\", InstallOutcome::SetupNotDone,
       "gone; run the setup first"},
      {"blank in LORD's path", "x", "C:\\MY GAME\\", "C:\\FL\\", InstallOutcome::PathsUnfit,
       "C:\\MY GAME\\: a character that FLUSHKO.BAT cannot hold; fix it in the setup"},
      {"ampersand in the add-on's path", "x", "C:\\LORD\\", "C:\\A&B\\", InstallOutcome::PathsUnfit,
       "C:\\A&B\\: a character that FLUSHKO.BAT cannot hold; fix it in the setup"},
  };
  drive.MakeDirectory("LORD");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the file first keeps one case's settings from leaking into the next. A null
    // settingsFile therefore means no file, which gives SetupNotDone even with both paths set.
    std::filesystem::remove(drive.Path("FLUSHKO.CFG"));
    if (c.settingsFile) drive.WriteFile("FLUSHKO.CFG", c.settingsFile);
    Settings.LordPath = c.lordPath;
    Settings.AddonPath = c.addonPath;
    EXPECT_EQ(InstallFiles(MissingList::Create), c.outcome);
    EXPECT_EQ(InstallRefusalReason(c.outcome), c.reason);
  }
}

// Each outcome listed here is not a refusal and must give an empty reason, so an empty string
// tells these apart from the refusals above.
TEST_F(InstallRefusal, NoReasonForAnOutcomeThatIsNoRefusal) {
  for (InstallOutcome outcome : {InstallOutcome::ListMissing, InstallOutcome::ListCreated, InstallOutcome::Installed,
                                 InstallOutcome::AlreadyInstalled, InstallOutcome::BatchRestored})
    EXPECT_EQ(InstallRefusalReason(outcome), "");
}

}  // namespace
