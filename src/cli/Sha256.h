// SHA-256 (FIPS 180-4), for the export's note of the data file it was taken from: an import
// with --if-unchanged compares it with the file as it is then.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
 public:
  // The processor's SHA instructions where it has them (several times faster); the plain
  // rounds otherwise, or when asked for, so that tests can hold each to the same vectors.
  enum class Engine { Best, Portable };
  explicit Sha256(Engine engine = Engine::Best);
  void Add(std::string_view bytes);
  // The digest as 64 lower-case hex digits; the object is then spent.
  std::string HexDigest();

 private:
  void Blocks(const uint8_t* blocks, size_t count);
  bool extensions_ = false;
  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> pending_{};
  size_t pendingSize_ = 0;
  uint64_t totalBytes_ = 0;
};
