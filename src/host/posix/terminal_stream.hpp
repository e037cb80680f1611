#pragma once

#include <cstdio>

namespace vardek {

// Whether `stream` writes to a terminal: audio data is not sent there.
bool IsTerminalStream(std::FILE* stream);

}  // namespace vardek
