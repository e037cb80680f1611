#pragma once

#include <string>

#include "host/receive_buffer.hpp"
#include "simdevice/sim_device.hpp"
#include "vardek-sim/device_clock.hpp"
#include "vardek-sim/open_watch.hpp"
#include "vardek-sim/pseudo_terminal.hpp"
#include "vardek-sim/signal_watch.hpp"
#include "vardek-sim/traffic_log.hpp"

namespace vardek {

// The simulator's one poll(2) loop: the program's opens and closes of the slave become
// Opened / Closed, the bytes it writes go to the model, and the bytes the model delivers
// are written to the master when they are due. It sleeps in poll until the next of these,
// or the model's next event.
class SimLoop {
 public:
  SimLoop(PseudoTerminal& terminal, OpenWatch& opens, SignalWatch& signals, SimDevice& device,
          const DeviceClock& clock, TrafficLog& log);

  // Runs until one of the ending signals arrives; returns its number.
  int Run();

 private:
  void ApplyChanges();
  void ReadMaster();
  void EndSession();
  void TakeFromDevice();
  void WriteMaster();

  PseudoTerminal& terminal_;
  OpenWatch& opens_;
  SignalWatch& signals_;
  SimDevice& device_;
  const DeviceClock& clock_;
  TrafficLog& log_;
  ReceiveBuffer delivered_;  // what the model hands over, one instant at a time
  std::string pending_;      // bytes due but not yet taken by the pseudo-terminal
};

}  // namespace vardek
