#pragma once

#include <string>

#include "cli/cli_options.hpp"
#include "cli/cli_reporter.hpp"
#include "cli/progress.hpp"
#include "host/fatal_error.hpp"
#include "host/posix/line_host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The COM1 and COM2 of a command: --port alone as COM1 (no COM2), else --com1, --com2,
// VARDEK_COM1, VARDEK_COM2 and the defaults, as the interactive program has them.
PortPaths CommandPortPaths(const CliRequest& request);

// One command's dealings with the device: the host, the link's state and the reporter.
class DeviceSession {
 public:
  DeviceSession(const CliRequest& request, Progress& progress);

  // Waits for the port path(s) (--wait), then probes --port, or searches COM1 and COM2.
  // Throws CliFailure (status 1) when no VARDEK answers.
  void Connect();
  // A fresh read-out into DeviceImage. Throws CliFailure (status 1) after three failed
  // tries or when the port no longer opens.
  void ReadOut();

  LineHost& Host() { return host_; }
  ProgramState& State() { return state_; }
  CliReporter& Reporter() { return reporter_; }
  // The path of the port the device answered on.
  const std::string& PortPath() const;

 private:
  void WaitForPaths();
  std::string PortLabel(int port) const;
  std::string FaultText(const FatalError& error) const;

  const CliRequest& request_;
  PortPaths paths_;
  LineHost host_;
  ProgramState state_;
  CliReporter reporter_;
};

}  // namespace vardek
