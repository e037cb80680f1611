#include "model/field_help.hpp"

#include <charconv>

#include "model/field_descriptors.hpp"

namespace vardek {
namespace {

int NumberAt(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string_view TrimmedBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The help row is "LABEL ( MIN - MAX UNIT)" for a number, "LABEL ( CHARACTERS )" for a
// DTMF string: the form's own text, so no other part of the program tells another range.
FieldHelp HelpOfField(int number) {
  const std::string_view prompt = kFieldDescriptorTable.Field(number).Prompt;
  const std::size_t open = prompt.find('(');
  const std::size_t close = prompt.find(')', open);
  FieldHelp help;
  help.label = TrimmedBlanks(prompt.substr(0, open));
  const std::string_view inside = TrimmedBlanks(prompt.substr(open + 1, close - open - 1));
  const std::size_t dash = inside.find(" - ");
  if (dash == std::string_view::npos) {
    help.accepts = inside;
    return help;
  }
  help.min = NumberAt(inside);
  const std::string_view rest = inside.substr(dash + 3);
  const std::size_t blank = rest.find(' ');
  help.max = NumberAt(rest.substr(0, blank));
  help.unit = TrimmedBlanks(rest.substr(blank + 1));
  return help;
}

}  // namespace vardek
