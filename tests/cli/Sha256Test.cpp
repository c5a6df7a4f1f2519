// SHA-256 against the standard's test vectors, each engine, the text given whole and in
// uneven pieces (a piece ending inside a block, one spanning several).
#include "cli/Sha256.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// One of the standard's messages with its expected digest in lowercase hex, the form HexDigest
// returns; each digest views a string literal, so it outlives the vector Vectors returns.
struct Vector {
  std::string text;
  std::string_view digest;
};

// Covers the empty message, one shorter than a block, the 56-byte message whose padding spills
// into a second block, the 112-byte two-block one, and a million 'a's across many blocks.
std::vector<Vector> Vectors() {
  return {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
       "nopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
}

// Feeds the text through Add in pieces of pieceBytes, the last one shorter: 100 bytes in pieces of
// 63 go in as 63 then 37, since substr stops at the end. Empty text makes no Add call at all, so
// the digest is of nothing added.
std::string Digest(const std::string& text, Sha256::Engine engine, size_t pieceBytes) {
  Sha256 hash(engine);
  for (size_t at = 0; at < text.size(); at += pieceBytes) hash.Add(std::string_view(text).substr(at, pieceBytes));
  return hash.HexDigest();
}

TEST(Sha256Test, TheStandardVectorsInEveryEngineAndPieceSize) {
  for (const Vector& vector : Vectors())
    for (Sha256::Engine engine : {Sha256::Engine::Best, Sha256::Engine::Portable})
      for (size_t pieceBytes : {size_t{1}, size_t{63}, size_t{64}, size_t{1000}, size_t{1} << 20}) {
        // One-byte pieces of the million-byte message would be a million Add calls per engine;
        // that case alone is skipped, and the other piece sizes still cover it.
        if (pieceBytes == 1 && vector.text.size() > 1000) continue;
        EXPECT_EQ(Digest(vector.text, engine, pieceBytes), vector.digest)
            << vector.text.substr(0, 20) << " in pieces of " << pieceBytes;
      }
}

TEST(Sha256Test, BothEnginesAgreeOnEveryLengthAroundTheBlocks) {
  // A fixed seed, so every run hashes the same bytes.
  std::mt19937 random(5);
  std::string text;
  // Lengths 0 to 299 cross the block ends at 64, 128, 192 and 256 and the padding edge at 56 in
  // each block; pieces of 97 end inside blocks.
  for (int length = 0; length < 300; ++length) {
    // Compared before the byte is appended, so the empty text is the first one checked and 299
    // bytes is the last.
    EXPECT_EQ(Digest(text, Sha256::Engine::Best, 97), Digest(text, Sha256::Engine::Portable, 97)) << length;
    text += static_cast<char>(random() & 0xFF);
  }
}

}  // namespace
