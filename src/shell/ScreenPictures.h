// The README's pictures: each screen run on the headless console in a fresh demo drive,
// with the keys that lead to it, and drawn as SVG as it waits for the next key.
// tools/make_pictures writes them to docs/screens/; a test keeps them from going stale.
#pragma once
#include <string>
#include <vector>

struct ReadmePicture {
  std::string fileName;  // in docs/screens/
  std::string svg;
};

// Every picture, in the README's order. The same program draws the same bytes every time.
std::vector<ReadmePicture> DrawReadmePictures();
