#pragma once

#include <string>
#include <string_view>

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The parameter file, always in the current directory.
inline constexpr const char* kParameterFileName = "DEK.VAR";

// Fills WorkingImage from DEK.VAR and decodes it into FieldTable. Throws FatalError
// ("File non trovato", "Input oltre la fine del file", ...) when the file cannot be read.
void LoadParameterFile(ProgramState& state, Host& host);

// Indices 0 to 63 of `image` as the file holds them: each value in decimal, then CR LF.
std::string ParameterFileText(const ParameterImage& image);
// The Italian cause of a failed save for its errno ("disco pieno", "permesso negato", ...).
std::string_view SaveFailureCause(int error);

// Writes WorkingImage indices 0 to 63 to DEK.VAR, reporting on screen row 20. A failed
// save leaves the old file as it was and is reported on row 20; the program goes on.
void SaveParameterFile(ProgramState& state, Host& host);

}  // namespace vardek
