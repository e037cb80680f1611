#include "cli/parameter_edit.hpp"

#include <algorithm>
#include <cctype>

#include "cli/field_names.hpp"
#include "model/image_codec.hpp"
#include "model/image_layout.hpp"

namespace vardek {
namespace {

ProgramState DecodedState(const ParameterImage& image) {
  ProgramState state;
  state.WorkingImage = image;
  DecodeImage(state);
  return state;
}

// The form's DTMF fields store a to d upper case.
std::string DtmfText(std::string_view value) {
  std::string text(value);
  for (char& c : text) {
    if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Accepted(std::string_view name, const FieldHelp& help, int width) {
  std::string text(name);
  text += " (";
  text += help.label;
  text += ") accetta ";
  if (help.IsNumber()) {
    text += "un numero da ";
    text += std::to_string(help.min);
    text += " a ";
    text += std::to_string(help.max);
    text += ' ';
    text += help.unit;
    text += ", al massimo ";
    text += std::to_string(width);
    text += " cifre";
  } else {
    text += "al massimo ";
    text += std::to_string(width);
    text += " caratteri tra ";
    text += help.accepts;
  }
  return text;
}

}  // namespace

std::vector<ShownField> ShownFields(const ParameterImage& image) {
  const ProgramState state = DecodedState(image);
  std::vector<ShownField> fields;
  for (int number = 1; number <= kFieldNameCount; ++number) {
    const FieldHelp help = HelpOfField(number);
    ShownField field;
    field.name = kFieldNames[number - 1];
    field.label = help.label;
    field.value = TrimmedBlanks(state.FieldTable[static_cast<std::size_t>(number)].Text);
    field.unit = help.unit;
    if (help.IsNumber()) {
      field.range = std::to_string(help.min);
      field.range += '-';
      field.range += std::to_string(help.max);
      field.min = help.min;
      field.max = help.max;
    } else {
      field.range = help.accepts;
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

std::optional<std::string> RefusalOf(std::string_view name, std::string_view value, bool force) {
  const std::optional<int> number = FieldNumberOfName(name);
  if (!number) {
    std::string text = "campo sconosciuto: ";
    text += name;
    text += " (campi:";
    // Both forms are taken, so both are listed; dtmf1 and dtmf2 are the same in each.
    for (const std::string_view known : kFieldNames) {
      text += ' ';
      text += known;
    }
    for (int i = 0; i < kFieldNameCount; ++i) {
      if (kEnglishFieldNames[i] == kFieldNames[i]) continue;
      text += ' ';
      text += kEnglishFieldNames[i];
    }
    text += ')';
    return text;
  }
  const FieldHelp help = HelpOfField(*number);
  const int width = LayoutOfField(*number).Width;
  const std::string accepted = Accepted(name, help, width);
  std::string why;
  if (help.IsNumber()) {
    const bool digits = !value.empty() && std::all_of(value.begin(), value.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
      why = "caratteri non ammessi";
    } else if (value.size() > static_cast<std::size_t>(width)) {
      why = "troppo lungo";
    } else if (const int n = std::stoi(std::string(value));
               !force && (n < help.min || n > help.max)) {
      why = "fuori dall'intervallo (--force per accettarlo)";
    }
  } else {
    const std::string text = DtmfText(value);
    if (text.find_first_not_of(help.accepts) != std::string::npos) {
      why = "caratteri non ammessi";
    } else if (text.size() > static_cast<std::size_t>(width)) {
      why = "troppo lungo";
    }
  }
  if (why.empty()) return std::nullopt;
  std::string text = "valore rifiutato \"";
  text += value;
  text += "\", ";
  text += why;
  text += ": ";
  text += accepted;
  return text;
}

ParameterImage WithAssignments(
    const ParameterImage& image,
    const std::vector<std::pair<std::string, std::string>>& assignments) {
  ProgramState state = DecodedState(image);
  std::vector<int> changed;
  for (const auto& [name, value] : assignments) {
    const int number = *FieldNumberOfName(name);
    FieldEntry& field = state.FieldTable[static_cast<std::size_t>(number)];
    field.Text = LayoutOfField(number).Kind == FieldKind::kDigits ? DtmfText(value) : value;
    changed.push_back(number);
  }
  EncodeFields(state);
  ParameterImage result = image;
  for (const int number : changed) {
    const FieldLayout& layout = LayoutOfField(number);
    for (std::size_t index = layout.Start; index < layout.End(); ++index)
      result[index] = state.WorkingImage[index];
  }
  return result;
}

}  // namespace vardek
