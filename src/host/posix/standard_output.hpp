#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vardek {

// Gives each of the descriptors 0, 1 and 2 that is closed /dev/null opened for reading,
// so that no file or port the program opens later takes its number (the data of
// stdout would go to a serial port), and a write to a closed stdout still fails, with
// EBADF, as it would have.
void GuardStandardDescriptors();

// Writes all of `text` to `stream` and flushes it: 0, or the errno of the failure.
int WriteAndFlush(std::FILE* stream, std::string_view text);

// Flushes and closes `stream` at exit as GNU programs do: 0, or the errno of a failure
// (EIO when the system gave none). A stream whose descriptor was closed is no failure
// when nothing was to be written to it.
int CloseStream(std::FILE* stream);

// The message for a failed write to standard output.
std::string OutputErrorMessage(int error);

}  // namespace vardek
