#pragma once

#include <string>
#include <string_view>

#include "host/file_system.hpp"
#include "model/program_state.hpp"
#include "model/save_result.hpp"

namespace vardek {

// The parameter file, always in the current directory.
inline constexpr const char* kParameterFileName = "DEK.VAR";

// Fills WorkingImage from DEK.VAR and decodes it into FieldTable. Throws FatalError
// ("File non trovato", "Input oltre la fine del file", ...) when the file cannot be read.
void LoadParameterFile(ProgramState& state, FileSystem& files);

// Indices 0 to 63 of `image` as the file holds them: each value in decimal, then CR LF.
std::string ParameterFileText(const ParameterImage& image);
// Writes WorkingImage indices 0 to 63 to DEK.VAR (ReplaceFile). A failure is returned,
// not thrown: the edits are still in memory and the program goes on.
SaveResult SaveParameterFile(const ProgramState& state, FileSystem& files);

}  // namespace vardek
