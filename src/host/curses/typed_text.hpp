#pragma once

#include <string_view>
#include <vector>

#include "host/curses/key_decoder.hpp"

namespace vardek {

// Typed text as the terminal sends it, bytes in the locale's encoding (LC_CTYPE), turned
// into characters. The terminal library would do this itself, but it drops a byte that
// begins no character of the locale together with the bytes behind it in the same read;
// here each such byte stands for itself, so that it can be refused with the error beep,
// and decoding goes on with the next byte.

// Appends to `inputs` each character of `bytes` (kCharacter), and each byte that begins
// none, or only one that the end of `bytes` cuts short (kUndecoded). Nothing is carried
// over to the next call: what the terminal sends for one key arrives in one read.
void AppendTypedText(std::string_view bytes, std::vector<TerminalInput>& inputs);

}  // namespace vardek
