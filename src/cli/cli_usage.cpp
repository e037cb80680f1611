#include "cli/cli_usage.hpp"

#include "cli/field_names.hpp"

namespace vardek {
namespace {

constexpr const char* kPortOptions =
    "Opzioni della porta:\n"
    "  --port PERCORSO  usa solo questa porta (niente ricerca su COM1 e COM2); VARDEK\n"
    "                   deve comunque rispondere alla prova\n"
    "  --com1 PERCORSO  terminale seriale usato come COM1 (predefinito /dev/ttyS0,\n"
    "                   oppure VARDEK_COM1)\n"
    "  --com2 PERCORSO  terminale seriale usato come COM2 (predefinito /dev/ttyS1,\n"
    "                   oppure VARDEK_COM2)\n"
    "  --wait SECONDI   attende fino a SECONDI (anche decimali) che la porta compaia\n"
    "  --trace FILE     aggiunge a FILE ogni byte inviato e ricevuto, man mano\n";

constexpr const char* kStatuses =
    "Codici di uscita: 0 riuscito o tutto uguale, 1 nulla scritto per un errore di file,\n"
    "porta, blocco o periferica, 2 uso errato o valore rifiutato, 3 differenze trovate,\n"
    "4 scrittura incompleta o verifica fallita, 128 + numero del segnale.\n";

std::string FieldList() {
  std::string text = "Campi:\n";
  for (int number = 1; number <= kFieldNameCount; ++number) {
    std::string line = "  ";
    line += kFieldNames[number - 1];
    line.resize(18, ' ');
    line += HelpOfField(number).label;
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace

std::string CommandsOverview() {
  return "\n"
         "Comandi (senza schermo, per script; \"vardek COMANDO --help\" per i dettagli):\n"
         "  vardek read  [-o FILE|-] [-q] [OPZIONI PORTA]\n"
         "  vardek diff  [FILE] [--json] [OPZIONI PORTA]\n"
         "  vardek write [FILE] [--dry-run] [--no-verify] [--log LOG] [--json] [-q]\n"
         "               [OPZIONI PORTA]\n"
         "  vardek show  [FILE] [--json]\n"
         "  vardek set   [FILE] [--force] NOME=VALORE...\n"
         "  vardek ports [--probe] [--trace FILE] [--json] [--com1 PERCORSO]\n"
         "               [--com2 PERCORSO]\n"
         "FILE vale ./DEK.VAR se non indicato.\n";
}

std::string CommandUsage(CliCommand command) {
  std::string text;
  switch (command) {
    case CliCommand::kRead:
      text =
          "Uso: vardek read [-o FILE|-] [-q] [OPZIONI PORTA]\n\n"
          "Legge l'Eeprom di VARDEK (tre tentativi con checksum) e scrive i 64 valori nel\n"
          "formato di DEK.VAR sullo standard output, o con -o FILE li salva nel file.\n"
          "  -o, --output FILE  salva in FILE (\"-\": standard output)\n"
          "  -q, --quiet      nessun avanzamento su standard error\n";
      text += kPortOptions;
      break;
    case CliCommand::kDiff:
      text =
          "Uso: vardek diff [FILE] [--json] [OPZIONI PORTA]\n\n"
          "Confronta FILE con una lettura nuova dell'Eeprom: una riga per indice diverso,\n"
          "\"INDICE VALORE-FILE VALORE-VARDEK CAMPO\" (\"-\" se il byte non e' di un campo).\n"
          "  --json           un documento JSON al posto del testo\n";
      text += kPortOptions;
      break;
    case CliCommand::kWrite:
      text =
          "Uso: vardek write [FILE] [--dry-run] [--no-verify] [--log LOG] [--json] [-q]\n"
          "                  [OPZIONI PORTA]\n\n"
          "Legge l'Eeprom, stampa le differenze come diff e invia a VARDEK ogni byte di FILE\n"
          "che differisce, in ordine; poi rilegge l'Eeprom e la confronta con FILE.\n"
          "  --dry-run        stampa solo le differenze, non scrive nulla\n"
          "  --no-verify      nessuna rilettura dopo la scrittura\n"
          "  --log LOG        aggiunge a LOG una riga per byte scritto e l'esito della verifica\n"
          "  --json           un documento JSON al posto del testo\n"
          "  -q, --quiet      nessun avanzamento su standard error\n";
      text += kPortOptions;
      break;
    case CliCommand::kShow:
      text =
          "Uso: vardek show [FILE] [--json]\n\n"
          "Mostra i quindici parametri di FILE come il modulo, uno per riga:\n"
          "NOME, descrizione, valore, unita', intervallo (separati da TAB).\n"
          "  --json           un documento JSON al posto del testo\n";
      text += FieldList();
      break;
    case CliCommand::kSet:
      text =
          "Uso: vardek set [FILE] [--force] NOME=VALORE...\n\n"
          "Cambia i parametri di FILE per nome e lo salva. Ogni valore e' controllato come\n"
          "nel modulo (cifre o caratteri DTMF, lunghezza) e con l'intervallo della riga di\n"
          "aiuto; un valore rifiutato lascia FILE com'era.\n"
          "  --force          accetta un numero fuori intervallo se entra nel campo\n";
      text += FieldList();
      break;
    case CliCommand::kPorts:
      text =
          "Uso: vardek ports [--probe] [--trace FILE] [--json] [--com1 PERCORSO]\n"
          "                  [--com2 PERCORSO]\n\n"
          "Elenca le porte seriali: PERCORSO, DISPOSITIVO, SEGNI (COM1, COM2, in-use,\n"
          "vardek, no-answer). Non invia nulla senza --probe.\n"
          "  --probe          invia la prova a ogni porta e dice quale risponde come VARDEK\n"
          "  --trace FILE     con --probe: aggiunge a FILE ogni byte inviato e ricevuto\n"
          "  --json           un documento JSON al posto del testo\n"
          "  --com1 PERCORSO  la porta da segnare come COM1\n"
          "  --com2 PERCORSO  la porta da segnare come COM2\n";
      break;
  }
  text += "\n";
  text += kStatuses;
  return text;
}

}  // namespace vardek
