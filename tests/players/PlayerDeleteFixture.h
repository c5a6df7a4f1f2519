// The delete's tests, here and beside a running game: one record of a file written for the test.
#pragma once
#include <string>
#include <vector>

#include "dos/RecordFile.h"
#include "players/PlayerFile.h"
#include "support/Fixtures.h"
#include "support/Records.h"

class PlayerDeleteFixture : public ProgramTest {
 protected:
  // Deletes one record of `players` written as FPLYRS.DAT in dir (with trailing slash).
  RecordFile DeleteOne(const std::vector<PlayerRecord>& players, long index, const std::string& dosDir = "",
                       const std::string& hostDir = "") {
    drive.WriteFile(hostDir + "FPLYRS.DAT", PlayerFileBytes(players));
    RecordFile file = RecordFile::OpenExisting(dosDir + "FPLYRS.DAT", PlayerRecordSize);
    DeletePlayerRecord(file, dosDir + "FPLYRS.DAT", index);
    return file;
  }
};
