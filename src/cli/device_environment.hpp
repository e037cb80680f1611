#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "cli/iso_time.hpp"
#include "cli/port_list.hpp"
#include "cli/progress.hpp"
#include "cli/record_file.hpp"
#include "host/host.hpp"
#include "host/port_paths.hpp"
#include "host/signal_deferral.hpp"

namespace vardek {

// What the device commands (read, diff, write, ports) take from outside: the host with
// its line and its signals, the devices COM1 and COM2 stand for, the clock of the log
// and the trace, the machine's folders of ports, the output streams, and the files of
// the log and the trace. The program
// runs them on LineHost (RunOnLine); the tests on SimHost with the simulated device, so
// a whole command with its status, output and log runs in virtual time.
struct DeviceEnvironment {
  Host& host;
  SignalDeferral& signals;
  // Makes COM1 and COM2 of host.Serial() these devices (called while no port is open).
  std::function<void(const PortPaths&)> use_ports;
  // Whether a port path exists now (--wait looks for it).
  std::function<bool(const std::string&)> path_exists;
  // An environment variable's value, nullptr when unset (VARDEK_COM1, VARDEK_COM2).
  std::function<const char*(const char*)> variable;
  WallClock wall_clock;
  PortRoots port_roots;
  std::FILE* out;
  ProgressSink err;
  // How the --log and the --trace are opened.
  RecordOpener open_record = OpenRecordFile;
};

}  // namespace vardek
