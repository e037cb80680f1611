#include "app/command_line.hpp"

namespace vardek {

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine result;
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--com1" || argument == "--com2") {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        result.action = CommandLine::Action::kUsageError;
        result.error = "manca il percorso dopo " + std::string(argument);
        return result;
      }
      (argument == "--com1" ? result.com1 : result.com2) = std::string(arguments[++i]);
    } else {
      result.action = CommandLine::Action::kUsageError;
      result.error = "argomento non previsto: " + std::string(argument);
      return result;
    }
  }
  if (help) {
    result.action = CommandLine::Action::kHelp;
  } else if (version) {
    result.action = CommandLine::Action::kVersion;
  }
  return result;
}

std::string UsageText() {
  return "Uso: vardek [--com1 PERCORSO] [--com2 PERCORSO]\n"
         "     vardek --help | --version\n"
         "\n"
         "Configura il simulatore di toni di centrale VARDEK: legge i parametri dal file\n"
         "DEK.VAR della cartella corrente, cerca VARDEK su COM1 e poi su COM2, e al termine\n"
         "salva i parametri su file (F1) o li invia a VARDEK (F2).\n"
         "\n"
         "Opzioni:\n"
         "  --com1 PERCORSO  terminale seriale usato come COM1 (predefinito /dev/ttyS0)\n"
         "  --com2 PERCORSO  terminale seriale usato come COM2 (predefinito /dev/ttyS1)\n"
         "  --help           mostra questo aiuto ed esce\n"
         "  --version        mostra la versione ed esce\n"
         "\n"
         "Variabili d'ambiente:\n"
         "  VARDEK_COM1      come --com1, se l'opzione manca\n"
         "  VARDEK_COM2      come --com2, se l'opzione manca\n"
         "\n"
         "Codici di uscita: 0 dopo F10, 1 per un errore fatale, 2 per un uso errato,\n"
         "128 + numero del segnale se il programma viene interrotto.\n";
}

}  // namespace vardek
