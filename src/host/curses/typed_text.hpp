#pragma once

#include <string_view>
#include <vector>

#include "host/curses/key_decoder.hpp"

namespace vardek {

// Typed text as the terminal sends it, bytes in the locale's encoding (LC_CTYPE), turned
// into characters. The terminal library would do this itself, but it drops a byte that
// begins no character of the locale together with the bytes behind it in the same read;
// here each such byte stands for a key of its own, so that it can be refused with the
// error beep, and decoding goes on after it. The bytes of one UTF-8 character are one such
// key (a UTF-8 terminal under LANG=C): one key pressed, one beep.

// Appends to `inputs` each character of `bytes` (kCharacter), and each byte that begins
// none, or only one that the end of `bytes` cuts short (kUndecoded, by its first byte),
// with the UTF-8 continuation bytes that follow it up to that character's length. Nothing
// is carried over to the next call: what the terminal sends for one key arrives in one read.
void AppendTypedText(std::string_view bytes, std::vector<TerminalInput>& inputs);

}  // namespace vardek
