#pragma once

#include <string>
#include <string_view>

namespace vardek {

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
