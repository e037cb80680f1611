#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.hpp"
#include "cli/json_writer.hpp"
#include "cli/progress.hpp"
#include "host/file_system.hpp"
#include "model/program_state.hpp"

namespace vardek {

// A parameter file as read, with how many items it held.
struct ImageFile {
  ParameterImage image{};
  std::size_t items = 0;
  std::size_t numbers = 0;
  // Exactly the 64 values of the EEPROM, each a number.
  bool Exact() const;
};

// FILE's values, read as the interactive program reads DEK.VAR: indices no item reaches
// are 0. Throws CliFailure (status 1) naming FILE when it cannot be read or holds more
// than 1 MiB (refused at once, with its size).
ImageFile ReadImageFile(const std::string& path);
// What is wrong with the count of a file that is not exact: "FILE non contiene
// esattamente 64 numeri: ne contiene N".
std::string CountFault(const std::string& path, const ImageFile& file);
// ReadImageFile for the commands that take any file: one warning among the command's
// messages for a file that is not exact.
ParameterImage LoadImageFile(const std::string& path, Progress& warnings);
// ReadImageFile for the commands that send or save FILE's values (write, set): an empty
// or cut-short file must never turn into zeros on a device, so a file that is not exact
// is refused (CliFailure, status 1) unless `force`, which takes it with the warning on
// `progress`. `forced_action` names what --force would do ("inviarlo", "salvarlo").
ParameterImage LoadExactImageFile(const std::string& path, bool force,
                                  std::string_view forced_action, Progress& progress);
// Saves the 64 values to FILE on `files` atomically, as F1 does. Throws CliFailure
// (status 1), also for a link it will not follow (named in the message); a signal that
// came during the save throws TerminationRequested once the save is whole or undone.
void SaveImageFile(FileSystem& files, const std::string& path, const ParameterImage& image);
// Saves `contents` to `path` on `files` the same way: whole or not at all.
void SaveWholeFile(FileSystem& files, const std::string& path, std::string_view contents);
// `contents` to `out` (standard output) for "-", else SaveWholeFile.
void SaveOrPrint(FileSystem& files, const std::string& path, std::string_view contents,
                 std::FILE* out);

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
// diff's result: the lines, or with --json {"file": FILE, AGAINST_KEY: AGAINST, "equal":
// BOOL, "differences": [...]} on `out`; the exit status 0 or 3.
int PrintDiff(std::FILE* out, const CliRequest& request, std::string_view against_key,
              const std::string& against, const std::vector<Difference>& differences);
// The indices, blank-separated, for messages.
std::string IndexList(const std::vector<int>& indices);

}  // namespace vardek
