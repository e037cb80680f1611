#pragma once

#include <optional>
#include <string>

#include "simdevice/device_model.hpp"
#include "vardek-sim/break_trigger.hpp"
#include "vardek-sim/device_clock.hpp"
#include "vardek-sim/signal_watch.hpp"
#include "vardek-sim/telnet_codec.hpp"
#include "vardek-sim/telnet_socket.hpp"
#include "vardek-sim/traffic_log.hpp"

namespace vardek {

// The simulator's poll(2) loop on a telnet-mode socket (--connect) instead of a
// pseudo-terminal: the device sits behind a guest's UART in QEMU. The far end gives no
// word of the guest opening or closing its port, so the device sees one session, from
// the connection to its end. Bytes from the guest go to the model; the model's bytes are
// escaped and written when due; a break asked for by --break-on goes out as IAC BREAK,
// which QEMU turns into a real break on the guest's UART.
class SocketLoop final : private DeviceOutput {
 public:
  SocketLoop(TelnetSocket& socket, SignalWatch& signals, DeviceModel& device,
             const DeviceClock& clock, TrafficLog& log, BreakTrigger& breaks);

  // Runs until one of the ending signals arrives (returns its number) or the far end
  // closes the connection (returns 0).
  int Run();

 private:
  // False once the far end has closed the connection.
  bool ReadSocket();
  void TakeFromDevice();
  void WriteSocket();
  void Byte(std::uint8_t byte) override { taken_.push_back(static_cast<char>(byte)); }
  // Never asked for: the tool refuses the line faults; a break is sent by --break-on.
  void ReceiveError() override {}

  TelnetSocket& socket_;
  SignalWatch& signals_;
  DeviceModel& device_;
  const DeviceClock& clock_;
  TrafficLog& log_;
  BreakTrigger& breaks_;
  TelnetDecoder decoder_;
  std::string taken_;    // what the model hands over, not yet escaped
  std::string pending_;  // escaped bytes due but not yet taken by the socket
};

// --connect: connects to SOCKET, prints its path on standard output once connected (the
// readiness line), and runs the loop; returns what Run returns.
int RunConnected(const std::string& socket_path, std::optional<char> break_on, SignalWatch& signals,
                 DeviceModel& device, const DeviceClock& clock, TrafficLog& log);

}  // namespace vardek
