#include "cli/device_session.hpp"

#include <algorithm>
#include <chrono>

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

}  // namespace

PortPaths CommandPortPaths(const CliRequest& request,
                           const std::function<const char*(const char*)>& variable) {
  if (request.port) return PortPaths{*request.port, ""};
  return ResolvePortPaths(PortOptions{request.com1, request.com2}, variable);
}

DeviceSession::DeviceSession(const CliRequest& request, DeviceEnvironment& environment,
                             Progress& progress)
    : request_(request),
      environment_(environment),
      paths_(CommandPortPaths(request, environment.variable)),
      reporter_(
          environment.host, progress, state_, [this](int port) { return PortLabel(port); },
          [this] { return environment_.signals.PendingSignal().has_value(); }),
      trace_(environment.host.Serial(), request.trace,
             LineTrace::Setup{
                 environment.open_record, environment.wall_clock,
                 [this](int port) { return port == 2 ? paths_.com2 : paths_.com1; },
                 [&progress](const std::string& message) { progress.Message(message); }}) {}

DeviceSession::~DeviceSession() {
  environment_.host.Serial().Close();
}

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
  Host& host = environment_.host;
  const Instant deadline = DeadlineAfter(host.Now(), *request_.wait_seconds);
  const auto present = [this](const std::string& path) {
    return !path.empty() && environment_.path_exists(path);
  };
  while (!present(paths_.com1) && !present(paths_.com2) && host.Now() < deadline) {
    host.WaitUntil(std::min(deadline, host.Now() + kPathCheckInterval), [] { return false; });
  }
}

void DeviceSession::Connect() {
  WaitForPaths();
  environment_.use_ports(paths_);
  Host& host = environment_.host;
  try {
    if (request_.port) {
      SearchPort(state_, host, 1, reporter_);
    } else {
      FindDevice(state_, host, reporter_);
    }
  } catch (const FatalError& error) {
    host.Serial().Close();
    throw CliFailure(exit_status::kFailure, FaultText(error));
  }
  if (state_.DevicePort == 0) {
    throw CliFailure(exit_status::kFailure, "nessun VARDEK trovato: " + reporter_.SearchSummary());
  }
}

void DeviceSession::ReadOut() {
  Host& host = environment_.host;
  try {
    ReadDeviceImage(state_, host, reporter_);
  } catch (const FatalError& error) {
    host.Serial().Close();
    throw CliFailure(exit_status::kFailure,
                     "lettura dell'Eeprom non riuscita: " + FaultText(error));
  }
  if (state_.ChecksumOk != -1) {
    throw CliFailure(exit_status::kFailure,
                     "lettura dell'Eeprom non riuscita: " + reporter_.ReadoutFailure() +
                         " in tre tentativi su " + PortLabel(state_.DevicePort));
  }
}

ParameterImage FreshDeviceImage(const CliRequest& request, DeviceEnvironment& environment,
                                std::string& port) {
  Progress progress(ProgressMode::kMessagesOnly, environment.err);
  DeviceSession session(request, environment, progress);
  session.Connect();
  session.ReadOut();
  port = session.PortPath();
  return session.State().DeviceImage;
}

}  // namespace vardek
