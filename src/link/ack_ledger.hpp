#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "host/host.hpp"
#include "link/link_reporter.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The command line's reading of acknowledgements. A byte 6 carries no index, so each one
// is credited only to a command it can belong to (docs/device-link.md):
// - a command that got no reply at all still owes one; before the next command goes out,
//   every one owed has come or the line has gone kQuietTime without one;
// - on a line of 2400 baud a command's acknowledgement cannot come before the command
//   and the byte 6 have crossed it (kLineTime): a 6 sooner than that after a
//   confirmation is that confirmation's duplicate and confirms nothing. A line that has
//   brought bytes sooner than 2400 baud allows (a pseudo-terminal, a virtual machine's
//   port: the front end's read-out, or a reply sooner than the line time) is faster, and
//   there only a 6 beyond those owed counts as a duplicate;
// - a 6 that no command owes is a duplicate of the last byte's.
class AckLedger {
 public:
  static constexpr Instant kQuietTime = std::chrono::milliseconds(5500);

  AckLedger(ProgramState& state, Host& host, LinkReporter& reporter)
      : state_(state), host_(host), reporter_(reporter), fast_line_(reporter.FasterLineSeen()) {}

  // Takes what has arrived since the last exchange and accounts for its bytes 6. A port
  // whose receive buffer holds a fault is opened afresh instead, which empties it.
  void TakeArrivals();
  // Before the first command for a byte: waits while an acknowledgement is still owed,
  // until it comes or the line has been quiet for kQuietTime.
  void Settle();
  // Sends the write command for `index`, as often as the front end sends a byte, until a
  // reply credits it. True when one did.
  bool WriteConfirmed(std::size_t index);

 private:
  enum class Reply { kAcknowledged, kWrong, kNone };
  // Waits for the reply to the command sent at `sent_at` (`sent`: it did go out).
  Reply Await(Instant sent_at, bool sent);
  // Bytes 6 that came outside a command's wait: owed ones, or duplicates.
  void Account(std::size_t sixes);

  ProgramState& state_;
  Host& host_;
  LinkReporter& reporter_;
  int owed_ = 0;                               // acknowledgements still owed for the last byte sent
  std::optional<std::size_t> last_index_;      // the byte in hand, or the last one sent
  std::optional<std::size_t> previous_index_;  // the one sent before it
  std::optional<Instant> last_six_;            // when the last byte 6 was taken
  Instant quiet_from_{0};                      // the later of the last command and the last 6
  bool fast_line_;                             // bytes have come sooner than 2400 baud allows
};

}  // namespace vardek
