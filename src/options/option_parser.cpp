#include "options/option_parser.hpp"

namespace vardek {

std::optional<OptionItem> OptionReader::Next() {
  if (!letters_.empty()) return Short();
  if (next_ == arguments_.size()) return std::nullopt;
  const std::string_view argument = arguments_[next_++];
  if (!options_ended_ && argument == "--") {
    options_ended_ = true;
    return Next();
  }
  if (options_ended_) return GivenOperand{std::string(argument)};
  if (argument.starts_with("--")) return Long(argument);
  if (argument.size() > 1 && argument.front() == '-') {
    group_ = argument;
    letters_ = argument.substr(1);
    return Short();
  }
  return GivenOperand{std::string(argument)};
}

// The value of `spec`, given inline or as the next argument.
OptionItem OptionReader::Take(const OptionSpec& spec, std::string name, std::string_view argument,
                              std::optional<std::string_view> inline_value) {
  GivenOption given{spec.id, {}, std::move(name)};
  const auto error = [&](OptionError::Kind kind) {
    return OptionError{kind, given.name, std::string(argument), {}, &spec};
  };
  if (spec.takes_value) {
    if (inline_value) {
      given.value = *inline_value;
    } else if (next_ < arguments_.size()) {
      given.value = arguments_[next_++];
    } else {
      return error(OptionError::Kind::kMissingValue);
    }
  } else if (inline_value) {
    return error(OptionError::Kind::kUnwantedValue);
  }
  return given;
}

OptionItem OptionReader::Long(std::string_view argument) {
  const std::string_view text = argument.substr(2);
  const std::size_t equals = text.find('=');
  const std::string_view name = text.substr(0, equals);
  std::optional<std::string_view> inline_value;
  if (equals != std::string_view::npos) inline_value = text.substr(equals + 1);
  const OptionSpec* found = nullptr;
  std::string candidates;
  bool ambiguous = false;
  for (const OptionSpec& spec : table_) {
    if (spec.long_name.empty() || !spec.long_name.starts_with(name)) continue;
    if (spec.long_name == name) {
      found = &spec;
      ambiguous = false;
      break;
    }
    candidates += candidates.empty() ? "--" : ", --";
    candidates += spec.long_name;
    if (found == nullptr) {
      found = &spec;
    } else if (found->id != spec.id) {
      ambiguous = true;
    }
  }
  const std::string typed = "--" + std::string(name);
  if (name.empty() || found == nullptr) {
    return OptionError{OptionError::Kind::kUnknown, typed, std::string(argument), {}, nullptr};
  }
  if (ambiguous) {
    return OptionError{OptionError::Kind::kAmbiguous, typed, std::string(argument),
                       std::move(candidates), nullptr};
  }
  return Take(*found, "--" + std::string(found->long_name), argument, inline_value);
}

OptionItem OptionReader::Short() {
  const char letter = letters_.front();
  letters_.remove_prefix(1);
  const OptionSpec* found = nullptr;
  for (const OptionSpec& spec : table_) {
    if (spec.short_name == letter) found = &spec;
  }
  const std::string name = std::string("-") + letter;
  if (found == nullptr) {
    return OptionError{OptionError::Kind::kUnknown, name, std::string(group_), {}, nullptr};
  }
  // The rest of the group, if any, is the value of an option that takes one.
  std::optional<std::string_view> inline_value;
  if (found->takes_value && !letters_.empty()) {
    inline_value = letters_;
    letters_ = {};
  }
  return Take(*found, name, group_, inline_value);
}

ParsedOptions ParseOptions(std::span<const std::string_view> arguments,
                           std::span<const OptionSpec> table) {
  ParsedOptions result;
  OptionReader reader(arguments, table);
  while (std::optional<OptionItem> item = reader.Next()) {
    if (auto* option = std::get_if<GivenOption>(&*item)) {
      result.options.push_back(std::move(*option));
    } else if (auto* operand = std::get_if<GivenOperand>(&*item)) {
      result.operands.push_back(std::move(operand->text));
    } else if (result.error.empty()) {
      result.error = ItalianMessage(std::get<OptionError>(*item));
    }
  }
  return result;
}

std::string ItalianMessage(const OptionError& error) {
  switch (error.kind) {
    case OptionError::Kind::kUnknown:
      return "opzione sconosciuta: " + error.name;
    case OptionError::Kind::kAmbiguous:
      return "opzione ambigua: " + error.name + " (puo' essere " + error.candidates + ")";
    case OptionError::Kind::kMissingValue:
      return "manca " + std::string(error.spec->value_noun) + " dopo " + error.name;
    case OptionError::Kind::kUnwantedValue:
      return "l'opzione " + error.name + " non prende valori";
  }
  return {};
}

}  // namespace vardek
