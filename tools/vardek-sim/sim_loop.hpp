#pragma once

#include <optional>
#include <string>

#include "simdevice/device_model.hpp"
#include "vardek-sim/device_clock.hpp"
#include "vardek-sim/open_watch.hpp"
#include "vardek-sim/pseudo_terminal.hpp"
#include "vardek-sim/signal_watch.hpp"
#include "vardek-sim/traffic_log.hpp"

namespace vardek {

// The simulator's one poll(2) loop: the program's opens and closes of the slave become
// Opened / Closed, the bytes it writes go to the model, and the bytes the model delivers
// are written to the master when they are due. It sleeps in poll until the next of these,
// or the model's next event. The model's bytes collect in the loop (its DeviceOutput),
// up to the model's queue limit; the rest wait in the model.
class SimLoop final : private DeviceOutput {
 public:
  SimLoop(PseudoTerminal& terminal, OpenWatch& opens, SignalWatch& signals, DeviceModel& device,
          const DeviceClock& clock, TrafficLog& log);

  // Runs until one of the ending signals arrives; returns its number.
  int Run();

 private:
  void ApplyChanges();
  void ReadMaster(bool all);
  void EndSession();
  void TakeFromDevice();
  std::optional<Instant> NextDue() const;
  void WriteMaster();
  void Byte(std::uint8_t byte) override { pending_.push_back(static_cast<char>(byte)); }
  // Never asked for: a pseudo-terminal cannot carry a receive error, so the tool refuses
  // the line faults.
  void ReceiveError() override {}

  PseudoTerminal& terminal_;
  OpenWatch& opens_;
  SignalWatch& signals_;
  DeviceModel& device_;
  const DeviceClock& clock_;
  TrafficLog& log_;
  std::string pending_;  // bytes due but not yet taken by the pseudo-terminal
};

}  // namespace vardek
