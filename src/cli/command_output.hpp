#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "cli/json_writer.hpp"
#include "cli/progress.hpp"

namespace vardek {

// Writes a command's data to `out` (stdout) and flushes it at once, so that a failure is
// known before the command goes on; a progress line on the same terminal is ended first.
// Throws CliFailure (status 1) naming the cause.
void PrintOut(std::FILE* out, std::string_view text, Progress* progress = nullptr);

// A command's result as --json asks: one JSON document, or text lines.
void PrintResult(std::FILE* out, bool json, const std::function<void(JsonWriter&)>& document,
                 const std::function<std::string()>& lines, Progress* progress = nullptr);

}  // namespace vardek
