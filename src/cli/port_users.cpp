#include "cli/port_users.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>

#include "host/posix/small_file.hpp"

namespace vardek {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxProcFileBytes = 65536;
// Unix 98 pseudo-terminal slaves have majors 136 to 143; the old BSD ones major 3.
constexpr unsigned kFirstPtySlaveMajor = 136;
constexpr unsigned kLastPtySlaveMajor = 143;
constexpr unsigned kBsdPtySlaveMajor = 3;

std::optional<unsigned long> Number(std::string_view text) {
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "MAJOR:MINOR", the last field of a line of /proc/consoles.
std::optional<DeviceNumber> ConsoleDevice(const std::string& line) {
  const std::size_t start = line.find_last_of(" \t");
  const std::string_view field =
      std::string_view(line).substr(start == std::string::npos ? 0 : start + 1);
  const std::size_t colon = field.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<unsigned long> major = Number(field.substr(0, colon));
  const std::optional<unsigned long> minor = Number(field.substr(colon + 1));
  if (!major || !minor) return std::nullopt;
  return DeviceNumber{static_cast<unsigned>(*major), static_cast<unsigned>(*minor)};
}

// The controlling terminal in /proc/PID/stat: the seventh field, the fifth after the
// command name, which is in parentheses and may hold blanks and parentheses itself.
std::optional<DeviceNumber> ControllingTerminal(const std::string& stat) {
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  for (int i = 0; i < 5; ++i) {
    if (!(fields >> field)) return std::nullopt;
  }
  const std::optional<unsigned long> number = Number(field);
  if (!number || *number == 0) return std::nullopt;
  // The kernel's encoding: minor bits 0-7 and 20-31, major bits 8-19.
  return DeviceNumber{static_cast<unsigned>((*number >> 8) & 0xfff),
                      static_cast<unsigned>((*number & 0xff) | ((*number >> 12) & 0xfff00))};
}

bool IsProcessFolder(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each descriptor's link is followed to what it names; nothing is opened.
void AddHeldDevices(const fs::path& fd_folder, DeviceQueries& devices,
                    std::set<DeviceNumber>& held) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(fd_folder, error)) {
    if (const std::optional<DeviceNumber> device = devices.CharacterDevice(entry.path())) {
      held.insert(*device);
    }
  }
}

}  // namespace

DeviceUsers FindDeviceUsers(const std::string& proc, DeviceQueries& devices) {
  DeviceUsers users;
  const fs::path root(proc);
  if (const std::optional<std::string> consoles =
          ReadSmallRegularFile((root / "consoles").string(), kMaxProcFileBytes)) {
    std::istringstream lines(*consoles);
    for (std::string line; std::getline(lines, line);) {
      if (const std::optional<DeviceNumber> device = ConsoleDevice(line))
        users.consoles.insert(*device);
    }
  }
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
    if (!IsProcessFolder(entry)) continue;
    if (const std::optional<std::string> stat =
            ReadSmallRegularFile((entry.path() / "stat").string(), kMaxProcFileBytes)) {
      if (const std::optional<DeviceNumber> terminal = ControllingTerminal(*stat)) {
        users.controlling_terminals.insert(*terminal);
      }
    }
    AddHeldDevices(entry.path() / "fd", devices, users.held_open);
  }
  return users;
}

bool IsPseudoTerminal(DeviceNumber device) {
  const unsigned major_number = device.major;
  return (major_number >= kFirstPtySlaveMajor && major_number <= kLastPtySlaveMajor) ||
         major_number == kBsdPtySlaveMajor;
}

PortUse UseOfDevice(const DeviceUsers& users, DeviceNumber device) {
  PortUse use;
  use.console = users.consoles.contains(device);
  use.in_use = use.console || users.controlling_terminals.contains(device) ||
               (!IsPseudoTerminal(device) && users.held_open.contains(device));
  return use;
}

}  // namespace vardek
