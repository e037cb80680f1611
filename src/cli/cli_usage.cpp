/*
 * Builds the help texts of the command-line mode from the command table, the option rows and the
 * field names. CommandsOverview walks kCliCommands and joins the synopses; CommandUsage assembles
 * one command's page from the usage lines, description, options, fields where the entry asks for
 * them, and statuses. Both return the text and print nothing.
 */
#include "cli/cli_usage.hpp"

#include "cli/command_table.hpp"
#include "cli/field_names.hpp"
#include "options/option_help.hpp"

namespace vardek {
namespace {

std::string Options(CliCommand command) {
  std::vector<HelpRow> own = OptionRows(command, OptionGroup::kCommand);
  const std::vector<HelpRow> general = OptionRows(command, OptionGroup::kGeneral);
  own.insert(own.end(), general.begin(), general.end());
  const std::vector<HelpRow> port = OptionRows(command, OptionGroup::kPort);
  // Both lists take the wider column, so the descriptions line up across the two headings.
  const std::size_t column = std::max(HelpColumn(own), HelpColumn(port));
  std::string text = "Opzioni:\n" + HelpColumns(own, {.min_column = column});
  if (!port.empty()) {
    text += "\nOpzioni della porta:\n" + HelpColumns(port, {.min_column = column});
  }
  return text;
}

std::string FieldList() {
  std::vector<HelpRow> rows;
  for (int number = 1; number <= kFieldNameCount; ++number) {
    std::string names(kFieldNames[number - 1]);
    const std::string_view english = kEnglishFieldNames[number - 1];
    // A name spelled alike in both languages is listed once.
    if (english != names) names += ", " + std::string(english);
    rows.push_back({names, HelpOfField(number).label});
  }
  return "\nCampi (anche con i nomi inglesi):\n" + HelpColumns(rows);
}

// The synopsis after "Uso: ", with one blank after the command's name and its further
// lines under the first one's options.
std::string UsageLines(CliCommand command) {
  const std::string_view synopsis = CommandEntryOf(command).synopsis;
  const std::string name = "vardek " + std::string(NameOfCommand(command));
  // For "vardek read" this is 5 + 11 + 1 = 17 blanks, the width of "Uso: vardek read ".
  const std::string indent(std::string("Uso: ").size() + name.size() + 1, ' ');
  std::string text;
  for (std::size_t at = 0; at < synopsis.size();) {
    std::size_t end = synopsis.find('\n', at);
    if (end == std::string::npos) end = synopsis.size();
    const std::string_view line(synopsis.data() + at, end - at);
    // A line starting with the name opens another form; the blanks that pad the name in the table
    // are skipped. Some text must follow them, since substr throws on npos.
    const std::size_t options =
        line.find_first_not_of(' ', line.starts_with(name) ? name.size() : 0);
    text += line.starts_with(name) ? (text.empty() ? "Uso: " : "     ") + name + " " : indent;
    text += line.substr(options);
    text += '\n';
    at = end + 1;
  }
  return text + "\n";
}

}  // namespace

std::string CommandsOverview() {
  std::string text =
      "\n"
      "Comandi (senza schermo, per script; \"vardek COMANDO --help\" per i dettagli):\n";
  for (const CommandName& command : kCliCommands) {
    std::string synopsis(CommandEntryOf(command.command).synopsis);
    // Indents each line by two blanks; ++at steps past the newline just found, or the next find
    // would stop at it again.
    for (std::size_t at = 0; at != std::string::npos; at = synopsis.find('\n', at)) {
      synopsis.insert(at == 0 ? 0 : ++at, "  ");
    }
    text += synopsis + "\n";
  }
  return text + "FILE vale ./DEK.VAR se non indicato.\n";
}

std::string CommandUsage(CliCommand command) {
  const CommandEntry& entry = CommandEntryOf(command);
  std::string text = UsageLines(command);
  text += entry.description;
  text += '\n';
  text += Options(command);
  if (entry.lists_fields) text += FieldList();
  text += '\n';
  text += StatusList({entry.statuses.begin(), entry.statuses.end()});
  return text;
}

}  // namespace vardek
