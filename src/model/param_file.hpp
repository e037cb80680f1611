#pragma once

#include <string>
#include <string_view>

#include "model/program_state.hpp"

namespace vardek {

// The parameter file, always in the current directory.
inline constexpr const char* kParameterFileName = "DEK.VAR";

// Fills WorkingImage from DEK.VAR and decodes it into FieldTable. Throws FatalError
// ("File non trovato", "Input oltre la fine del file", ...) when the file cannot be read.
void LoadParameterFile(ProgramState& state);

// Indices 0 to 63 of `image` as the file holds them: each value in decimal, then CR LF.
std::string ParameterFileText(const ParameterImage& image);
// The Italian cause of a failed save for its errno ("disco pieno", "permesso negato", ...).
std::string_view SaveFailureCause(int error);

// What a save did: `error` is 0 when DEK.VAR holds the image, else the errno of the
// failure, which left the old file as it was.
struct SaveResult {
  int error = 0;
  bool Saved() const { return error == 0; }
  std::string_view Cause() const { return SaveFailureCause(error); }
};

// Writes WorkingImage indices 0 to 63 to DEK.VAR. A failure is returned, not thrown: the
// edits are still in memory and the program goes on.
SaveResult SaveParameterFile(const ProgramState& state);

}  // namespace vardek
