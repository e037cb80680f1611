#include "cli/port_list.hpp"

#include <algorithm>
#include <filesystem>

#include "cli/port_users.hpp"
#include "host/posix/uucp_lock.hpp"
#include "host/text_escape.hpp"

namespace vardek {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPortPrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};

std::string Canonical(const std::string& path) {
  std::error_code error;
  const fs::path resolved = fs::canonical(path, error);
  return error ? std::string() : resolved.string();
}

// ttyS2 before ttyS10: the prefix, then the number.
bool NaturalLess(const std::string& a, const std::string& b) {
  const std::size_t a_digits = a.find_first_of("0123456789");
  const std::size_t b_digits = b.find_first_of("0123456789");
  const std::string a_prefix = a.substr(0, a_digits);
  const std::string b_prefix = b.substr(0, b_digits);
  if (a_prefix != b_prefix) return a_prefix < b_prefix;
  const std::string a_number = a_digits == std::string::npos ? "" : a.substr(a_digits);
  const std::string b_number = b_digits == std::string::npos ? "" : b.substr(b_digits);
  if (a_number.size() != b_number.size()) return a_number.size() < b_number.size();
  return a_number < b_number;
}

bool IsPortName(const std::string& name) {
  return std::any_of(std::begin(kPortPrefixes), std::end(kPortPrefixes),
                     [&name](const char* prefix) { return name.starts_with(prefix); });
}

ListedPort Listed(std::string path, std::string target) {
  ListedPort port;
  port.path = std::move(path);
  port.target = std::move(target);
  return port;
}

std::vector<std::string> SortedEntries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

// The use of the device at `path` that shows without opening it: what `users` says of
// it, and a live UUCP lock.
PortUse UseWithoutOpening(const std::string& path, const DeviceUsers& users,
                          const PortRoots& roots) {
  PortUse use;
  if (const std::optional<DeviceNumber> device = roots.devices->CharacterDevice(path)) {
    use = UseOfDevice(users, *device);
  }
  if (LiveUucpLock(path, roots.lock_folders)) use.in_use = true;
  return use;
}

std::string Marks(const ListedPort& port) {
  std::string marks;
  const auto add = [&marks](bool on, const char* mark) {
    if (!on) return;
    if (!marks.empty()) marks += ',';
    marks += mark;
  };
  add(port.com1, "COM1");
  add(port.com2, "COM2");
  add(port.in_use, "in-use");
  add(port.console, "console");
  add(port.vardek.value_or(false), "vardek");
  add(port.vardek.has_value() && !*port.vardek, "no-answer");
  return marks.empty() ? "-" : marks;
}

}  // namespace

std::vector<ListedPort> ListPorts(const PortRoots& roots, const PortPaths& com_paths) {
  const DeviceUsers users = FindDeviceUsers(roots.proc, *roots.devices);
  const auto in_use = [&](const std::string& path) {
    return UseWithoutOpening(path, users, roots).in_use;
  };
  std::vector<ListedPort> ports;
  const fs::path by_id = fs::path(roots.dev) / "serial" / "by-id";
  for (const std::string& name : SortedEntries(by_id)) {
    const std::string path = (by_id / name).string();
    const std::string target = Canonical(path);
    if (!target.empty()) ports.push_back(Listed(path, target));
  }
  const fs::path tty_class = fs::path(roots.sysfs) / "class" / "tty";
  for (const std::string& name : SortedEntries(tty_class)) {
    if (!IsPortName(name)) continue;
    std::error_code error;
    if (!fs::exists(tty_class / name / "device" / "driver", error)) continue;
    const std::string path = (fs::path(roots.dev) / name).string();
    if (!fs::exists(path, error)) continue;
    // A port in use is listed without opening it: whoever uses it has a UART behind it.
    if (name.starts_with("ttyS") && !in_use(path) && !roots.devices->HasKnownUart(path)) continue;
    ports.push_back(Listed(path, ""));
  }
  const std::string com1 = Canonical(com_paths.com1);
  const std::string com2 = Canonical(com_paths.com2);
  for (const std::string* mapped : {&com_paths.com1, &com_paths.com2}) {
    const std::string device = Canonical(*mapped);
    // A ttyS, ttyUSB or ttyACM that is not listed has been looked at and left out.
    if (device.empty() || IsPortName(fs::path(device).filename().string())) continue;
    const bool listed = std::any_of(ports.begin(), ports.end(), [&](const ListedPort& port) {
      return Canonical(port.Device()) == device;
    });
    if (!listed) ports.push_back(Listed(*mapped, device == *mapped ? "" : device));
  }
  for (ListedPort& port : ports) {
    const std::string device = Canonical(port.Device());
    port.com1 = !com1.empty() && device == com1;
    port.com2 = !com2.empty() && device == com2;
    const PortUse use = UseWithoutOpening(port.Device(), users, roots);
    port.console = use.console;
    // Opened only once nothing else has shown it to be in use (the open raises DTR).
    port.in_use = use.in_use || roots.devices->HeldByAnother(port.Device());
  }
  return ports;
}

std::string PortLines(const std::vector<ListedPort>& ports) {
  std::string text;
  for (const ListedPort& port : ports) {
    text += EscapeControls(port.path);
    text += '\t';
    text += port.target.empty() ? "-" : EscapeControls(port.target);
    text += '\t';
    text += Marks(port);
    text += '\n';
  }
  return text;
}

}  // namespace vardek
