// Prints vardek's option table for the completion's check: "command NAME" for each
// command, then "MODE OPTION value|flag" for each name of each option a mode takes
// (MODE "vardek" for the interactive program).

#include <cstdio>
#include <optional>
#include <string>

#include "options/program_options.hpp"

namespace {

void PrintMode(std::optional<vardek::CliCommand> mode, std::string_view name) {
  for (const vardek::ProgramOptionEntry& entry : vardek::ProgramOptions()) {
    if (!vardek::ModeTakes(mode, entry.spec.id)) continue;
    const char* kind = entry.spec.takes_value ? "value" : "flag";
    if (entry.spec.short_name != 0) {
      std::printf("%.*s -%c %s\n", static_cast<int>(name.size()), name.data(),
                  entry.spec.short_name, kind);
    }
    std::printf("%.*s --%.*s %s\n", static_cast<int>(name.size()), name.data(),
                static_cast<int>(entry.spec.long_name.size()), entry.spec.long_name.data(), kind);
  }
}

}  // namespace

int main() {
  for (const auto& [command, name] : vardek::kCliCommands) {
    std::printf("command %.*s\n", static_cast<int>(name.size()), name.data());
  }
  PrintMode(std::nullopt, "vardek");
  for (const auto& [command, name] : vardek::kCliCommands) PrintMode(command, name);
  return 0;
}
