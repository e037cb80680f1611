#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "host/instant.hpp"
#include "host/receive_buffer.hpp"

namespace vardek {

// Whatever sits at the far end of a simulated serial port (the simulated device).
// Time is the simulated host's virtual time.
class SimPeer {
 public:
  virtual ~SimPeer() = default;

  // The program opened the port (DTR on) / closed it (DTR off).
  virtual void Opened(Instant /*now*/) {}
  virtual void Closed(Instant /*now*/) {}
  // Bytes the program sent, as they leave the PC at `now`.
  virtual void Received(Instant now, std::span<const std::uint8_t> bytes) = 0;
  // When the peer next has something for the line, if ever.
  virtual std::optional<Instant> NextEventTime() const = 0;
  // Puts into `line` everything the peer sends up to `now` (bytes, receive errors).
  virtual void Deliver(Instant now, ReceiveBuffer& line) = 0;
};

}  // namespace vardek
