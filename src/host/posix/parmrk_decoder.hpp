#pragma once

#include <cstdint>
#include <span>

#include "host/receive_buffer.hpp"

namespace vardek {

// Undoes the marks the tty line discipline puts into the data with INPCK | PARMRK:
// "\377 \377" is one data byte 0xFF; "\377 \0 X" is a byte X received with a framing
// error and "\377 \0 \0" a break, both a receive error (X is dropped, it is garbage).
// A mark may be split across two reads, so the state carries over from one Feed to the
// next.
class ParmrkDecoder {
 public:
  // Puts the data bytes of `bytes` into `line` and marks the errors there.
  void Feed(std::span<const std::uint8_t> bytes, ReceiveBuffer& line);
  // Forgets a mark begun but not finished (the port was just opened).
  void Reset() { state_ = State::kData; }

 private:
  enum class State { kData, kAfterMark, kAfterMarkNul };
  State state_ = State::kData;
};

}  // namespace vardek
