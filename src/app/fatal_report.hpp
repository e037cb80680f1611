#pragma once

#include <string>

#include "host/fatal_error.hpp"

namespace vardek {

// The line printed on standard error when the program ends on a fatal error: the
// Italian cause, the file or port concerned and the system's own detail, as in
// "vardek: errore fatale: File non trovato: DEK.VAR (No such file or directory)".
std::string FatalReport(const FatalError& error);

}  // namespace vardek
