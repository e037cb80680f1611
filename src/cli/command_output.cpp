/*
 * Prints a command's result as one JSON document or as text lines; PrintResult has the whole text
 * built before PrintOut writes any of it.
 */
#include "cli/command_output.hpp"

#include <cstdio>

#include "cli/cli_failure.hpp"
#include "host/posix/standard_output.hpp"

namespace vardek {

void PrintOut(std::FILE* out, std::string_view text, Progress* progress) {
  if (progress != nullptr) progress->BeforeOutput();
  if (const int error = WriteAndFlush(out, text); error != 0) {
    throw CliFailure(exit_status::kFailure, OutputErrorMessage(error));
  }
}

void PrintResult(std::FILE* out, bool json, const std::function<void(JsonWriter&)>& document,
                 const std::function<std::string()>& lines, Progress* progress) {
  // Only the callback for the chosen form is called.
  if (json) {
    JsonWriter writer;
    document(writer);
    PrintOut(out, writer.Text(), progress);
  } else {
    PrintOut(out, lines(), progress);
  }
}

}  // namespace vardek
