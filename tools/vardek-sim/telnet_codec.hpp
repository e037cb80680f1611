#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vardek {

// The telnet interpret-as-command byte, and the command QEMU's telnet-mode socket turns
// into a break on the guest's UART.
inline constexpr std::uint8_t kTelnetIac = 0xFF;
inline constexpr std::string_view kTelnetBreak = "\xFF\xF3";

// Bytes for QEMU's telnet-mode socket: QEMU reads IAC IAC as one data byte 255 and takes
// any other IAC as a command, so every 255 is doubled.
std::string TelnetEscape(std::span<const std::uint8_t> bytes);

// Bytes from QEMU's telnet-mode socket. When the connection opens, QEMU sends its option
// negotiation (IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD, IAC WILL BINARY, IAC DO
// BINARY); after that it passes the guest's bytes as they are, a 255 included, without
// doubling it. So only three-byte negotiation commands at the start of the stream are
// dropped; the first byte that does not begin one starts the data, and everything from
// there on is data. The state carries over from one read to the next.
class TelnetDecoder {
 public:
  std::string Decode(std::span<const std::uint8_t> bytes);

 private:
  enum class State { kNegotiating, kCommand, kOption, kData };
  State state_ = State::kNegotiating;
};

}  // namespace vardek
