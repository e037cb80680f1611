#include "options/option_parser.hpp"

namespace vardek {
namespace {

class Parser {
 public:
  Parser(std::span<const std::string_view> arguments, std::span<const OptionSpec> table)
      : arguments_(arguments), table_(table) {}

  ParsedOptions Run() {
    while (next_ < arguments_.size()) {
      const std::string_view argument = arguments_[next_++];
      if (argument == "--") {
        while (next_ < arguments_.size()) result_.operands.emplace_back(arguments_[next_++]);
      } else if (argument.starts_with("--")) {
        Long(argument.substr(2));
      } else if (argument.size() > 1 && argument.front() == '-') {
        Short(argument.substr(1));
      } else {
        result_.operands.emplace_back(argument);
      }
    }
    return std::move(result_);
  }

 private:
  void Fail(std::string message) {
    if (result_.error.empty()) result_.error = std::move(message);
  }

  // The value of `spec`, given inline or as the next argument.
  void Take(const OptionSpec& spec, std::string name,
            std::optional<std::string_view> inline_value) {
    GivenOption given{spec.id, {}, std::move(name)};
    if (spec.takes_value) {
      if (inline_value) {
        given.value = *inline_value;
      } else if (next_ < arguments_.size()) {
        given.value = arguments_[next_++];
      } else {
        Fail("manca " + std::string(spec.value_noun) + " dopo " + given.name);
        return;
      }
    } else if (inline_value) {
      Fail("l'opzione " + given.name + " non prende valori");
      return;
    }
    result_.options.push_back(std::move(given));
  }

  void Long(std::string_view text) {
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
    if (name.empty() || found == nullptr) {
      Fail("opzione sconosciuta: --" + std::string(name));
    } else if (ambiguous) {
      Fail("opzione ambigua: --" + std::string(name) + " (puo' essere " + candidates + ")");
    } else {
      Take(*found, "--" + std::string(found->long_name), inline_value);
    }
  }

  void Short(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const char letter = letters[i];
      const OptionSpec* found = nullptr;
      for (const OptionSpec& spec : table_) {
        if (spec.short_name == letter) found = &spec;
      }
      const std::string name = std::string("-") + letter;
      if (found == nullptr) {
        Fail("opzione sconosciuta: " + name);
        continue;
      }
      // The rest of the group, if any, is the value of an option that takes one.
      if (found->takes_value && i + 1 < letters.size()) {
        Take(*found, name, letters.substr(i + 1));
        return;
      }
      Take(*found, name, std::nullopt);
    }
  }

  std::span<const std::string_view> arguments_;
  std::span<const OptionSpec> table_;
  std::size_t next_ = 0;
  ParsedOptions result_;
};

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> arguments,
                           std::span<const OptionSpec> table) {
  return Parser(arguments, table).Run();
}

}  // namespace vardek
