// ports: the serial ports a user could choose, and with --probe which answer.

#include <map>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/command_output.hpp"
#include "cli/commands.hpp"
#include "cli/device_session.hpp"
#include "cli/json_writer.hpp"
#include "cli/line_trace.hpp"
#include "cli/port_list.hpp"
#include "link/discovery.hpp"

namespace vardek {
namespace {

// Sends the probe to the device at `path` on the environment's line: true when it
// answers as a VARDEK.
bool AnswersAsVardek(DeviceEnvironment& environment, const std::string& path) {
  environment.use_ports(PortPaths{path, ""});
  ProgramState state;
  Progress silent(ProgressMode::kMessagesOnly, environment.err);
  CliReporter reporter(
      environment.host, silent, state, [&path](int) { return path; }, [] { return false; });
  try {
    return SearchPort(state, environment.host, 1, reporter);
  } catch (const FatalError&) {
    environment.host.Serial().Close();
    return false;  // a line fault during the probe: no VARDEK answer
  }
}

}  // namespace

int RunPorts(const CliRequest& request, DeviceEnvironment& environment) {
  CliRequest com_request = request;
  com_request.port.reset();
  std::vector<ListedPort> ports =
      ListPorts(environment.port_roots, CommandPortPaths(com_request, environment.variable));
  if (request.probe) {
    std::string probed;
    Progress messages = Progress::For(environment.err, true);
    const LineTraceScope trace(
        environment.host.Serial(), request.trace,
        LineTrace::Setup{environment.open_record, environment.wall_clock,
                         [&probed](int) { return probed; },
                         [&messages](const std::string& message) { messages.Message(message); }});
    // Each device once, whatever names it goes by; a port in use (a console, someone's
    // terminal, a port another program holds) is neither opened nor sent anything.
    std::map<std::string, bool> answers;
    for (ListedPort& port : ports) {
      if (port.in_use) continue;
      const auto known = answers.find(port.Device());
      probed = port.path;
      port.vardek =
          known != answers.end() ? known->second : AnswersAsVardek(environment, port.path);
      answers[port.Device()] = *port.vardek;
    }
  }
  PrintResult(
      environment.out, request.json,
      [&ports](JsonWriter& json) {
        json.BeginObject().Key("ports").BeginArray();
        for (const ListedPort& port : ports) {
          json.BeginObject();
          json.Key("path").String(port.path);
          json.Key("target");
          port.target.empty() ? json.Null() : json.String(port.target);
          json.Key("com1").Bool(port.com1);
          json.Key("com2").Bool(port.com2);
          json.Key("in_use").Bool(port.in_use);
          json.Key("console").Bool(port.console);
          json.Key("vardek");
          port.vardek ? json.Bool(*port.vardek) : json.Null();
          json.EndObject();
        }
        json.EndArray().EndObject();
      },
      [&ports] { return PortLines(ports); });
  return exit_status::kSuccess;
}

}  // namespace vardek
