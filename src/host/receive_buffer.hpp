#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/line_tap.hpp"

namespace vardek {

// The serial port's 512-byte receive buffer, filled in the background (during the
// host's waits) and emptied by the port operations. Errors are remembered until the
// next read takes bytes, which is where they are reported.
class ReceiveBuffer {
 public:
  static constexpr std::size_t kCapacity = 512;

  // Empties the buffer and forgets every error and expectation (the port was just
  // opened).
  void Reset();
  // A received byte; one more than the capacity marks an overflow and is lost.
  void Push(std::uint8_t byte);
  // A framing error, break or overrun the port reported.
  void MarkReceiveError();
  // The port's device went away (an adapter unplugged, a hang-up).
  void MarkLineGone() { line_gone_ = true; }

  std::size_t Count() const { return bytes_.size(); }
  bool Contains(std::uint8_t byte) const;
  bool ReceiveError() const { return receive_error_; }
  bool Overflowed() const { return overflowed_; }
  bool LineGone() const { return line_gone_; }
  // Any of the three faults above.
  bool Faulty() const { return receive_error_ || overflowed_ || line_gone_; }
  // Every byte received since the port was opened, those an overflow lost included.
  std::uint64_t ArrivedCount() const { return arrived_; }

  // Every waiting byte, in arrival order.
  std::string TakeAll();
  // The first waiting byte; call only when Count() > 0.
  std::uint8_t TakeOne();

  // At least `count` more bytes are to arrive, from now on, before the answer in hand
  // is complete. The device sends them back to back, so a host may let them come at the
  // line's speed before it wakes the reader: the answer then ends no later than its last
  // byte could, with fewer wakes on the way.
  void Expect(std::size_t count) {
    expected_ = count;
    expected_from_ = arrived_;
  }
  // How many of the bytes expected have yet to arrive.
  std::size_t StillExpected() const;

  // Bytes and receive errors go to `tap` as well (nullptr: to nobody).
  void SetTap(LineTap* tap);
  // Hands the bytes received since the last call to the tap as one burst.
  void EndBurst();

 private:
  std::deque<std::uint8_t> bytes_;
  bool receive_error_ = false;
  bool overflowed_ = false;
  bool line_gone_ = false;
  std::uint64_t arrived_ = 0;
  std::size_t expected_ = 0;
  std::uint64_t expected_from_ = 0;  // arrived_ when they were expected
  LineTap* tap_ = nullptr;
  std::vector<std::uint8_t> burst_;  // received, not yet handed to the tap
};

}  // namespace vardek
