#include "cli/progress.hpp"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host/text_escape.hpp"

namespace vardek {
namespace {

int StderrColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool StdoutIsStderrTerminal() {
  struct stat out {};
  struct stat err {};
  return ::isatty(STDOUT_FILENO) != 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
         ::fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == err.st_rdev;
}

// The first `columns` characters of `text` (each valid UTF-8 sequence one character).
std::string_view Cut(std::string_view text, int columns) {
  std::size_t at = 0;
  for (int shown = 0; at < text.size() && shown < columns; ++shown) {
    const std::size_t length = Utf8SequenceLength(text.substr(at));
    at += length == 0 ? 1 : length;
  }
  return text.substr(0, at);
}

}  // namespace

Progress::Progress(bool enabled, bool in_place, ProgressSink sink)
    : enabled_(enabled), in_place_(in_place), sink_(std::move(sink)) {}

ProgressSink StderrSink() {
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  return ProgressSink{stderr, StderrColumns, terminal && StdoutIsStderrTerminal(), terminal};
}

Progress Progress::For(const ProgressSink& sink, bool quiet) {
  return Progress(!quiet, sink.terminal, sink);
}

void Progress::Step(std::string_view text) {
  if (!enabled_) return;
  std::string line = EscapeControls(text);
  if (in_place_) {
    const int columns = sink_.columns ? sink_.columns() : 0;
    if (columns > 1) line.resize(Cut(line, columns - 1).size());
    // Back to column 1, the new text, the rest of the old line erased.
    line.insert(0, 1, '\r');
    line += "\x1b[K";
    line_showing_ = true;
  } else {
    line += '\n';
  }
  Put(line);
}

void Progress::Message(std::string_view text) {
  Finish();
  Put("vardek: " + EscapeControls(text) + "\n");
}

void Progress::Finish() {
  if (!line_showing_) return;
  line_showing_ = false;
  Put("\n");
}

void Progress::BeforeOutput() {
  if (sink_.shares_stdout) Finish();
}

// Messages are best effort: a stderr that fails has no one to tell.
void Progress::Put(const std::string& text) {
  std::fputs(text.c_str(), sink_.stream);
  std::fflush(sink_.stream);
}

}  // namespace vardek
