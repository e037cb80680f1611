#pragma once

#include <optional>
#include <string_view>

namespace vardek {

// `text`, whole, as a decimal number from `low` to `high`; nothing for anything else (a
// sign is taken only as '-', no blanks).
std::optional<long> WholeNumberIn(std::string_view text, long low, long high);

}  // namespace vardek
