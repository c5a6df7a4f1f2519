// The README's pictures against what the program draws now.
#include "shell/ScreenPictures.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "dos/HostFile.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

// The expected pictures are read from the source tree's docs/screens directory.
const fs::path CommittedPictures = fs::path(FLUSHCFG_SOURCE_DIR) / "docs" / "screens";

}  // namespace

TEST(ReadmePictures, EachCommittedPictureShowsTheScreenAsItIsDrawnNow) {
  // DrawReadmePictures works on a demo drive, so the current directory and whether FLUSHKO_DRIVES
  // is set are recorded first, to check that both come back unchanged.
  const fs::path directoryBefore = fs::current_path();
  const char* drivesBefore = std::getenv("FLUSHKO_DRIVES");
  const std::vector<ReadmePicture> pictures = DrawReadmePictures();
  EXPECT_EQ(fs::current_path(), directoryBefore) << "the demo drive is left behind";
  EXPECT_EQ(std::getenv("FLUSHKO_DRIVES") != nullptr, drivesBefore != nullptr);
  for (const ReadmePicture& picture : pictures) {
    const fs::path committed = CommittedPictures / picture.fileName;
    if (!fs::exists(committed)) {
      ADD_FAILURE() << picture.fileName << " is missing: run make pictures";
      continue;
    }
    // Each committed file must equal the drawn SVG byte for byte; a missing file is reported and
    // skipped.
    EXPECT_TRUE(HostFileContents(committed.string()) == picture.svg)
        << picture.fileName << " no longer shows what the program draws: run make pictures";
  }
}

// The reverse check: every file in docs/screens must carry the name of some drawn picture, so a
// picture that nothing draws any more fails.
TEST(ReadmePictures, NoCommittedPictureIsLeftOver) {
  std::set<std::string> drawn;
  for (const ReadmePicture& picture : DrawReadmePictures()) drawn.insert(picture.fileName);
  for (const fs::directory_entry& entry : fs::directory_iterator(CommittedPictures))
    EXPECT_TRUE(drawn.count(entry.path().filename().string()))
        << entry.path().filename().string() << " is drawn by nothing: remove it";
}
