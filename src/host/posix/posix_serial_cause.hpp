#pragma once

#include <string>

namespace vardek {

// The Italian causes of a port that could not be opened, as the search shows them.
inline constexpr const char* kCauseMissing = "porta inesistente";
inline constexpr const char* kCauseNoPermission = "permesso negato (gruppo dialout)";
inline constexpr const char* kCauseInUse = "in uso da un altro programma";
inline constexpr const char* kCauseNotSerial = "non e' una porta seriale";
inline constexpr const char* kCauseOwnTerminal = "e' il terminale del programma";
inline constexpr const char* kCauseSettingsRefused = "impostazioni della linea rifiutate";
inline constexpr const char* kCauseModemLines = "DTR e RTS non impostabili";

// The cause for an errno from opening or setting up the port; the system's own words
// for the errors without a text of their own.
std::string OpenFailureCause(int error);

}  // namespace vardek
