#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vardek {

enum class HexCase { kUpper, kLower };

// The low 8 bits of `byte` as two hex digits: "0A" or "0a".
std::string TwoHexDigits(unsigned byte, HexCase letters);

// Two hex digits of either case as the byte they write; nothing for anything else.
std::optional<int> HexByteValue(std::string_view digits);

}  // namespace vardek
