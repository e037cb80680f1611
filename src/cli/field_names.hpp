#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "model/image_layout.hpp"

namespace vardek {

// The stable names of the fifteen parameters in form order (field 1 first). Scripts and
// the man page rely on them: they never change.
inline constexpr std::string_view kFieldNames[] = {
    "centrale.toff1", "centrale.ton1", "centrale.freq",  "centrale.ton2", "libero.toff1",
    "libero.ton1",    "libero.freq",   "occupato.toff1", "occupato.ton1", "occupato.freq",
    "anomalia.toff1", "anomalia.ton1", "anomalia.freq",  "dtmf1",         "dtmf2",
};
inline constexpr int kFieldNameCount = static_cast<int>(std::size(kFieldNames));
static_assert(kFieldNameCount == kFieldCount);

// The field number (1 to 15) of a stable name.
std::optional<int> FieldNumberOfName(std::string_view name);

// The stable name of the field whose bytes hold EEPROM index `index` (0 to 63), or "-".
std::string_view FieldNameOfIndex(std::size_t index);

// What the form's help row says about a field, without the blanks around each part.
struct FieldHelp {
  std::string label;  // "Pausa1  Tono di centrale"
  std::string unit;   // "msec.", "Hz.", or "" for the DTMF fields
  int min = 0;        // the range of a number field
  int max = 0;
  std::string accepts;  // the characters of a DTMF field, "" for a number field
  bool IsNumber() const { return accepts.empty(); }
};

// `text` without the blanks before and after it.
std::string_view TrimmedBlanks(std::string_view text);

// Field `number` (1 to 15) as its help row describes it.
FieldHelp HelpOfField(int number);

}  // namespace vardek
