#include "app/command_line.hpp"

#include "options/exit_status.hpp"
#include "options/option_help.hpp"

namespace vardek {

CommandLine ParseCommandLine(const ProgramArguments& arguments) {
  CommandLine result;
  if (!arguments.error.empty()) {
    result.action = CommandLine::Action::kUsageError;
    result.error = arguments.error;
    return result;
  }
  static_cast<PortOptions&>(result) = arguments.values;
  if (arguments.values.help) {
    result.action = CommandLine::Action::kHelp;
  } else if (arguments.values.version) {
    result.action = CommandLine::Action::kVersion;
  }
  return result;
}

std::string UsageText() {
  std::vector<HelpRow> options = OptionRows(std::nullopt, OptionGroup::kPort);
  std::string synopsis = "Uso: vardek";
  for (const HelpRow& row : options) {
    synopsis += " [" + row.left.substr(row.left.find("--")) + "]";
  }
  const std::vector<HelpRow> general = OptionRows(std::nullopt, OptionGroup::kGeneral);
  options.insert(options.end(), general.begin(), general.end());
  std::vector<HelpRow> variables;
  for (const ComPort& com : kComPorts) {
    variables.push_back(
        {std::string(com.variable), "come --" + std::string(com.option) + ", se l'opzione manca"});
  }
  return synopsis +
         "\n"
         "     vardek --help | --version\n"
         "\n"
         "Configura il simulatore di toni di centrale VARDEK: legge i parametri dal file\n"
         "DEK.VAR della cartella corrente, cerca VARDEK su COM1 e poi su COM2, e al termine\n"
         "salva i parametri su file (F1) o li invia a VARDEK (F2).\n"
         "\n"
         "Opzioni:\n" +
         HelpColumns(options) +
         "\n"
         "Variabili d'ambiente:\n" +
         HelpColumns(variables) + "\n" +
         StatusList({{exit_status::kSuccess, "dopo F10"},
                     {exit_status::kFailure, "errore fatale"},
                     {exit_status::kUsage, "uso errato"},
                     {exit_status::kSignalBase, "interrotto dal segnale N"}});
}

}  // namespace vardek
