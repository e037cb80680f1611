#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "host/instant.hpp"
#include "host/serial_line.hpp"
#include "model/image_layout.hpp"

namespace vardek {

// The faults and timing of a simulated device.
struct SimDeviceOptions {
  bool silent = false;                   // answers nothing and stores nothing
  bool only_probe = false;               // answers the probe alone, stores nothing
  bool stores_writes = true;             // false: acknowledges writes without storing them
  std::string probe_reply = "Err.\r\n";  // the answer to "X"
  int wrong_checksum_tries = 0;          // the first N read-outs carry a wrong checksum
  int readout_lines = 65;                // fewer: the read-out stops early
  int readout_error_at = -1;             // the read-out's byte at this offset: a framing error
  bool line_feed_after_cr = true;        // read-out lines end CR LF, else CR alone
  // The reply to a write is held this much longer, then sent once the line is free: an
  // answer the device still has to give never delays a later one (a late reply can come
  // after the reply to the command that followed).
  Instant ack_delay{0};
  std::optional<Instant> repeat_ack_after;  // the reply comes a second time, this much later
  int lost_writes = 0;          // the next N write commands are lost on the way: no store, no reply
  int reply_byte = 6;           // the reply to a write command; negative: none
  std::string extra_after_ack;  // bytes sent right after the reply
  std::size_t flood_bytes = 0;  // after any answer, this many more bytes
  // A receive error in front of every answer: a break (which also delivers a NUL) or a
  // framing error on the answer's first byte.
  enum class LineFault { kNone, kBreak, kFraming } line_fault = LineFault::kNone;
  bool paced = true;                // bytes take their time at 2400 baud
  Instant answer_delay{5'000'000};  // the device's own time before it answers
};

// Where the device's bytes go once they have reached the program's end of the line. Each
// user of the model connects it its own way: the simulated host into the program's
// receive buffer, vardek-sim onto its pseudo-terminal.
class DeviceOutput {
 public:
  virtual ~DeviceOutput() = default;
  virtual void Byte(std::uint8_t byte) = 0;
  // The line shows a receive error with the next byte (a break, which arrives as a NUL,
  // or a framing error on that byte).
  virtual void ReceiveError() = 0;
};

// The VARDEK device's protocol: "X" answered by the probe reply, "Y" by the 65-line
// read-out, "Zaa vv\r" by storing the byte and the acknowledgement. One model serves
// the in-process tests (as SimDevice, a peer of the simulated host) and vardek-sim (on a
// pseudo-terminal, on the real clock): it knows time only from the instants it is
// given, and every call hands over everything due by then, however much that is.
class DeviceModel {
 public:
  using Eeprom = std::array<std::uint8_t, kEepromSize>;

  static constexpr Instant kByteTime = kLineByteTime;
  // The most bytes the device holds back, each way: commands not yet taken in, and
  // answers not yet sent (a flood counts as what is left of it). A flood of any size is
  // kept as one run of bytes, so the device's memory stays small whatever it is asked.
  static constexpr std::size_t kQueueLimit = 64 * 1024;

  explicit DeviceModel(SimDeviceOptions options = {}, Eeprom eeprom = {});

  const Eeprom& Contents() const { return eeprom_; }
  SimDeviceOptions& Options() { return options_; }
  // Called for every write the device stores, after storing it and queuing its reply
  // (so a change of the options made here applies from the next command on).
  void OnWrite(std::function<void(int index, std::uint8_t value)> callback);

  int ProbeCount() const { return probes_; }
  int ReadRequestCount() const { return read_requests_; }
  int WriteCount() const { return writes_; }
  // Every byte the device has received, in order.
  const std::string& ReceivedBytes() const { return received_; }

  // The program opened the port (DTR on).
  void Opened(Instant now);
  // The program closed the port. Its output is drained before DTR drops, so bytes on
  // their way still arrive and take effect; whatever the device had yet to send is
  // dropped.
  void Closed(Instant now);
  // Bytes the program sent, as they leave the PC at `now`.
  void Received(Instant now, std::span<const std::uint8_t> bytes);
  // Whether the device takes more bytes now: fewer than kQueueLimit wait to be taken in
  // and to be sent. A user that reads the program's bytes from a pseudo-terminal or a
  // socket reads no more until it does, so that the program waits as on a busy line.
  bool TakesInput() const;
  // When the device next has something to do, if ever.
  std::optional<Instant> NextEventTime() const;
  // Hands `output` every byte and receive error due by `now`, or the first `most` of them.
  void Deliver(Instant now, DeviceOutput& output, std::size_t most = SIZE_MAX);

 private:
  struct Incoming {
    Instant at;
    std::uint8_t byte = 0;
  };
  // `count` equal bytes for the program, the first due at `at`, each next one `step`
  // later (a byte time when paced, as the options were when it was queued).
  struct Outgoing {
    Instant at;
    enum class Kind { kByte, kError } kind = Kind::kByte;
    std::uint8_t byte = 0;
    std::size_t count = 1;
    Instant step{0};
  };
  // Queues an answer that starts `delay` after `at`, with the line fault and the flood;
  // the byte at `error_at`, if any, comes with a framing error.
  void Answer(Instant at, Instant delay, const std::string& bytes,
              std::optional<std::size_t> error_at = std::nullopt);
  void Queue(Instant start, Outgoing::Kind kind, std::uint8_t byte, std::size_t count = 1);
  void HandleCommandByte(Instant at, std::uint8_t byte);
  // Releases the held replies due by `now`.
  void ReleaseHeld(Instant now);
  void FinishWrite(Instant at);
  std::string ReadoutText();

  SimDeviceOptions options_;
  Eeprom eeprom_;
  std::function<void(int, std::uint8_t)> on_write_;
  std::deque<Incoming> incoming_;             // bytes from the program still on the line
  std::deque<Outgoing> outgoing_;             // bytes for the program, each due at its instant
  std::multimap<Instant, std::string> held_;  // replies held back, by when they are due
  std::size_t outgoing_bytes_ = 0;            // how many bytes outgoing_ holds in all
  bool closing_ = false;                      // the port is closing: commands get no answer
  Instant input_busy_until_{0};
  Instant output_busy_until_{0};
  std::string command_;  // a write command being received
  std::string received_;
  int probes_ = 0;
  int read_requests_ = 0;
  int writes_ = 0;
};

}  // namespace vardek
