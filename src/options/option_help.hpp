#pragma once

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

// How HelpColumns lays the rows out.
struct HelpLayout {
  std::size_t min_column = 0;  // where RIGHT starts at the least
  std::size_t gap = 2;         // blanks after the widest LEFT
  std::size_t width = 79;      // the longest line, where RIGHT wraps
};

// The rows as "  LEFT  RIGHT" lines, every RIGHT starting in the column `gap` blanks
// after the widest LEFT, or in `min_column` if that is further; a RIGHT breaks at each
// "\n" it holds and wraps at blanks where it is too long for `width` columns, onto lines
// indented to its column.
std::string HelpColumns(const std::vector<HelpRow>& rows, const HelpLayout& layout = {});
// The column HelpColumns gives the rows, for aligning several lists alike.
std::size_t HelpColumn(const std::vector<HelpRow>& rows, std::size_t gap = 2);

// The options of `group` that the mode (none: the interactive program) takes, in the
// table's order, as "-o, --output FILE" or "    --json", each with its help.
std::vector<HelpRow> OptionRows(std::optional<CliCommand> mode, OptionGroup group);

// "128+N" and the like: an exit status and its meaning.
struct StatusRow {
  int status;  // exit_status::kSignalBase stands for 128+N
  std::string_view meaning;
};
// "Codici di uscita:" and the statuses, one a line.
std::string StatusList(const std::vector<StatusRow>& statuses);

}  // namespace vardek
