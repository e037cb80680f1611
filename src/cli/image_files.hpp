#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/json_writer.hpp"
#include "model/program_state.hpp"

namespace vardek {

// FILE's 64 values, read as the interactive program reads DEK.VAR. Throws CliFailure
// (status 1) when it cannot be read.
ParameterImage LoadImageFile(const std::string& path);
// Saves the 64 values to FILE atomically, as F1 does. Throws CliFailure (status 1).
void SaveImageFile(const std::string& path, const ParameterImage& image);

// One index at which FILE and the device differ.
struct Difference {
  std::size_t index = 0;
  std::int16_t file = 0;
  std::int16_t device = 0;
};

// The indices 0 to 63 at which the two images differ, ascending.
std::vector<Difference> Differences(const ParameterImage& file, const ParameterImage& device);
// "INDEX FILE-VALUE DEVICE-VALUE FIELD" a line.
std::string DifferenceLines(const std::vector<Difference>& differences);
// [{"index":..,"file":..,"device":..,"field":..}, ...]
void WriteDifferences(JsonWriter& json, const std::vector<Difference>& differences);
// The indices, blank-separated, for messages.
std::string IndexList(const std::vector<int>& indices);

}  // namespace vardek
