#pragma once

#include <string>

#include "tones/preview_script.hpp"

namespace vardek {

// What preview is to play and where it writes it, its options read and checked.
struct PreviewSettings {
  std::string output;  // "-": standard output
  PreviewRequest request;
  int rate_hz = 8000;
};

}  // namespace vardek
