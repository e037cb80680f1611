#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/progress.hpp"
#include "host/host.hpp"
#include "link/link_reporter.hpp"
#include "model/program_state.hpp"

namespace vardek {

// How one byte of an update ended.
struct ByteResult {
  int index = 0;
  std::int16_t old_value = 0;  // what the read-out found on the device
  std::int16_t new_value = 0;
  bool confirmed = false;
  bool resent = false;  // its write command went out a second time
  bool twice = false;   // the device acknowledged it once more than it was sent
};

// The command-line mode's side of the link: progress on stderr, each wait over as soon as
// its answer is complete (within the interactive program's bounds), a read-out line
// without a number a bad try, one immediate resend of an unacknowledged byte, and an
// update that stops before the next byte once a signal has come, the port is gone for
// good, the device no longer answers the probe after a byte stayed unacknowledged, or it
// answers the probe but has confirmed none of two bytes in a row; every acknowledgement
// is credited only to a command it can belong to (AckLedger).
class CliReporter : public LinkReporter {
 public:
  // `port_label` names COM1 or COM2 for the messages; `state` is the link's;
  // `pending_signal` tells whether a signal has come that should stop an update.
  CliReporter(Host& host, Progress& progress, ProgramState& state,
              std::function<std::string(int)> port_label, std::function<bool()> pending_signal);

  void AwaitAnswer(int seconds, const std::function<bool()>& complete) override;

  void SearchBegins() override {}
  void ProbeBegins(int port) override;
  void PortUnavailable(int port, const std::string& cause) override;
  void DeviceFound(int port) override;
  void SearchEnds(int /*device_port*/) override {}

  void ReadoutRequested() override;
  void ReadoutAwaited() override {}
  void ReadoutReceived() override {}
  void ReadoutChecked(ReadoutResult result) override;
  void ReadoutEnds() override {}
  bool LinesNeedNumbers() const override { return true; }

  void UpdateBegins() override {}
  void ByteConsidered(int /*index*/) override {}
  void ByteSending(int index, std::int16_t value) override;
  void AckAwaited() override;
  void ByteDone(int index, std::int16_t value, bool confirmed) override;
  void UpdateEnds() override {}

  int SendsPerByte() const override { return 2; }
  bool UpdateGoesOn() override;
  bool AccountsAcknowledgements() const override { return true; }
  bool FasterLineSeen() const override { return faster_line_; }
  void AcknowledgedTwice(int index) override;
  // Ends the update before its next byte, as a signal does (the write log has failed).
  void StopUpdate() { stopped_ = true; }

  // Called as each byte of an update ends (the log).
  std::function<void(const ByteResult&)> on_byte;
  // Called when a byte's duplicate acknowledgement has come, after its on_byte.
  std::function<void(int index)> on_twice;
  const std::vector<ByteResult>& Bytes() const { return bytes_; }
  // Why the search found nothing: "COM1 (/dev/ttyS0): porta inesistente; ...".
  std::string SearchSummary() const;
  // What the tries of the last read-out came to, when none passed: "checksum errata",
  // "nessun dato ricevuto, checksum errata", ...
  std::string ReadoutFailure() const;
  // The device did not answer the probe after a byte stayed unacknowledged.
  bool DeviceSilent() const { return device_silent_; }
  // The device answered the probe but confirmed neither of two bytes in a row.
  bool WritesUnconfirmed() const { return writes_unconfirmed_; }

 private:
  Host& host_;
  Progress& progress_;
  ProgramState& state_;
  std::function<std::string(int)> port_label_;
  std::function<bool()> pending_signal_;
  bool stopped_ = false;
  std::vector<ByteResult> bytes_;
  std::vector<std::string> probe_outcomes_;
  std::vector<ReadoutResult> tries_;
  Instant requested_at_{0};     // the read-out try in hand
  bool faster_line_ = false;    // a read-out came sooner than its bytes take at 2400 baud
  int sends_ = 0;               // of the byte in hand
  std::optional<int> in_hand_;  // the byte being sent, until it is done
  bool twice_in_hand_ = false;  // its duplicate came before it was done
  int unconfirmed_in_row_ = 0;
  bool device_silent_ = false;
  bool writes_unconfirmed_ = false;
};

}  // namespace vardek
