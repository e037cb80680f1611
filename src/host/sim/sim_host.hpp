#pragma once

#include <deque>
#include <map>
#include <stdexcept>

#include "host/host.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/signal_deferral.hpp"
#include "host/sim/sim_serial_line.hpp"

namespace vardek {

// The host in virtual time. Tests script key presses at virtual instants, or for the
// moments the program waits for the user; a wait advances virtual time at once to the
// next event or deadline. Everything the program did is kept to assert on. Signals that
// ask the program to end come at virtual instants too.
class SimHost : public Host, public SignalDeferral {
 public:
  // Raised when the program waits without a deadline and nothing is left to happen:
  // a real program would wait for the user forever. Tests end a run this way.
  class Stalled : public std::runtime_error {
   public:
    Stalled() : std::runtime_error("simulated program waits for input that never comes") {}
  };

  SimHost();

  SerialLine& Serial() override { return serial_; }
  // The machine's file system (the tests run in a folder of their own), unless a test
  // gives another, such as a MemoryFileSystem.
  FileSystem& Files() override { return *files_; }
  void UseFiles(FileSystem& files) { files_ = &files; }
  SimSerialLine& SimSerial() { return serial_; }
  Instant Now() override { return now_; }
  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override;
  void ErrorBeep() override { ++beeps_; }

  // A key pressed at a virtual instant (instants in the past count as now).
  void PressAt(Instant at, KeyCode code);
  // Keys pressed one by one, each when the program next waits with nothing else due
  // and no deadline (the form's editor, the closing phase), in this order.
  void PressWhenIdle(std::initializer_list<KeyCode> codes);
  void PressWhenIdle(KeyCode code) { PressWhenIdle({code}); }
  // The characters of `text` as ordinary keys, pressed when idle.
  void TypeWhenIdle(std::string_view text);
  // Keys pressed before the program runs: already in the buffer.
  void PressNow(KeyCode code) { Keys().Press(code); }
  // Signal `number` (SIGTERM, ...) comes at a virtual instant: a wait then throws
  // TerminationRequested, unless signals are deferred.
  void SignalAt(Instant at, int number) { signals_.emplace(at, number); }

  void DeferSignals(bool deferred) override { deferred_ = deferred; }
  std::optional<int> PendingSignal() override;

  std::size_t BeepCount() const { return beeps_; }
  // How many waits the program has made.
  std::size_t WaitCount() const { return waits_; }

 private:
  void DeliverDue();
  std::optional<Instant> NextEventTime() const;

  Instant now_{0};
  SimSerialLine serial_;
  PosixFileSystem machine_files_;
  FileSystem* files_ = &machine_files_;
  std::multimap<Instant, KeyCode> timed_keys_;
  std::deque<KeyCode> idle_keys_;
  std::size_t beeps_ = 0;
  std::size_t waits_ = 0;
  std::multimap<Instant, int> signals_;
  std::optional<int> pending_signal_;
  bool deferred_ = false;
};

}  // namespace vardek
