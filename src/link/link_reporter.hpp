#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vardek {

// How one try of the read-out came out.
enum class ReadoutResult {
  kChecksumRight,
  kChecksumWrong,      // also a read-out cut short: a line that did not come in time
  kNothingReceived,    // not one byte came
  kLineWithoutNumber,  // a line held no number (only when the front end asks for numbers)
};

// What a front end does at each step of the device link: where the link's messages and
// progress go, how long the link waits for an answer, and how insistent an update is.
// The protocol itself (probe, read-out, update) is the link's and the same for every
// front end; the interactive program's screen rows and pauses are one implementation
// (ScreenReporter), the command-line mode's stderr progress another.
class LinkReporter {
 public:
  virtual ~LinkReporter() = default;

  // Waits for an answer the device was just asked for: at most `seconds` seconds (as
  // 18.2 Hz ticks), and a front end may end the wait as soon as `complete()` holds.
  virtual void AwaitAnswer(int seconds, const std::function<bool()>& complete) = 0;

  // The search of COM1 and COM2.
  virtual void SearchBegins() = 0;
  virtual void ProbeBegins(int port) = 0;
  virtual void PortUnavailable(int port, const std::string& cause) = 0;
  virtual void DeviceFound(int port) = 0;
  // `device_port` is 0 when no port answered.
  virtual void SearchEnds(int device_port) = 0;

  // One try of the read-out: asked, waited for, received, checked.
  virtual void ReadoutRequested() = 0;
  virtual void ReadoutAwaited() = 0;
  virtual void ReadoutReceived() = 0;
  virtual void ReadoutChecked(ReadoutResult result) = 0;
  virtual void ReadoutEnds() = 0;
  // Whether a line without a number makes the try bad (else it reads as 0).
  virtual bool LinesNeedNumbers() const = 0;

  // The update: every index is considered in ascending order; those that differ are
  // sent and end with ByteDone.
  virtual void UpdateBegins() = 0;
  virtual void ByteConsidered(int index) = 0;
  virtual void ByteSending(int index, std::int16_t value) = 0;
  // After each send of the byte's write command, before its acknowledgement is awaited.
  virtual void AckAwaited() = 0;
  virtual void ByteDone(int index, std::int16_t value, bool confirmed) = 0;
  virtual void UpdateEnds() = 0;

  // How often a write command is sent for one byte before it counts as unconfirmed.
  virtual int SendsPerByte() const = 0;
  // Asked before each byte is sent: false ends the update there, the rest unsent.
  virtual bool UpdateGoesOn() = 0;
  // Whether each acknowledgement is credited only to a command it can belong to
  // (AckLedger); else the reply to each send is taken alone, as it comes.
  virtual bool AccountsAcknowledgements() const { return false; }
  // The write command for `index` was acknowledged once more than it was sent (only
  // when acknowledgements are accounted for).
  virtual void AcknowledgedTwice(int /*index*/) {}
  // Whether the line has been seen to carry bytes faster than 2400 baud allows.
  virtual bool FasterLineSeen() const { return false; }
};

}  // namespace vardek
