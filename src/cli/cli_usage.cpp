/*
 * Builds the Italian help texts: a brief list of the commands and a full page for each.
 * CommandUsage joins the synopsis, the description, the options, the field names for show and set,
 * and the exit statuses. Synopsis serves both texts: CommandsOverview keeps its aligned columns,
 * while UsageLines lays it out anew behind "Uso: ". The options a command has come from
 * OptionRows; Describe supplies only their words.
 */
#include "cli/cli_usage.hpp"

#include "cli/field_names.hpp"
#include "options/exit_status.hpp"
#include "options/option_help.hpp"

namespace vardek {
namespace {

// The words for --force, --com1, --com2 and --trace depend on the command, as the option does
// something different there. An option without a case gets an empty text.
std::string Describe(CliCommand command, int option) {
  switch (option) {
    case kOptionOutput:
      return "salva in FILE (\"-\": standard output)";
    case kOptionQuiet:
      return "nessun avanzamento su standard error";
    case kOptionJson:
      return "un documento JSON al posto del testo";
    case kOptionDryRun:
      return "stampa solo le differenze, non scrive nulla";
    case kOptionNoVerify:
      return "nessuna rilettura dopo la scrittura";
    case kOptionLog:
      return "aggiunge a LOG una riga per byte scritto e l'esito della verifica";
    case kOptionForce:
      return command == CliCommand::kSet
                 ? "accetta un numero fuori intervallo se entra nel campo, e un FILE che "
                   "non contiene esattamente 64 numeri"
                 : "invia anche un FILE che non contiene esattamente 64 numeri";
    case kOptionProbe:
      return "invia la prova a ogni porta e dice quale risponde come VARDEK";
    case kOptionPort:
      return "usa solo questa porta (niente ricerca su COM1 e COM2); VARDEK deve comunque "
             "rispondere alla prova";
    case kOptionCom1:
    case kOptionCom2: {
      // Both options share one text built around the name: outside ports, --com1 reads "terminale
      // seriale di COM1 (predefinito /dev/ttyS0, oppure VARDEK_COM1)".
      const bool one = option == kOptionCom1;
      const std::string com = one ? "COM1" : "COM2";
      if (command == CliCommand::kPorts) return "la porta da segnare come " + com;
      return "terminale seriale di " + com + " (predefinito " +
             (one ? "/dev/ttyS0" : "/dev/ttyS1") + ", oppure VARDEK_" + com + ")";
    }
    case kOptionWait:
      return "attende fino a SECONDI (anche decimali) che la porta compaia";
    case kOptionTrace:
      return command == CliCommand::kPorts
                 ? "con --probe: aggiunge a FILE ogni byte inviato e ricevuto"
                 : "aggiunge a FILE ogni byte inviato e ricevuto, man mano";
    case kOptionHelp:
      return "mostra questo aiuto ed esce";
    case kOptionVersion:
      return "mostra la versione ed esce";
    default:
      return {};
  }
}

std::string Options(CliCommand command) {
  const auto describe = [command](int option) { return Describe(command, option); };
  // The command's own rows and the general ones become a single block; the port rows stay apart
  // under their own heading.
  std::vector<HelpRow> own = OptionRows(command, OptionGroup::kCommand, describe);
  const std::vector<HelpRow> general = OptionRows(command, OptionGroup::kGeneral, describe);
  own.insert(own.end(), general.begin(), general.end());
  const std::vector<HelpRow> port = OptionRows(command, OptionGroup::kPort, describe);
  // The two blocks are laid out separately, so they must share the wider of their columns for the
  // descriptions to line up across both.
  const std::size_t column = std::max(HelpColumn(own), HelpColumn(port));
  std::string text = "Opzioni:\n" + HelpColumns(own, column);
  // A command without port options gets no empty heading.
  if (!port.empty()) text += "\nOpzioni della porta:\n" + HelpColumns(port, column);
  return text;
}

std::string FieldList() {
  std::vector<HelpRow> rows;
  for (int number = 1; number <= kFieldNameCount; ++number) {
    // Field numbers run from 1 and the name table from 0, hence the shift: field 1 takes
    // kFieldNames[0].
    rows.push_back({std::string(kFieldNames[number - 1]), HelpOfField(number).label});
  }
  return "\nCampi:\n" + HelpColumns(rows);
}

std::vector<StatusRow> Statuses(CliCommand command) {
  constexpr StatusRow kUsage{exit_status::kUsage, "uso errato"};
  // The row holds only the base; a run ended by signal N returns kSignalBase + N.
  constexpr StatusRow kSignal{exit_status::kSignalBase, "interrotto dal segnale N"};
  switch (command) {
    case CliCommand::kRead:
      return {{exit_status::kSuccess, "Eeprom letta e scritta"},
              {exit_status::kFailure,
               "nulla scritto (errore di file, porta, blocco, periferica, uscita)"},
              kUsage,
              kSignal};
    case CliCommand::kDiff:
      return {{exit_status::kSuccess, "tutto uguale"},
              {exit_status::kFailure,
               "nessun confronto (errore di file, porta, blocco, periferica, uscita)"},
              kUsage,
              {exit_status::kDifferent, "differenze trovate (e scritte)"},
              kSignal};
    case CliCommand::kWrite:
      return {{exit_status::kSuccess, "scritto e verificato, oppure nulla da scrivere"},
              {exit_status::kFailure,
               "nulla inviato (errore di file, porta, blocco, periferica, uscita)"},
              kUsage,
              {exit_status::kDifferent, "con --dry-run: differenze trovate"},
              {exit_status::kIncomplete, "scrittura incompleta o verifica fallita"},
              kSignal};
    // show and set run without the line host, and neither lists a signal status.
    case CliCommand::kShow:
      return {{exit_status::kSuccess, "parametri mostrati"},
              {exit_status::kFailure, "errore di file o di uscita"},
              kUsage};
    case CliCommand::kSet:
      return {{exit_status::kSuccess, "FILE salvato"},
              {exit_status::kFailure, "nulla salvato: errore di file"},
              {exit_status::kUsage, "uso errato o valore rifiutato: FILE invariato"}};
    case CliCommand::kPorts:
      return {{exit_status::kSuccess, "porte elencate"},
              {exit_status::kFailure, "errore di uscita"},
              kUsage,
              {exit_status::kSignalBase, "con --probe: interrotto dal segnale N"}};
  }
  // Reached only for a value outside the enumerators. With no default in the switch, a compiler
  // can warn when a new command has no rows.
  return {};
}

// The double blanks after the shorter names align the options of all commands in CommandsOverview.
// A further line that starts with "vardek" is another form of the command, as for diff; one that
// starts with blanks continues the line above, as for write and ports. UsageLines relies on this
// difference.
std::string Synopsis(CliCommand command) {
  switch (command) {
    case CliCommand::kRead:
      return "vardek read  [-o FILE|-] [-q] [OPZIONI PORTA]";
    case CliCommand::kDiff:
      return "vardek diff  [FILE] [--json] [OPZIONI PORTA]\n"
             "vardek diff  FILE ALTRO [--json]";
    case CliCommand::kWrite:
      return "vardek write [FILE] [--dry-run] [--no-verify] [--force] [--log LOG]\n"
             "             [--json] [-q] [OPZIONI PORTA]";
    case CliCommand::kShow:
      return "vardek show  [FILE] [--json]";
    case CliCommand::kSet:
      return "vardek set   [FILE] [--force] NOME=VALORE...";
    case CliCommand::kPorts:
      return "vardek ports [--probe] [--trace FILE] [--json] [--com1 PERCORSO]\n"
             "             [--com2 PERCORSO]";
  }
  return {};
}

// The synopsis after "Uso: ", with one blank after the command's name and its further
// lines under the first one's options.
std::string UsageLines(CliCommand command) {
  const std::string synopsis = Synopsis(command);
  const std::string name = "vardek " + std::string(NameOfCommand(command));
  // As wide as "Uso: ", the name and one blank, so that a continuation starts under the first
  // option: for "vardek write" 5 + 12 + 1 = 18 blanks.
  const std::string indent(std::string("Uso: ").size() + name.size() + 1, ' ');
  std::string text;
  for (std::size_t at = 0; at < synopsis.size();) {
    std::size_t end = synopsis.find('\n', at);
    // The last line has no newline; its end becomes the size, and the step past it then ends the
    // loop.
    if (end == std::string::npos) end = synopsis.size();
    const std::string_view line(synopsis.data() + at, end - at);
    // Skips the name, if the line has it, and the blanks that follow, so the alignment blanks of
    // the synopsis are dropped. Each line must hold text after the name: otherwise this is npos
    // and substr throws.
    const std::size_t options =
        line.find_first_not_of(' ', line.starts_with(name) ? name.size() : 0);
    // Only the first form gets "Uso: "; a later one gets five blanks instead, so the second
    // "vardek diff" stands exactly under the first.
    text += line.starts_with(name) ? (text.empty() ? "Uso: " : "     ") + name + " " : indent;
    text += line.substr(options);
    text += '\n';
    at = end + 1;
  }
  return text + "\n";
}

// Each text ends with its own newline, so the single one CommandUsage adds after it makes a blank
// line.
std::string_view Description(CliCommand command) {
  switch (command) {
    case CliCommand::kRead:
      return "Legge l'Eeprom di VARDEK (tre tentativi con checksum) e scrive i 64 valori nel\n"
             "formato di DEK.VAR sullo standard output, o con -o FILE li salva nel file.\n";
    case CliCommand::kDiff:
      return "Confronta FILE con una lettura nuova dell'Eeprom, o con il file ALTRO: una riga\n"
             "per indice diverso, \"INDICE VALORE-FILE VALORE-VARDEK CAMPO\" (con ALTRO, il\n"
             "valore di ALTRO al posto di quello di VARDEK).\n";
    case CliCommand::kWrite:
      return "Legge l'Eeprom, stampa le differenze come diff e invia a VARDEK ogni byte di\n"
             "FILE che differisce, in ordine; poi rilegge l'Eeprom e la confronta con FILE.\n"
             "FILE deve contenere esattamente 64 numeri.\n";
    case CliCommand::kShow:
      return "Mostra i quindici parametri di FILE come il modulo, uno per riga:\n"
             "NOME, descrizione, valore, unita', intervallo (separati da TAB).\n";
    case CliCommand::kSet:
      return "Cambia i parametri di FILE per nome e lo salva. Ogni valore e' controllato come\n"
             "nel modulo (cifre o caratteri DTMF, lunghezza) e con l'intervallo della riga di\n"
             "aiuto; un valore rifiutato, o un campo indicato due volte, lascia FILE com'era.\n";
    case CliCommand::kPorts:
      return "Elenca le porte seriali: PERCORSO, DISPOSITIVO, SEGNI (COM1, COM2, in-use,\n"
             "vardek, no-answer). Non invia nulla senza --probe.\n";
  }
  return {};
}

}  // namespace

std::string CommandsOverview() {
  std::string text =
      "\n"
      "Comandi (senza schermo, per script; \"vardek COMANDO --help\" per i dettagli):\n";
  for (const CliCommand command : kCliCommands) {
    std::string synopsis = Synopsis(command);
    // Each search starts from the position of the last insertion, and the loop ends when no
    // newline is left.
    for (std::size_t at = 0; at != std::string::npos; at = synopsis.find('\n', at)) {
      // Indents each line by two blanks. The increment steps past the newline just found, both to
      // insert after it and to keep the next search from finding it again: "a\nb" becomes "  a\nb"
      // in the first round and "  a\n  b" in the second.
      synopsis.insert(at == 0 ? 0 : ++at, "  ");
    }
    text += synopsis + "\n";
  }
  return text + "FILE vale ./DEK.VAR se non indicato.\n";
}

std::string CommandUsage(CliCommand command) {
  std::string text = UsageLines(command);
  text += Description(command);
  text += '\n';
  text += Options(command);
  // Only these two commands deal in field names: show prints them and set takes them in
  // NOME=VALORE.
  if (command == CliCommand::kShow || command == CliCommand::kSet) text += FieldList();
  text += '\n';
  text += StatusList(Statuses(command));
  return text;
}

}  // namespace vardek
