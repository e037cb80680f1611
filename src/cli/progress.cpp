#include "cli/progress.hpp"

#include <string>

namespace vardek {

void Progress::Step(std::string_view text) {
  if (!enabled_) return;
  std::string line;
  if (in_place_) {
    // Back to column 1, the new text, the rest of the old line erased.
    line = "\r";
    line += text;
    line += "\x1b[K";
    line_showing_ = true;
  } else {
    line = text;
    line += '\n';
  }
  std::fputs(line.c_str(), stream_);
  std::fflush(stream_);
}

void Progress::Message(std::string_view text) {
  Finish();
  std::string line = "vardek: ";
  line += text;
  line += '\n';
  std::fputs(line.c_str(), stream_);
  std::fflush(stream_);
}

void Progress::Finish() {
  if (!line_showing_) return;
  line_showing_ = false;
  std::fputs("\n", stream_);
  std::fflush(stream_);
}

}  // namespace vardek
