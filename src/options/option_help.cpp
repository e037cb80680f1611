#include "options/option_help.hpp"

#include <algorithm>

#include "options/exit_status.hpp"

namespace vardek {
namespace {

constexpr std::size_t kIndent = 2;

// `text` broken at blanks into lines of at most `width` characters (a longer word
// stands alone).
std::vector<std::string_view> Wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string_view> lines;
  while (text.size() > width) {
    std::size_t cut = text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = text.find(' ');
    if (cut == std::string_view::npos) break;
    lines.push_back(text.substr(0, cut));
    text.remove_prefix(cut + 1);
  }
  lines.push_back(text);
  return lines;
}

}  // namespace

std::size_t HelpColumn(const std::vector<HelpRow>& rows, std::size_t gap) {
  std::size_t widest = 0;
  for (const HelpRow& row : rows) widest = std::max(widest, row.left.size());
  return kIndent + widest + gap;
}

std::string HelpColumns(const std::vector<HelpRow>& rows, const HelpLayout& layout) {
  const std::size_t column = std::max(HelpColumn(rows, layout.gap), layout.min_column);
  std::string text;
  for (const HelpRow& row : rows) {
    std::string line(kIndent, ' ');
    line += row.left;
    bool first = true;
    std::string_view rest = row.right;
    while (true) {
      const std::size_t end = rest.find('\n');
      for (const std::string_view part : Wrapped(rest.substr(0, end), layout.width - column)) {
        if (!first) line.assign(0, ' ');
        line.resize(column, ' ');
        line += part;
        text += line;
        text += '\n';
        first = false;
      }
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  return text;
}

std::vector<HelpRow> OptionRows(std::optional<CliCommand> mode, OptionGroup group) {
  std::vector<HelpRow> rows;
  for (const ProgramOptionEntry& entry : ProgramOptions()) {
    if (entry.group != group || !ModeTakes(mode, entry.spec.id)) continue;
    std::string left;
    if (entry.spec.short_name != 0) {
      left = std::string("-") + entry.spec.short_name + ", ";
    } else {
      left = "    ";
    }
    left += "--";
    left += entry.spec.long_name;
    if (!entry.value_name.empty()) {
      left += ' ';
      left += entry.value_name;
    }
    rows.push_back({std::move(left), HelpOf(entry, mode)});
  }
  return rows;
}

std::string StatusList(const std::vector<StatusRow>& statuses) {
  std::vector<HelpRow> rows;
  for (const StatusRow& status : statuses) {
    rows.push_back(
        {status.status == exit_status::kSignalBase ? "128+N" : std::to_string(status.status),
         std::string(status.meaning)});
  }
  return "Codici di uscita:\n" + HelpColumns(rows);
}

}  // namespace vardek
