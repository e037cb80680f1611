#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace vardek {

// The serial port's 512-byte receive buffer, filled in the background (during the
// host's waits) and emptied by the port operations. Errors are remembered until the
// next read takes bytes, which is where they are reported.
class ReceiveBuffer {
 public:
  static constexpr std::size_t kCapacity = 512;

  // Empties the buffer and forgets every error (the port was just opened).
  void Reset();
  // A received byte; one more than the capacity marks an overflow and is lost.
  void Push(std::uint8_t byte);
  // A framing error, break or overrun the port reported.
  void MarkReceiveError() { receive_error_ = true; }
  // The port's device went away (an adapter unplugged, a hang-up).
  void MarkLineGone() { line_gone_ = true; }

  std::size_t Count() const { return bytes_.size(); }
  bool Contains(std::uint8_t byte) const;
  bool ReceiveError() const { return receive_error_; }
  bool Overflowed() const { return overflowed_; }
  bool LineGone() const { return line_gone_; }
  // Any of the three faults above.
  bool Faulty() const { return receive_error_ || overflowed_ || line_gone_; }

  // Every waiting byte, in arrival order.
  std::string TakeAll();
  // The first waiting byte; call only when Count() > 0.
  std::uint8_t TakeOne();

 private:
  std::deque<std::uint8_t> bytes_;
  bool receive_error_ = false;
  bool overflowed_ = false;
  bool line_gone_ = false;
};

}  // namespace vardek
