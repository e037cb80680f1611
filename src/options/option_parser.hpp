#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// An option as the arguments give it, in their order.
struct GivenOption {
  int id = 0;
  std::string value;
  // "-o" for a short option, "--output" (the full name) for a long one, however
  // abbreviated.
  std::string name;
};

struct ParsedOptions {
  std::vector<GivenOption> options;
  std::vector<std::string> operands;
  // The first usage error met, in Italian; empty when there is none. The parse goes on
  // past it, so the operands are known all the same.
  std::string error;
};

// Reads `arguments` as GNU getopt_long does with its default ordering: options and
// operands may be mixed, "--" ends the options, "-" is an operand; short options group
// ("-qo FILE", "-qoFILE"); a long option may be shortened to any prefix that names one
// option only, and takes its value as "--name=VALUE" or as the next argument.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments,
                           std::span<const OptionSpec> table);

}  // namespace vardek
