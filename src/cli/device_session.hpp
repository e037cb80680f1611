#pragma once

#include <string>

#include "cli/cli_options.hpp"
#include "cli/cli_reporter.hpp"
#include "cli/device_environment.hpp"
#include "cli/line_trace.hpp"
#include "cli/progress.hpp"
#include "host/fatal_error.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The COM1 and COM2 of a command: --port alone as COM1 (no COM2), else --com1, --com2,
// VARDEK_COM1, VARDEK_COM2 (`variable`) and the defaults, as the interactive program has
// them.
PortPaths CommandPortPaths(const CliRequest& request,
                           const std::function<const char*(const char*)>& variable);

// One command's dealings with the device: the host's line on the command's ports, the
// link's state, the reporter and the --trace. The port is closed when it ends.
class DeviceSession {
 public:
  DeviceSession(const CliRequest& request, DeviceEnvironment& environment, Progress& progress);
  ~DeviceSession();
  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  // Waits for the port path(s) (--wait), then probes --port, or searches COM1 and COM2.
  // Throws CliFailure (status 1) when no VARDEK answers.
  void Connect();
  // A fresh read-out into DeviceImage. Throws CliFailure (status 1) after three failed
  // tries or when the port no longer opens.
  void ReadOut();

  DeviceEnvironment& Environment() { return environment_; }
  ProgramState& State() { return state_; }
  CliReporter& Reporter() { return reporter_; }
  // The path of the port the device answered on.
  const std::string& PortPath() const;

 private:
  void WaitForPaths();
  std::string PortLabel(int port) const;
  std::string FaultText(const FatalError& error) const;

  const CliRequest& request_;
  DeviceEnvironment& environment_;
  PortPaths paths_;
  ProgramState state_;
  CliReporter reporter_;
  LineTraceScope trace_;
};

// A fresh read-out as diff makes it (no progress shown); `port` gets the path the device
// answered on. Throws CliFailure (status 1) as Connect and ReadOut do.
ParameterImage FreshDeviceImage(const CliRequest& request, DeviceEnvironment& environment,
                                std::string& port);

}  // namespace vardek
