#include "monsters/ResetMonsters.h"

#include <string>

#include "console/BottomMessage.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/InUseRefusal.h"
#include "console/Prompts.h"
#include "console/ScreenSave.h"
#include "dos/SafeReplace.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterFile.h"

namespace {

constexpr int ProgressDots = CompleteMonsterCount;
constexpr int ProgressStepMs = 20;

// The dots come after the file is written: they show no real progress, only that
// something happened.
void ShowProgress() {
  WriteColor("`2  Working");
  Pause(ProgressStepMs);
  for (int dot = 1; dot < ProgressDots; ++dot) {
    WriteChar('.');
    Pause(ProgressStepMs);
  }
  WriteChar('.');
  WriteLineEnd();
  WriteLineEnd();
  WriteColorLine("`%  Done!");
  WriteLineEnd();
}

void AskAndReset() {
  WriteColor("`2  Reset Monster Datafile? [`5N`2]:");
  const char answer = AskYesNo('N');
  WriteChar(answer);
  WriteLineEnd();
  if (answer == 'Y') {
    // Written whole beside the old file and renamed over it: a failure leaves the old
    // BENEMY.DAT as it was instead of a half-written one.
    ReplaceFileSafely(MonsterFileName, DefaultMonsterFileContents());
    WriteLineEnd();
    ShowProgress();
  } else {
    WriteLineEnd();
  }
}

}  // namespace

void ResetMonsterData() {
  // A game holding BENEMY.DAT open would go on reading the replaced file: no question then.
  if (RefuseWhileInUse(MonsterFileName, "The monsters can be reset", ShowBottomMessage)) return;
  SaveScreen();
  MoveCursor(1, BottomMessageRow);
  AskAndReset();
  MorePrompt();
  RestoreScreen();
}
