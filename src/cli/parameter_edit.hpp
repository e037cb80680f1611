#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/program_state.hpp"

namespace vardek {

// One parameter of a file as the form shows it.
struct ShownField {
  std::string_view name;
  std::string label;
  std::string value;
  std::string unit;   // "" for the DTMF fields
  std::string range;  // "10-2000", or the accepted characters of a DTMF field
  std::optional<int> min;
  std::optional<int> max;
};

// The fifteen parameters of `image` in form order.
std::vector<ShownField> ShownFields(const ParameterImage& image);

// Checks NAME=VALUE against its field (the characters and width the form takes) and the
// range on its help row (unless `force`, which lets a number outside it through when it
// still fits the field). Gives the Italian reason for a refusal, naming the field and
// what it accepts; nothing when the value is good.
std::optional<std::string> RefusalOf(std::string_view name, std::string_view value, bool force);

// `image` with each NAME=VALUE set, in order; every byte outside the fields set stays as
// it was. Call only with assignments RefusalOf accepts.
ParameterImage WithAssignments(const ParameterImage& image,
                               const std::vector<std::pair<std::string, std::string>>& assignments);

}  // namespace vardek
