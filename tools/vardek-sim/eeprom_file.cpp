#include "vardek-sim/eeprom_file.hpp"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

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

SimDevice::Eeprom ReadEepromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw SystemError("cannot read the EEPROM file " + path);
  SimDevice::Eeprom eeprom{};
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
    if (count == eeprom.size()) throw ToolError(where + ": more than 64 values");
    eeprom[count++] = static_cast<std::uint8_t>(parsed);
  }
  if (count != eeprom.size()) {
    throw ToolError(path + ": " + std::to_string(count) + " values, 64 expected");
  }
  return eeprom;
}

void WriteEepromFile(const std::string& path, const SimDevice::Eeprom& eeprom) {
  std::ostringstream text;
  for (const std::uint8_t value : eeprom) text << static_cast<int>(value) << "\r\n";
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text.str();
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      throw SystemError("cannot write " + temporary);
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const ToolError error = SystemError("cannot replace " + path);
    std::remove(temporary.c_str());
    throw error;
  }
}

}  // namespace vardek
