#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/key_code.hpp"

namespace vardek {

// 71 signed 16-bit elements; indices 0 to 63 are the 64 EEPROM bytes.
inline constexpr std::size_t kImageSize = 71;
using ParameterImage = std::array<std::int16_t, kImageSize>;

inline constexpr std::int16_t kLastField = 15;
inline constexpr std::int16_t EndMark = 255;

// One field of the parameter form: where it is, what it holds, and where its editor
// left the cursor.
struct FieldEntry {
  std::string Prompt;  // exactly 60 characters
  std::int16_t Row = 0;
  std::int16_t Column = 0;
  std::int16_t Width = 0;
  std::string Text;
  std::string Mask;
  std::int16_t CursorPos = 1;
  std::int16_t ScrollOffset = 0;
  std::int16_t MaxLength = 0;
};

// Slots 1 to 16; slot 0 is unused so that field numbers index it directly, and only
// fields 1 to 15 are defined.
using FieldTableSlots = std::array<FieldEntry, 17>;

// The program-wide data, created once by the driver and handed by reference to every
// step. No step keeps state of its own between calls. The defaults below are where a run
// starts; the four constants at the top are never changed after.
struct ProgramState {
  std::int16_t LastField = kLastField;
  std::string DigitSet = "0123456789*#ABCD";
  std::string PunctuationSet = " .:-(){}\\/";
  std::vector<KeyCode> ExitKeyList = {5,           keys::kEsc,  keys::kUp,
                                      keys::kDown, keys::kPgUp, keys::kPgDn};

  ParameterImage WorkingImage{};
  ParameterImage DeviceImage{};
  FieldTableSlots FieldTable{};

  std::int16_t DevicePort = 0;  // 0 none, 1 COM1, 2 COM2
  std::int16_t ImagesEqual = 0;
  std::int16_t EndFlag = 0;

  // Working state of the read-out.
  std::int16_t ChecksumOk = 0;
  std::int16_t FailedTries = 0;
  std::int16_t ComputedChecksum = 0;

  // The bytes the device link last took from the receive buffer.
  std::string ReplyText;
};

}  // namespace vardek
