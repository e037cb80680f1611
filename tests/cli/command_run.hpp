#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "captured_stream.hpp"
#include "cli/cli_main.hpp"
#include "cli/cli_options.hpp"
#include "cli/record_file.hpp"
#include "host/sim/sim_host.hpp"
#include "model/param_file.hpp"
#include "model/temp_folder.hpp"
#include "simdevice/sim_device.hpp"

namespace vardek::testing {

// The time of day the runs start at, so that the log and the trace carry a known date.
inline const std::chrono::system_clock::time_point kRunEpoch =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{7} +
    std::chrono::minutes{35};

using Rows = std::vector<std::vector<std::string>>;

// An EEPROM of the bytes 0, step, 2 step, ... (modulo 256).
inline SimDevice::Eeprom SteppedEeprom(unsigned step) {
  SimDevice::Eeprom eeprom{};
  for (std::size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<std::uint8_t>(i * step);
  return eeprom;
}

// The EEPROM's bytes as a parameter file's values.
inline ParameterImage ImageOf(const SimDevice::Eeprom& eeprom) {
  ParameterImage image{};
  std::copy(eeprom.begin(), eeprom.end(), image.begin());
  return image;
}

// Records (the log, the trace) on a disk that takes `good_lines` lines of each and then
// is full.
inline RecordOpener DiskFullAfter(int good_lines) {
  return [good_lines](const std::string& /*path*/) {
    return RecordOpen{
        [left = good_lines](std::string_view) mutable { return left-- > 0 ? 0 : ENOSPC; }, 0};
  };
}

// What a command came to.
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Whole device commands, "vardek ARGUMENTS", run on SimHost in virtual time in a folder
// of their own: the ports are names the test gives devices (nothing of the machine's
// is touched), and the clock of the log and the trace starts at kRunEpoch.
class DeviceCommandTest : public InTempFolder {
 protected:
  static constexpr const char* kPort = "/sim/ttyV0";

  // A device at `path`, there from the start.
  SimDevice& AttachDevice(const std::string& path, SimDeviceOptions options,
                          const SimDevice::Eeprom& eeprom) {
    SimDevice& device = devices_.emplace_back(std::move(options), eeprom);
    peers_[path] = &device;
    return device;
  }
  void AttachPeer(const std::string& path, SimPeer& peer) { peers_[path] = &peer; }
  // The path exists only from `at` on.
  void Appears(const std::string& path, Instant at) { appears_[path] = at; }

  CommandResult Run(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const CliParse parse = ParseCliRequest(ParseProgramArguments(views));
    if (!parse.request) return CommandResult{2, "", parse.error};
    CapturedStream out;
    CapturedStream err;
    DeviceEnvironment environment{
        host,
        host,
        [this](const PortPaths& paths) {
          Bind(1, paths.com1);
          Bind(2, paths.com2);
        },
        [this](const std::string& path) { return Exists(path); },
        [](const char* /*name*/) -> const char* { return nullptr; },
        [this] {
          return kRunEpoch +
                 std::chrono::duration_cast<std::chrono::system_clock::duration>(host.Now());
        },
        roots,
        out.Stream(),
        ProgressSink{err.Stream(), {}, false, false},
        open_record,
    };
    const int status = RunDeviceCommand(*parse.request, environment);
    return CommandResult{status, out.Text(), err.Text()};
  }

  // The lines of a file, each split at its blanks.
  static Rows Lines(const std::string& name) {
    Rows lines;
    std::istringstream text(ReadFile(name));
    for (std::string line; std::getline(text, line);) {
      std::istringstream words(line);
      std::vector<std::string>& fields = lines.emplace_back();
      for (std::string word; words >> word;) fields.push_back(word);
    }
    return lines;
  }
  // The same without the first field, the time.
  static Rows UntimedLines(const std::string& name) {
    Rows lines = Lines(name);
    for (auto& fields : lines) fields.erase(fields.begin());
    return lines;
  }

  static void WriteImageFile(const std::string& name, const ParameterImage& image) {
    WriteFile(name, ParameterFileText(image));
  }

  SimHost host;
  PortRoots roots;
  RecordOpener open_record = OpenRecordFile;

 private:
  bool Exists(const std::string& path) {
    const auto appears = appears_.find(path);
    return peers_.count(path) != 0 && (appears == appears_.end() || host.Now() >= appears->second);
  }
  void Bind(int port, const std::string& path) {
    if (Exists(path)) {
      host.SimSerial().Attach(port, peers_[path]);
    } else {
      host.SimSerial().SetMissing(port, "porta inesistente");
    }
  }

  std::list<SimDevice> devices_;
  std::map<std::string, SimPeer*> peers_;
  std::map<std::string, Instant> appears_;
};

}  // namespace vardek::testing
