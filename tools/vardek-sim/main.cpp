// vardek-sim: the simulated VARDEK device on a pseudo-terminal (see docs/vardek-sim.md).

#include <chrono>
#include <cstdio>
#include <span>
#include <string>

#include "generated/version_text.hpp"
#include "simdevice/device_model.hpp"
#include "vardek-sim/device_clock.hpp"
#include "vardek-sim/eeprom_file.hpp"
#include "vardek-sim/open_watch.hpp"
#include "vardek-sim/pseudo_terminal.hpp"
#include "vardek-sim/published_link.hpp"
#include "vardek-sim/signal_watch.hpp"
#include "vardek-sim/sim_loop.hpp"
#include "vardek-sim/socket_loop.hpp"
#include "vardek-sim/tool_error.hpp"
#include "vardek-sim/tool_options.hpp"
#include "vardek-sim/traffic_log.hpp"

namespace vardek {
namespace {

int RunSimulator(const ToolOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  // First, so that an ending signal from now on is only noted and the link goes.
  SignalWatch signals;
  const DeviceModel::Eeprom eeprom =
      options.eeprom ? ReadEepromFile(*options.eeprom) : DeviceModel::Eeprom{};
  TrafficLog log(options.log, start);
  const DeviceClock clock(start);
  DeviceModel device(options.device, eeprom);
  device.OnWrite([&](int index, std::uint8_t value) {
    log.Event("write " + std::to_string(index) + " = " + std::to_string(value));
    if (!options.eeprom) return;
    try {
      WriteEepromFile(*options.eeprom, device.Contents());
    } catch (const ToolError& error) {
      log.Event(error.what());
      std::fprintf(stderr, "vardek-sim: %s\n", error.what());
    }
  });

  if (options.connect) {
    const int signal =
        RunConnected(*options.connect, options.break_on, signals, device, clock, log);
    std::string ending = "connection closed";
    if (signal != 0) ending = "ended by signal " + std::to_string(signal);
    log.Event(ending);
    return 0;
  }

  PseudoTerminal terminal;
  // Watching before unlocking: no open of the slave can go unseen.
  OpenWatch opens(terminal.SlavePath());
  terminal.Unlock();
  const PublishedLink link(options.link, terminal.SlavePath());
  log.Event("ready: " + terminal.SlavePath() + " at " + options.link);
  std::printf("%s\n", terminal.SlavePath().c_str());
  std::fflush(stdout);

  const int signal = SimLoop(terminal, opens, signals, device, clock, log).Run();
  log.Event("ended by signal " + std::to_string(signal));
  return 0;
}

}  // namespace
}  // namespace vardek

int main(int argc, char** argv) {
  const vardek::ParsedCommandLine parsed = vardek::ParseCommandLine(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  if (parsed.help) {
    const std::string help = vardek::HelpText();
    std::fwrite(help.data(), 1, help.size(), stdout);
    return 0;
  }
  if (parsed.version) {
    std::fputs(vardek::VersionText("vardek-sim").c_str(), stdout);
    return 0;
  }
  if (!parsed.options) {
    std::fprintf(stderr, "vardek-sim: %s (see --help)\n", parsed.error.c_str());
    return 2;
  }
  try {
    return vardek::RunSimulator(*parsed.options);
  } catch (const vardek::ToolError& error) {
    std::fprintf(stderr, "vardek-sim: %s\n", error.what());
    return 1;
  }
}
