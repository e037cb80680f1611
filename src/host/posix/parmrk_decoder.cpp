#include "host/posix/parmrk_decoder.hpp"

namespace vardek {

namespace {

constexpr std::uint8_t kMark = 0xFF;
constexpr std::uint8_t kNul = 0x00;

}  // namespace

void ParmrkDecoder::Feed(std::span<const std::uint8_t> bytes, ReceiveBuffer& line) {
  for (const std::uint8_t byte : bytes) {
    switch (state_) {
      case State::kData:
        if (byte == kMark) {
          state_ = State::kAfterMark;
        } else {
          line.Push(byte);
        }
        break;
      case State::kAfterMark:
        if (byte == kNul) {
          state_ = State::kAfterMarkNul;
        } else if (byte == kMark) {
          line.Push(kMark);
          state_ = State::kData;
        } else {
          // The line discipline never sends this; keep both bytes rather than lose data.
          line.Push(kMark);
          line.Push(byte);
          state_ = State::kData;
        }
        break;
      case State::kAfterMarkNul:
        // X = 0 is a break, anything else the byte that came with a framing error.
        line.MarkReceiveError();
        state_ = State::kData;
        break;
    }
  }
}

}  // namespace vardek
