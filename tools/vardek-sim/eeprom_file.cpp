#include "vardek-sim/eeprom_file.hpp"

#include <charconv>
#include <csignal>
#include <cstring>
#include <fstream>

#include "host/posix/posix_file_system.hpp"
#include "model/file_replace.hpp"
#include "vardek-sim/tool_error.hpp"

namespace vardek {

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

DeviceModel::Eeprom ReadEepromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw SystemError("cannot read the EEPROM file " + path);
  DeviceModel::Eeprom eeprom{};
  std::size_t count = 0;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string value = Trimmed(line);
    if (value.empty()) continue;
    const std::string where = path + ", line " + std::to_string(number);
    int parsed = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc() || end != value.data() + value.size() || parsed < 0 || parsed > 255) {
      throw ToolError(where + ": not a value from 0 to 255: " + value);
    }
    if (count == eeprom.size())
      throw ToolError(where + ": more than " + std::to_string(kEepromSize) + " values");
    eeprom[count++] = static_cast<std::uint8_t>(parsed);
  }
  if (count != eeprom.size()) {
    throw ToolError(path + ": " + std::to_string(count) + " values, " +
                    std::to_string(kEepromSize) + " expected");
  }
  return eeprom;
}

void WriteEepromFile(const std::string& path, const DeviceModel::Eeprom& eeprom) {
  std::string text;
  for (const std::uint8_t value : eeprom) {
    text += std::to_string(value);
    text += "\r\n";
  }
  PosixFileSystem files;
  const SaveResult result = ReplaceFile(files, path, text);
  // A signal the simulator does not watch (SIGQUIT, SIGPIPE) takes its usual effect,
  // once the file is whole.
  if (result.signal) std::raise(*result.signal);
  if (!result.Saved()) {
    throw ToolError("cannot replace " + path + ": " + std::strerror(result.error));
  }
}

}  // namespace vardek
