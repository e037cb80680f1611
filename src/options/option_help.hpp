#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/program_options.hpp"

namespace vardek {

// One row of a --help text: what (an option, an exit status) and what it means.
struct HelpRow {
  std::string left;
  std::string right;
};

// The rows as "  LEFT  RIGHT" lines, every RIGHT starting in the column after the widest
// LEFT, or in `min_column` if that is further; a RIGHT too long for 79 columns wraps at
// blanks onto lines indented to its column.
std::string HelpColumns(const std::vector<HelpRow>& rows, std::size_t min_column = 0);
// The column HelpColumns gives the rows, for aligning several lists alike.
std::size_t HelpColumn(const std::vector<HelpRow>& rows);

// The options of `group` that the mode (none: the interactive program) takes, in the
// table's order, as "-o, --output FILE" or "    --json", each with its description.
std::vector<HelpRow> OptionRows(std::optional<CliCommand> mode, OptionGroup group,
                                const std::function<std::string(int option)>& describe);

// "128+N" and the like: an exit status and its meaning.
struct StatusRow {
  int status;  // exit_status::kSignalBase stands for 128+N
  std::string_view meaning;
};
// "Codici di uscita:" and the statuses, one a line.
std::string StatusList(const std::vector<StatusRow>& statuses);

}  // namespace vardek
