#include "link/write_command.hpp"

#include "host/hex_digits.hpp"

namespace vardek {

std::string WriteCommand(int index, std::int16_t value) {
  // A value outside 0 to 255 has no two-digit form; its low 8 bits are what the
  // device's byte can hold.
  const unsigned low_byte = static_cast<unsigned>(value) & 0xFFU;
  std::string command(1, 'Z');
  command += TwoHexDigits(static_cast<unsigned>(index), HexCase::kUpper);
  command += ' ';
  command += TwoHexDigits(low_byte, HexCase::kUpper);
  command += '\r';
  return command;
}

}  // namespace vardek
