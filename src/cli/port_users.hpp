#pragma once

#include <set>
#include <string>

#include "host/device_queries.hpp"

namespace vardek {

// The character devices in use on the machine, as far as `proc` (a /proc, or a test's
// folder laid out like one) shows them to this user: the system consoles
// (proc/consoles), every process's controlling terminal (tty_nr in proc/PID/stat: a
// getty, a login shell, a terminal session) and the devices processes hold open
// (proc/PID/fd, for the processes this user may look into). Found without opening any
// device.
struct DeviceUsers {
  std::set<DeviceNumber> consoles;
  std::set<DeviceNumber> controlling_terminals;
  std::set<DeviceNumber> held_open;
};

DeviceUsers FindDeviceUsers(const std::string& proc, DeviceQueries& devices);

// A pseudo-terminal's slave (Unix 98 or BSD style), whose master side some process
// always holds.
bool IsPseudoTerminal(DeviceNumber device);

// How a port is used by others, as far as that can be seen without opening it.
struct PortUse {
  bool in_use = false;
  bool console = false;
};

// The use of the character device `device`: a console or a controlling terminal is in
// use; a real serial device also when any process holds it open.
PortUse UseOfDevice(const DeviceUsers& users, DeviceNumber device);

}  // namespace vardek
