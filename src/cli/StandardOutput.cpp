#include "cli/StandardOutput.h"

namespace {
constexpr size_t BufferSize = 65536;
}  // namespace

StandardOutput::StandardOutput() : buffer_(BufferSize) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

StandardOutput::~StandardOutput() {
  try {
    if (!failure_) Drain();
  } catch (...) {
    // Too late to report; the command's status was given by the sync before.
  }
}

void StandardOutput::Drain() {
  const size_t pending = static_cast<size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  WriteAll(buffer_.data(), pending);
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
  Drain();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
  const size_t size = static_cast<size_t>(count);
  if (size <= static_cast<size_t>(epptr() - pptr())) {
    traits_type::copy(pptr(), text, size);
    pbump(static_cast<int>(count));
    return count;
  }
  Drain();
  WriteAll(text, size);  // a large piece goes straight out, not through the buffer
  return count;
}

int StandardOutput::sync() {
  Drain();
  return 0;
}
