#include "options/program_options.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "host/text_escape.hpp"
#include "options/whole_number.hpp"

namespace vardek {
namespace {

constexpr ModeSet kInteractive = ModeBit(std::nullopt);
constexpr ModeSet kRead = ModeBit(CliCommand::kRead);
constexpr ModeSet kDiff = ModeBit(CliCommand::kDiff);
constexpr ModeSet kWrite = ModeBit(CliCommand::kWrite);
constexpr ModeSet kShow = ModeBit(CliCommand::kShow);
constexpr ModeSet kSet = ModeBit(CliCommand::kSet);
constexpr ModeSet kPorts = ModeBit(CliCommand::kPorts);
constexpr ModeSet kPreview = ModeBit(CliCommand::kPreview);
constexpr ModeSet kTones = ModeBit(CliCommand::kTones);
constexpr ModeSet kPlans = ModeBit(CliCommand::kPlans);
constexpr ModeSet kCheck = ModeBit(CliCommand::kCheck);
constexpr ModeSet kEveryMode = (2U << std::size(kCliCommands)) - 1;
// show, tones and check read the device instead of FILE when given a port option.
constexpr ModeSet kImageCommands = kShow | kTones | kCheck | kPreview;
constexpr ModeSet kDeviceCommands = kRead | kDiff | kWrite | kImageCommands;

constexpr std::string_view kPath = "il percorso";

template <auto member>
bool Flag(OptionValues& values, std::string_view /*value*/) {
  values.*member = true;
  return true;
}

template <auto member>
bool Text(OptionValues& values, std::string_view value) {
  values.*member = std::string(value);
  return true;
}

// `text`, whole, as a finite decimal number ("2", "0.25", "1e3"); nothing for anything else.
std::optional<double> Decimal(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool Seconds(OptionValues& values, std::string_view text) {
  const std::optional<double> value = Decimal(text);
  if (!value || *value < 0) return false;
  values.wait_seconds = *value;
  return true;
}

std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  const std::optional<long> value = WholeNumberIn(text, low, high);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

// Above 0 and at most kPreviewMaxSeconds, decimals taken, to the millisecond.
bool ToneSeconds(OptionValues& values, std::string_view text) {
  const std::optional<double> value = Decimal(text);
  if (!value || *value > kPreviewMaxSeconds || std::lround(*value * 1000) < 1) return false;
  values.seconds_ms = static_cast<int>(std::lround(*value * 1000));
  return true;
}

bool SampleRate(OptionValues& values, std::string_view text) {
  values.rate_hz = WholeNumber(text, kPreviewMinRate, kPreviewMaxRate);
  return values.rate_hz.has_value();
}

// ON,OFF in whole milliseconds.
bool DigitTimes(OptionValues& values, std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  values.digit_on_ms = WholeNumber(text.substr(0, comma), 1, kDigitMaxMs);
  values.digit_off_ms = WholeNumber(text.substr(comma + 1), 1, kDigitMaxMs);
  return values.digit_on_ms && values.digit_off_ms;
}

bool Format(OptionValues& values, std::string_view value) {
  if (value != kFormatAsterisk && value != kFormatFreeswitch) return false;
  values.format = std::string(value);
  return true;
}

// --com1 and --com2 in the help of a mode.
template <std::size_t port>
std::string ComHelp(std::optional<CliCommand> mode) {
  const ComPort& com = kComPorts[port];
  if (mode == CliCommand::kPorts) return "la porta da segnare come " + std::string(com.name);
  std::string text =
      "terminale seriale di " + std::string(com.name) + " (predefinito " + PortPaths{}.*com.path;
  if (mode) text += ", oppure " + std::string(com.variable);
  return text + ")";
}

constexpr ProgramOptionEntry kTable[] = {
    {.spec = {kOptionOutput, 'o', "output", true, "il file"},
     .value_name = "FILE",
     .group = OptionGroup::kCommand,
     .modes = kRead | kPreview,
     .help_in = [](std::optional<CliCommand> mode) -> std::string {
       if (mode == CliCommand::kPreview) {
         return "scrive l'audio in questo file (AUDIO), nel formato della sua estensione "
                "(senza estensione e \"-\", standard output: WAV)";
       }
       return "salva in FILE (\"-\": standard output)";
     },
     .store = Text<&OptionValues::output>},
    {.spec = {kOptionTone, 0, "tone", true, "il nome del tono"},
     .value_name = "NOME",
     .group = OptionGroup::kCommand,
     .modes = kPreview,
     .help = "solo questo tono: dial, ring, busy, congestion, dtmf1, dtmf2",
     .store = Text<&OptionValues::tone>},
    {.spec = {kOptionSeconds, 0, "seconds", true, "il numero di secondi"},
     .value_name = "N",
     .group = OptionGroup::kCommand,
     .modes = kPreview,
     .help = "la durata di ogni tono (predefinita: due periodi)",
     .store = ToneSeconds,
     .refusal = "secondi non validi (oltre 0, al massimo 300)"},
    {.spec = {kOptionRate, 0, "rate", true, "la frequenza di campionamento"},
     .value_name = "R",
     .group = OptionGroup::kCommand,
     .modes = kPreview,
     .help = "frequenza di campionamento in Hz (predefinita 8000)",
     .store = SampleRate,
     .refusal = "frequenza di campionamento non valida (4000-48000 Hz)"},
    {.spec = {kOptionDigitMs, 0, "digit-ms", true, "i tempi delle cifre"},
     .value_name = "ON,OFF",
     .group = OptionGroup::kCommand,
     .modes = kPreview,
     .help = "durata di ogni cifra DTMF e della pausa dopo, in ms (predefiniti 100,100: "
             "l'immagine non ha tempi delle cifre, questi sono dell'anteprima)",
     .store = DigitTimes,
     .refusal = "tempi non validi (ON,OFF in ms, 1-10000)"},
    {.spec = {kOptionDryRun, 0, "dry-run", false, {}},
     .group = OptionGroup::kCommand,
     .modes = kWrite,
     .help = "stampa solo le differenze, non scrive nulla",
     .store = Flag<&OptionValues::dry_run>},
    {.spec = {kOptionNoVerify, 0, "no-verify", false, {}},
     .group = OptionGroup::kCommand,
     .modes = kWrite,
     .help = "nessuna rilettura dopo la scrittura",
     .store = Flag<&OptionValues::no_verify>},
    {.spec = {kOptionLog, 0, "log", true, "il file del registro"},
     .value_name = "LOG",
     .group = OptionGroup::kCommand,
     .modes = kWrite,
     .help = "aggiunge a LOG una riga per byte scritto e l'esito della verifica",
     .store = Text<&OptionValues::log>},
    {.spec = {kOptionForce, 0, "force", false, {}},
     .group = OptionGroup::kCommand,
     .modes = kWrite | kSet,
     .help_in = [](std::optional<CliCommand> mode) -> std::string {
       if (mode == CliCommand::kSet) {
         return "accetta un numero fuori intervallo se entra nel campo, e un FILE che non "
                "contiene esattamente 64 numeri";
       }
       return "invia anche un FILE che non contiene esattamente 64 numeri";
     },
     .store = Flag<&OptionValues::force>},
    {.spec = {kOptionProbe, 0, "probe", false, {}},
     .group = OptionGroup::kCommand,
     .modes = kPorts,
     .help = "invia la prova a ogni porta e dice quale risponde come VARDEK",
     .store = Flag<&OptionValues::probe>},
    {.spec = {kOptionPlan, 0, "plan", true, "il codice del piano"},
     .value_name = "CODICE",
     .group = OptionGroup::kCommand,
     .modes = kSet | kCheck,
     .help_in = [](std::optional<CliCommand> mode) -> std::string {
       if (mode == CliCommand::kSet) {
         return "imposta i quattro toni del piano nazionale CODICE (\"vardek plans\")";
       }
       return "il piano nazionale con cui confrontare (\"vardek plans\")";
     },
     .store = Text<&OptionValues::plan>},
    {.spec = {kOptionApprox, 0, "approx", false, {}},
     .group = OptionGroup::kCommand,
     .modes = kSet,
     .help = "per un tono che VARDEK suona solo approssimato, l'impostazione piu' vicina",
     .store = Flag<&OptionValues::approx>},
    {.spec = {kOptionFormat, 0, "format", true, "il formato"},
     .value_name = "FORMATO",
     .group = OptionGroup::kCommand,
     .modes = kShow,
     .help = "i quattro toni nella notazione di asterisk o di freeswitch",
     .store = Format,
     .refusal = "formato sconosciuto (asterisk, freeswitch)"},
    {.spec = {kOptionJson, 0, "json", false, {}},
     .group = OptionGroup::kCommand,
     .modes = kDiff | kWrite | kShow | kPorts | kTones | kPlans | kCheck,
     .help = "un documento JSON al posto del testo",
     .store = Flag<&OptionValues::json>},
    {.spec = {kOptionQuiet, 'q', "quiet", false, {}},
     .group = OptionGroup::kCommand,
     .modes = kRead | kWrite,
     .help = "nessun avanzamento su standard error",
     .store = Flag<&OptionValues::quiet>},
    {.spec = {kOptionPort, 0, "port", true, kPath},
     .value_name = "PERCORSO",
     .group = OptionGroup::kPort,
     .modes = kDeviceCommands,
     .help_in = [](std::optional<CliCommand> mode) -> std::string {
       if ((ModeBit(mode) & kImageCommands) != 0) {
         return "legge VARDEK su questa porta invece di FILE; deve rispondere alla prova";
       }
       return "usa solo questa porta (niente ricerca su COM1 e COM2); VARDEK deve comunque "
              "rispondere alla prova";
     },
     .store = Text<&OptionValues::port>},
    {.spec = {kOptionCom1, 0, kComPorts[0].option, true, kPath},
     .value_name = "PERCORSO",
     .group = OptionGroup::kPort,
     .modes = kInteractive | kDeviceCommands | kPorts,
     .help_in = ComHelp<0>,
     .store = Text<kComPorts[0].given>},
    {.spec = {kOptionCom2, 0, kComPorts[1].option, true, kPath},
     .value_name = "PERCORSO",
     .group = OptionGroup::kPort,
     .modes = kInteractive | kDeviceCommands | kPorts,
     .help_in = ComHelp<1>,
     .store = Text<kComPorts[1].given>},
    {.spec = {kOptionWait, 0, "wait", true, "il numero di secondi"},
     .value_name = "SECONDI",
     .group = OptionGroup::kPort,
     .modes = kDeviceCommands,
     .help = "attende fino a SECONDI (anche decimali) che la porta compaia",
     .store = Seconds,
     .refusal = "secondi non validi"},
    {.spec = {kOptionTrace, 0, "trace", true, "il file della traccia"},
     .value_name = "FILE",
     .group = OptionGroup::kPort,
     .modes = kDeviceCommands | kPorts,
     .help_in = [](std::optional<CliCommand> mode) -> std::string {
       if (mode == CliCommand::kPorts) {
         return "con --probe: aggiunge a FILE ogni byte inviato e ricevuto";
       }
       return "aggiunge a FILE ogni byte inviato e ricevuto, man mano";
     },
     .store = Text<&OptionValues::trace>},
    {.spec = {kOptionSvg, 0, "svg", true, "il file"},
     .value_name = "SVG",
     .group = OptionGroup::kCommand,
     .modes = kTones,
     .help = "disegna i toni nel file SVG, al posto del testo (\"-\": standard output)",
     .store = Text<&OptionValues::svg>},
    {.spec = {kOptionHelp, 'h', "help", false, {}},
     .group = OptionGroup::kGeneral,
     .modes = kEveryMode,
     .help = "mostra questo aiuto ed esce",
     .store = Flag<&OptionValues::help>},
    {.spec = {kOptionVersion, 'V', "version", false, {}},
     .group = OptionGroup::kGeneral,
     .modes = kEveryMode,
     .help = "mostra la versione ed esce",
     .store = Flag<&OptionValues::version>},
};

constexpr std::array kSpecs = SpecsOf(kTable);

const ProgramOptionEntry& EntryOf(int option) {
  return EntryWithId(kTable, option);
}

std::string NotTaken(std::optional<CliCommand> command, const std::string& option) {
  std::string message = "l'opzione " + option;
  if (!command) return message + " vale solo con un comando";
  message += " non vale per il comando ";
  message += NameOfCommand(*command);
  return message;
}

}  // namespace

std::optional<CliCommand> CommandOfName(std::string_view name) {
  for (const auto& [command, text] : kCliCommands) {
    if (text == name) return command;
  }
  return std::nullopt;
}

std::string_view NameOfCommand(CliCommand command) {
  for (const auto& [entry, text] : kCliCommands) {
    if (entry == command) return text;
  }
  return {};
}

std::span<const ProgramOptionEntry> ProgramOptions() {
  return kTable;
}

bool ProgramArguments::GivesPortOption() const {
  return std::ranges::any_of(
      given, [](int option) { return EntryOf(option).group == OptionGroup::kPort; });
}

bool ModeTakes(std::optional<CliCommand> command, int option) {
  return (EntryOf(option).modes & ModeBit(command)) != 0;
}

std::string HelpOf(const ProgramOptionEntry& entry, std::optional<CliCommand> mode) {
  return entry.help_in != nullptr ? entry.help_in(mode) : std::string(entry.help);
}

ProgramArguments ParseProgramArguments(std::span<const std::string_view> arguments) {
  const ParsedOptions parsed = ParseOptions(arguments, kSpecs);
  ProgramArguments result;
  result.error = parsed.error;
  const auto fail = [&result](std::string message) {
    if (result.error.empty()) result.error = std::move(message);
  };
  if (!parsed.operands.empty()) {
    result.command = CommandOfName(parsed.operands.front());
    if (!result.command) fail("comando sconosciuto: " + parsed.operands.front());
    result.operands.assign(parsed.operands.begin() + 1, parsed.operands.end());
  }
  for (const GivenOption& option : parsed.options) {
    const ProgramOptionEntry& entry = EntryOf(option.id);
    if (!ModeTakes(result.command, option.id)) fail(NotTaken(result.command, option.name));
    if (entry.spec.takes_value && option.value.empty()) {
      fail("manca " + std::string(entry.spec.value_noun) + " dopo " + option.name);
    }
  }
  // After those checks, so that a refused value is the error only when nothing else is.
  for (const GivenOption& option : parsed.options) {
    const ProgramOptionEntry& entry = EntryOf(option.id);
    result.given.push_back(option.id);
    if (!entry.store(result.values, option.value)) {
      fail(std::string(entry.refusal) + " dopo " + option.name + ": " + option.value);
    }
  }
  return result;
}

std::string UsageErrorText(std::optional<CliCommand> command, std::string_view message) {
  std::string text = "vardek: ";
  text += EscapeControls(message);
  text += "\nUsare \"vardek ";
  if (command) {
    text += NameOfCommand(*command);
    text += " --help\" per l'uso del comando.\n";
  } else {
    text += "--help\" per l'elenco delle opzioni.\n";
  }
  return text;
}

}  // namespace vardek
