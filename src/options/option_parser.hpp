#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vardek {

// One option a program takes: a short letter (0 for none), a long name (without "--"),
// and whether it takes a value; `value_noun` names the value in a message ("il
// percorso"), for options that take one.
struct OptionSpec {
  int id = 0;
  char short_name = 0;
  std::string_view long_name;
  bool takes_value = false;
  std::string_view value_noun;
};

// A program's table holds entries that each hold their OptionSpec as `spec`: the specs
// alone, for the parser.
template <typename Entry, std::size_t kCount>
constexpr std::array<OptionSpec, kCount> SpecsOf(const Entry (&table)[kCount]) {
  std::array<OptionSpec, kCount> specs{};
  for (std::size_t i = 0; i < kCount; ++i) specs[i] = table[i].spec;
  return specs;
}

// The entry of the option `id`, which the parser gave, so the table has it.
template <typename Entry, std::size_t kCount>
constexpr const Entry& EntryWithId(const Entry (&table)[kCount], int id) {
  for (const Entry& entry : table) {
    if (entry.spec.id == id) return entry;
  }
  return table[0];
}

// An option as the arguments give it, in their order.
struct GivenOption {
  int id = 0;
  std::string value;
  // "-o" for a short option, "--output" (the full name) for a long one, however
  // abbreviated.
  std::string name;
};

// An argument that is neither an option nor an option's value.
struct GivenOperand {
  std::string text;
};

// What is wrong with an argument that reads as an option.
struct OptionError {
  enum class Kind { kUnknown, kAmbiguous, kMissingValue, kUnwantedValue };
  Kind kind = Kind::kUnknown;
  // kUnknown, kAmbiguous: "-z", "--bogus" as typed, without its value; kMissingValue,
  // kUnwantedValue: the option's name as GivenOption::name has it.
  std::string name;
  // The whole argument: "--bogus=1", "-qz".
  std::string argument;
  // kAmbiguous: the options the prefix names, "--com1, --com2".
  std::string candidates;
  // kMissingValue, kUnwantedValue: the option.
  const OptionSpec* spec = nullptr;
};

using OptionItem = std::variant<GivenOption, GivenOperand, OptionError>;

// Reads arguments as GNU getopt_long does with its default ordering: options and
// operands may be mixed, "--" ends the options, "-" is an operand; short options group
// ("-qo FILE", "-qoFILE"); a long option may be shortened to any prefix that names one
// option only, and takes its value as "--name=VALUE" or as the next argument. Each
// program decides what to make of the items and of their order.
class OptionReader {
 public:
  OptionReader(std::span<const std::string_view> arguments, std::span<const OptionSpec> table)
      : arguments_(arguments), table_(table) {}

  // The next option, operand or error in the arguments' order; nothing at their end. An
  // unknown letter in a group is an error, and the group's further letters are read on.
  std::optional<OptionItem> Next();

 private:
  OptionItem Take(const OptionSpec& spec, std::string name, std::string_view argument,
                  std::optional<std::string_view> inline_value);
  OptionItem Long(std::string_view argument);
  OptionItem Short();

  std::span<const std::string_view> arguments_;
  std::span<const OptionSpec> table_;
  std::size_t next_ = 0;
  bool options_ended_ = false;
  // The short options of a group still to read, and the group's argument.
  std::string_view letters_;
  std::string_view group_;
};

struct ParsedOptions {
  std::vector<GivenOption> options;
  std::vector<std::string> operands;
  // The first usage error met, in Italian; empty when there is none. The parse goes on
  // past it, so the operands are known all the same.
  std::string error;
};

// Every item of OptionReader, options and operands apart.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments,
                           std::span<const OptionSpec> table);

// The error as vardek words it: "opzione sconosciuta: -z" and the like.
std::string ItalianMessage(const OptionError& error);

}  // namespace vardek
