#pragma once

#include <string>
#include <string_view>

namespace vardek {

// `text` with every control character written out, so that a name from the file system
// can break neither a line nor a TAB-separated field: \t, \n, \r, \xHH for the others
// (DEL too), and \\ for the backslash itself, so that the escapes stay unambiguous.
std::string EscapedText(std::string_view text);

}  // namespace vardek
