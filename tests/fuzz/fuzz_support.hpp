#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vardek::fuzz {

// An oracle that does not hold ends the run as a crash, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(std::string_view what) {
  std::fprintf(stderr, "oracle failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void Require(bool holds, std::string_view what) {
  if (!holds) Fail(what);
}

// The fuzzer's bytes taken front to back as the choices of one run; an exhausted input
// gives zeros, so every input is a valid run.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ == size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool Bool() { return (Byte() & 1) != 0; }
  // A value from `low` to `high`, both included (high - low below 65536).
  int Range(int low, int high) {
    const unsigned span = static_cast<unsigned>(high - low) + 1;
    unsigned value = Byte();
    if (span > 256) value = value << 8 | Byte();
    return low + static_cast<int>(value % span);
  }
  // Up to `count` bytes, fewer when the input runs out.
  std::string Bytes(std::size_t count) {
    std::string bytes;
    while (bytes.size() < count && !Empty()) bytes.push_back(static_cast<char>(Byte()));
    return bytes;
  }
  std::string Rest() { return Bytes(size_ - pos_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace vardek::fuzz
