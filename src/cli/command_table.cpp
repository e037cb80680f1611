/*
 * Ties a command to its usage text, its exit statuses and the function that reads its operands.
 * CommandEntryOf is the way in: ParseCliRequest calls the entry's read_operands, while the help
 * code uses the other members. The readers defined here fill in the request and return nullopt, or
 * return the reason for a refusal in Italian. A refused request may be partly filled, which does
 * no harm because ParseCliRequest then returns only the error. The option values and
 * port_option_given must already be in the request, since some readers test them.
 */
#include "cli/command_table.hpp"

#include "cli/preview_operands.hpp"
#include "options/exit_status.hpp"

namespace vardek {
namespace {

using Operands = std::span<const std::string>;

// Names the first operand beyond the limit: with count 1 and the operands "a", "b", "c" the
// message is about "b".
std::optional<std::string> AtMost(Operands operands, std::size_t count) {
  if (operands.size() > count) return "argomento non previsto: " + operands[count];
  return std::nullopt;
}

std::optional<std::string> NoOperands(CliRequest& /*request*/, const ProgramArguments& arguments) {
  return AtMost(arguments.operands, 0);
}

// FILE.
std::optional<std::string> OneFile(CliRequest& request, const ProgramArguments& arguments) {
  // Without an operand request.file keeps its default, DEK.VAR. The count is checked after the
  // assignment, so a surplus operand is refused even though the first was taken.
  if (!arguments.operands.empty()) request.file = arguments.operands.front();
  return AtMost(arguments.operands, 1);
}

// FILE, or with port options the device: show, tones, check.
std::optional<std::string> FileOrDevice(CliRequest& request, const ProgramArguments& arguments) {
  // The checks run in order and the first that fails gives the message. This one needs an operand
  // actually given: request.file is never empty by default, so it could not tell a chosen FILE
  // from the default one.
  if (!arguments.operands.empty() && ReadsDevice(request)) {
    return std::string("FILE e le opzioni della porta non vanno insieme");
  }
  // Of the commands sharing this reader only check cannot do without a plan, so the test is on the
  // command.
  if (request.command == CliCommand::kCheck && !request.plan) {
    return std::string("manca --plan CODICE");
  }
  if (request.format && request.json) return std::string("--format e --json non vanno insieme");
  if (request.svg && request.json) return std::string("--svg e --json non vanno insieme");
  // With port options no operand is left at this point, so request.file stays at its default and
  // ReadsDevice tells the caller to use the device instead.
  return OneFile(request, arguments);
}

// FILE, and OTHER in place of the device, which then takes no port option.
std::optional<std::string> DiffFiles(CliRequest& request, const ProgramArguments& arguments) {
  const Operands operands = arguments.operands;
  if (!operands.empty()) request.file = operands.front();
  if (operands.size() > 1) request.other = operands[1];
  // A single FILE may go with port options, as it is compared with the device. Two files and a
  // port option are refused here, ahead of the count, so three operands with a port option get
  // this message and not the one on the extra operand.
  if (request.other && arguments.GivesPortOption()) {
    return std::string("le opzioni della porta non valgono per diff tra due file");
  }
  return AtMost(operands, 2);
}

// [FILE] NAME=VALUE...: the first operand is FILE unless it holds a "="; with --plan the
// assignments may be left out.
std::optional<std::string> Assignments(CliRequest& request, const ProgramArguments& arguments) {
  Operands operands = arguments.operands;
  // "set A.VAR ring=X" takes A.VAR as FILE, while "set ring=X" leaves the default and keeps the
  // operand for the loop. A path holding "=" is therefore read as an assignment. Only the first
  // operand can be FILE; a later one without "=" is refused below.
  if (!operands.empty() && operands.front().find('=') == std::string::npos) {
    request.file = operands.front();
    operands = operands.subspan(1);
  }
  for (const std::string& operand : operands) {
    // The split is at the first "=", so the value may hold others: "a=b=c" gives the name "a" and
    // the value "b=c". "=5" is refused for its empty name, but "a=" passes with an empty value.
    // Names, values and repeated fields are not checked here; the pairs are kept in the order
    // given.
    const std::size_t equals = operand.find('=');
    if (equals == std::string::npos || equals == 0) {
      return "assegnazione non valida (NOME=VALORE): " + operand;
    }
    request.assignments.emplace_back(operand.substr(0, equals), operand.substr(equals + 1));
  }
  if (request.assignments.empty() && !request.plan) return std::string("manca NOME=VALORE");
  return std::nullopt;
}

// Rows shared by several tables; a command that needs other words for the same status writes its
// own row.
constexpr StatusRow kUsage{exit_status::kUsage, "uso errato"};
constexpr StatusRow kSignal{exit_status::kSignalBase, "interrotto dal segnale N"};

// The entries of kCommands hold spans over these arrays, not copies, so the arrays must live as
// long as the table, as they do at namespace scope.
constexpr StatusRow kReadStatuses[] = {
    {exit_status::kSuccess, "Eeprom letta e scritta"},
    {exit_status::kFailure, "nulla scritto (errore di file, porta, blocco, periferica, uscita)"},
    kUsage,
    kSignal,
};
constexpr StatusRow kDiffStatuses[] = {
    {exit_status::kSuccess, "tutto uguale"},
    {exit_status::kFailure, "nessun confronto (errore di file, porta, blocco, periferica, uscita)"},
    kUsage,
    {exit_status::kDifferent, "differenze trovate (e scritte)"},
    kSignal,
};
// Two rows tell failures apart for a script: one for a run that sent nothing, one for a write left
// incomplete or not verified.
constexpr StatusRow kWriteStatuses[] = {
    {exit_status::kSuccess, "scritto e verificato, oppure nulla da scrivere"},
    {exit_status::kFailure, "nulla inviato (errore di file, porta, blocco, periferica, uscita)"},
    kUsage,
    {exit_status::kDifferent, "con --dry-run: differenze trovate"},
    {exit_status::kIncomplete, "scrittura incompleta o verifica fallita"},
    kSignal,
};
constexpr StatusRow kShowStatuses[] = {
    {exit_status::kSuccess, "parametri mostrati"},
    {exit_status::kFailure, "errore di file, porta, blocco, periferica o uscita"},
    kUsage,
    kSignal,
};
// No port or device among the causes, as set works on files alone.
constexpr StatusRow kSetStatuses[] = {
    {exit_status::kSuccess, "FILE salvato"},
    {exit_status::kFailure, "nulla salvato: errore di file"},
    {exit_status::kUsage,
     "uso errato, valore o piano rifiutato, piano sconosciuto: FILE invariato"},
};
constexpr StatusRow kTonesStatuses[] = {
    {exit_status::kSuccess, "toni mostrati"},
    {exit_status::kFailure, "errore di file, porta, blocco, periferica o uscita"},
    kUsage,
    kSignal,
};
constexpr StatusRow kPlansStatuses[] = {
    {exit_status::kSuccess, "piani elencati"},
    {exit_status::kFailure, "errore di uscita"},
    kUsage,
};
constexpr StatusRow kCheckStatuses[] = {
    {exit_status::kSuccess, "ogni tono e' quello del piano"},
    {exit_status::kFailure, "nessun confronto (errore di file, porta, blocco, periferica, uscita)"},
    {exit_status::kUsage, "uso errato o piano sconosciuto"},
    {exit_status::kDifferent, "un tono differisce (e le differenze sono scritte)"},
    kSignal,
};
constexpr StatusRow kPortsStatuses[] = {
    {exit_status::kSuccess, "porte elencate"},
    {exit_status::kFailure, "errore di uscita"},
    kUsage,
    {exit_status::kSignalBase, "con --probe: interrotto dal segnale N"},
};
constexpr StatusRow kPreviewStatuses[] = {
    {exit_status::kSuccess, "audio scritto"},
    {exit_status::kFailure, "nulla scritto (errore di file, porta, blocco, periferica, uscita)"},
    {exit_status::kUsage, "uso errato o valore rifiutato: nulla scritto"},
    kSignal,
};

// The members are given by position: command, synopsis, description, statuses, lists_fields,
// read_operands. The blanks after short names line up the options in CommandsOverview, which
// copies the synopsis as it stands; UsageLines cuts them to one. A synopsis line must start with
// the command's exact name or with blanks, because UsageLines tells a new form from a continued
// one by that. The order here does not set the order of the overview, which follows kCliCommands.
const CommandEntry kCommands[] = {
    {CliCommand::kRead, "vardek read  [-o FILE|-] [-q] [OPZIONI PORTA]",
     "Legge l'Eeprom di VARDEK (tre tentativi con checksum) e scrive i 64 valori nel\n"
     "formato di DEK.VAR sullo standard output, o con -o FILE li salva nel file.\n",
     kReadStatuses, false, NoOperands},
    {CliCommand::kDiff,
     "vardek diff  [FILE] [--json] [OPZIONI PORTA]\n"
     "vardek diff  FILE ALTRO [--json]",
     "Confronta FILE con una lettura nuova dell'Eeprom, o con il file ALTRO: una riga\n"
     "per indice diverso, \"INDICE VALORE-FILE VALORE-VARDEK CAMPO\" (con ALTRO, il\n"
     "valore di ALTRO al posto di quello di VARDEK).\n",
     kDiffStatuses, false, DiffFiles},
    {CliCommand::kWrite,
     "vardek write [FILE] [--dry-run] [--no-verify] [--force] [--log LOG]\n"
     "             [--json] [-q] [OPZIONI PORTA]",
     "Legge l'Eeprom, stampa le differenze come diff e invia a VARDEK ogni byte di\n"
     "FILE che differisce, in ordine; poi rilegge l'Eeprom e la confronta con FILE.\n"
     "FILE deve contenere esattamente 64 numeri.\n",
     kWriteStatuses, false, OneFile},
    {CliCommand::kShow, "vardek show  [FILE | OPZIONI PORTA] [--json | --format FORMATO]",
     "Mostra i quindici parametri di FILE (con le opzioni della porta, di VARDEK)\n"
     "come il modulo, uno per riga: NOME, descrizione, valore, unita', intervallo\n"
     "(separati da TAB). Con --format asterisk o freeswitch, i quattro toni come\n"
     "righe di una zona di quel programma, senza livello: vale quello del programma\n"
     "che li suona.\n",
     kShowStatuses, true, FileOrDevice},
    {CliCommand::kSet, "vardek set   [FILE] [--force] [--plan CODICE] [--approx] [NOME=VALORE...]",
     "Cambia i parametri di FILE per nome e lo salva. Ogni valore e' controllato come\n"
     "nel modulo (cifre o caratteri DTMF, lunghezza) e con l'intervallo della riga di\n"
     "aiuto; un valore rifiutato, o un campo indicato due volte, lascia FILE com'era.\n"
     "Un nome di tono (dial, ring, busy, congestion o centrale, libero, occupato,\n"
     "anomalia) prende il tono intero nella notazione di asterisk:\n"
     "'ring=425/1000,0/4000'. --plan imposta i toni di un piano nazionale. Un tono\n"
     "che VARDEK suona solo approssimato e' rifiutato, salvo con --approx.\n",
     kSetStatuses, true, Assignments},
    {CliCommand::kPorts,
     "vardek ports [--probe] [--trace FILE] [--json] [--com1 PERCORSO]\n"
     "             [--com2 PERCORSO]",
     "Elenca le porte seriali: PERCORSO, DISPOSITIVO, SEGNI (COM1, COM2, in-use,\n"
     "vardek, no-answer). Non invia nulla senza --probe.\n",
     kPortsStatuses, false, NoOperands},
    {CliCommand::kTones, "vardek tones [FILE | OPZIONI PORTA] [--json | --svg SVG|-]",
     "Mostra i toni di FILE (con le opzioni della porta, di VARDEK): per tono i\n"
     "nomi, la frequenza, la cadenza in ordine di esecuzione, i piani nazionali\n"
     "uguali e una linea del tempo; poi le due stringhe DTMF.\n",
     kTonesStatuses, false, FileOrDevice},
    {CliCommand::kPlans, "vardek plans [--json]",
     "Elenca i piani nazionali: CODICE, PAESE, e per dial, ring, busy, congestion\n"
     "exact (VARDEK suona il tono del piano) o approximate (solo il piu' vicino).\n",
     kPlansStatuses, false, NoOperands},
    {CliCommand::kCheck, "vardek check [FILE | OPZIONI PORTA] --plan CODICE [--json]",
     "Confronta i toni di FILE (con le opzioni della porta, di VARDEK) con il piano\n"
     "CODICE: una riga per tono, \"TONO CAMPO exact|approximate equal|differs\" e per\n"
     "ogni campo diverso \"CAMPO ATTESO TROVATO\".\n",
     kCheckStatuses, false, FileOrDevice},
    {CliCommand::kPreview,
     "vardek preview [FILE | OPZIONI PORTA] -o AUDIO|- [--tone NOME] [--seconds N]\n"
     "               [--rate R] [--digit-ms ON,OFF]",
     "Scrive come audio cio' che FILE (con le opzioni della porta, VARDEK) suona: ogni\n"
     "tono per due periodi, poi le due stringhe DTMF, un secondo di silenzio tra l'uno\n"
     "e l'altro; con --tone solo quello. WAV 16 bit mono a 8000 Hz; toni a -10 dBm0,\n"
     "cifre DTMF (coppie ITU-T Q.23) a -9 e -7 dBm0, 100 ms e 100 ms di pausa (tempi\n"
     "dell'anteprima: l'immagine non ne ha). Formati per estensione di AUDIO: wav w64\n"
     "rf64 au snd aiff aif caf flac ogg oga opus.\n",
     kPreviewStatuses, false, ReadPreviewOperands},
};

}  // namespace

// Searches the table in order and returns a reference into it, valid for the whole run. A command
// without an entry would silently get the first one, the help and operand rule of read, so a new
// command needs its entry above.
const CommandEntry& CommandEntryOf(CliCommand command) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == command) return entry;
  }
  return kCommands[0];  // every command has its entry (tests/cli/cli_usage_test.cpp)
}

}  // namespace vardek
