#pragma once

#include <optional>
#include <string>

#include "cli/cli_options.hpp"

namespace vardek {

// preview's reading of its operand and options into request.preview: FILE or the port
// options (not both), -o (required, its extension naming a format), --tone (a tone's or a
// string's English name), --seconds (not with a string), --rate, --digit-ms. The reason
// when they do not fit.
std::optional<std::string> ReadPreviewOperands(CliRequest& request,
                                               const ProgramArguments& arguments);

}  // namespace vardek
