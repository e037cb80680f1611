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
  for (const GivenOption& option : arguments.options) {
    (option.id == kOptionCom1 ? result.com1 : result.com2) = option.value;
  }
  if (arguments.help) {
    result.action = CommandLine::Action::kHelp;
  } else if (arguments.version) {
    result.action = CommandLine::Action::kVersion;
  }
  return result;
}

std::string UsageText() {
  const auto describe = [](int option) -> std::string {
    switch (option) {
      case kOptionCom1:
        return "terminale seriale di COM1 (predefinito /dev/ttyS0)";
      case kOptionCom2:
        return "terminale seriale di COM2 (predefinito /dev/ttyS1)";
      case kOptionHelp:
        return "mostra questo aiuto ed esce";
      default:
        return "mostra la versione ed esce";
    }
  };
  std::vector<HelpRow> options = OptionRows(std::nullopt, OptionGroup::kPort, describe);
  const std::vector<HelpRow> general = OptionRows(std::nullopt, OptionGroup::kGeneral, describe);
  options.insert(options.end(), general.begin(), general.end());
  return "Uso: vardek [--com1 PERCORSO] [--com2 PERCORSO]\n"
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
         HelpColumns({{"VARDEK_COM1", "come --com1, se l'opzione manca"},
                      {"VARDEK_COM2", "come --com2, se l'opzione manca"}}) +
         "\n" +
         StatusList({{exit_status::kSuccess, "dopo F10"},
                     {exit_status::kFailure, "errore fatale"},
                     {exit_status::kUsage, "uso errato"},
                     {exit_status::kSignalBase, "interrotto dal segnale N"}});
}

}  // namespace vardek
