#include "cli/device_session.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "cli/cli_failure.hpp"
#include "cli/wait_deadline.hpp"
#include "host/fatal_error.hpp"
#include "link/discovery.hpp"
#include "link/readout.hpp"
#include "link/serial_port.hpp"
#include "options/port_options.hpp"

namespace vardek {
namespace {

// How often --wait looks for the port path: an adapter appears once, and a tenth of a
// second is soon enough for a person plugging it in.
constexpr Instant kPathCheckInterval = std::chrono::milliseconds(100);

bool PathExists(const std::string& path) {
  return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

}  // namespace

PortPaths CommandPortPaths(const CliRequest& request) {
  if (request.port) return PortPaths{*request.port, ""};
  return ResolvePortPaths(PortOptions{request.com1, request.com2},
                          [](const char* name) { return std::getenv(name); });
}

DeviceSession::DeviceSession(const CliRequest& request, Progress& progress)
    : request_(request),
      paths_(CommandPortPaths(request)),
      host_(paths_),
      reporter_(
          host_, progress, state_, [this](int port) { return PortLabel(port); },
          [this] { return host_.PendingSignal().has_value(); }) {}

std::string DeviceSession::PortLabel(int port) const {
  if (request_.port) return *request_.port;
  std::string label = port == 1 ? "COM1 (" : "COM2 (";
  label += port == 1 ? paths_.com1 : paths_.com2;
  label += ")";
  return label;
}

// The link names a port COM1 or COM2; the user named a path.
std::string DeviceSession::FaultText(const FatalError& error) const {
  for (const int port : {1, 2}) {
    if (error.Subject() == PortName(port)) {
      return FatalText(FatalError(error.Message(), PortLabel(port), error.Detail()));
    }
  }
  return FatalText(error);
}

const std::string& DeviceSession::PortPath() const {
  return state_.DevicePort == 2 ? paths_.com2 : paths_.com1;
}

// Sleeps in the host's wait between looks, so a signal still ends it at once.
void DeviceSession::WaitForPaths() {
  if (!request_.wait_seconds) return;
  const Instant deadline = DeadlineAfter(host_.Now(), *request_.wait_seconds);
  while (!PathExists(paths_.com1) && !PathExists(paths_.com2) && host_.Now() < deadline) {
    host_.WaitUntil(std::min(deadline, host_.Now() + kPathCheckInterval), [] { return false; });
  }
}

void DeviceSession::Connect() {
  WaitForPaths();
  try {
    if (request_.port) {
      reporter_.ProbeBegins(1);
      if (ProbePort(state_, host_, 1, reporter_)) {
        reporter_.DeviceFound(1);
        state_.DevicePort = 1;
      }
    } else {
      FindDevice(state_, host_, reporter_);
    }
  } catch (const FatalError& error) {
    host_.Serial().Close();
    throw CliFailure(exit_status::kFailure, FaultText(error));
  }
  if (state_.DevicePort == 0) {
    throw CliFailure(exit_status::kFailure, "nessun VARDEK trovato: " + reporter_.SearchSummary());
  }
}

void DeviceSession::ReadOut() {
  try {
    ReadDeviceImage(state_, host_, reporter_);
  } catch (const FatalError& error) {
    host_.Serial().Close();
    throw CliFailure(exit_status::kFailure,
                     "lettura dell'Eeprom non riuscita: " + FaultText(error));
  }
  if (state_.ChecksumOk != -1) {
    throw CliFailure(exit_status::kFailure,
                     "lettura dell'Eeprom non riuscita: checksum errata in tre tentativi su " +
                         PortLabel(state_.DevicePort));
  }
}

}  // namespace vardek
