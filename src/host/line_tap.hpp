#pragma once

#include <cstdint>
#include <span>

namespace vardek {

// Sees what crosses the serial line as it crosses: each open and close (DTR up and
// down), each write of bytes, the bytes each reception brought (as the device sent them,
// the line discipline's error marks undone) and each receive error. The command line's
// --trace is one.
class LineTap {
 public:
  virtual ~LineTap() = default;
  virtual void Opened(int port) = 0;
  virtual void Closed() = 0;
  virtual void Sent(std::span<const std::uint8_t> bytes) = 0;
  virtual void Received(std::span<const std::uint8_t> bytes) = 0;
  virtual void ReceiveError() = 0;
};

}  // namespace vardek
