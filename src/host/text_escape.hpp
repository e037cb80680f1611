#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vardek {

// The length of the valid UTF-8 sequence at the start of `bytes` (2 to 4), or 0: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view bytes);

// `bytes` safe to put on a terminal: every control character written as an escape, so
// that no file name, argument or device byte in a message or a text output can move
// the cursor or change the screen. TAB, LF, CR and ESC become \t, \n, \r and \033, the
// other C0 controls, DEL, the C1 controls (U+0080 to U+009F) and each byte that is not
// part of valid UTF-8 \xHH; valid UTF-8 otherwise stays as it is. A backslash is doubled,
// so that every escape reads back one way and a TAB-separated line can be split.
std::string EscapeControls(std::string_view bytes);

}  // namespace vardek
