#include "vardek-sim/telnet_codec.hpp"

namespace vardek {

namespace {

// WILL, WONT, DO and DONT: the commands that carry an option byte.
bool IsNegotiation(std::uint8_t byte) {
  return byte >= 0xFB && byte <= 0xFE;
}

}  // namespace

std::string TelnetEscape(std::span<const std::uint8_t> bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) {
    if (byte == kTelnetIac) escaped.push_back(static_cast<char>(kTelnetIac));
    escaped.push_back(static_cast<char>(byte));
  }
  return escaped;
}

std::string TelnetDecoder::Decode(std::span<const std::uint8_t> bytes) {
  std::string data;
  for (const std::uint8_t byte : bytes) {
    switch (state_) {
      case State::kNegotiating:
        if (byte == kTelnetIac) {
          state_ = State::kCommand;
        } else {
          state_ = State::kData;
          data.push_back(static_cast<char>(byte));
        }
        break;
      case State::kCommand:
        if (IsNegotiation(byte)) {
          state_ = State::kOption;
        } else {
          // Not a negotiation: the 255 was the guest's first data byte.
          state_ = State::kData;
          data.push_back(static_cast<char>(kTelnetIac));
          data.push_back(static_cast<char>(byte));
        }
        break;
      case State::kOption:
        state_ = State::kNegotiating;
        break;
      case State::kData:
        data.push_back(static_cast<char>(byte));
        break;
    }
  }
  return data;
}

}  // namespace vardek
