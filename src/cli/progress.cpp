#include "cli/progress.hpp"

#include <cstdio>
#include <string>

#include "host/posix/terminal_query.hpp"
#include "host/text_escape.hpp"

namespace vardek {
namespace {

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

Progress::Progress(ProgressMode mode, ProgressSink sink) : mode_(mode), sink_(std::move(sink)) {}

ProgressSink StderrSink() {
  const int err = fileno(stderr);
  return ProgressSink{stderr, [err] { return TerminalColumns(err); },
                      SameTerminal(fileno(stdout), err), IsTerminal(err)};
}

Progress Progress::For(const ProgressSink& sink, bool quiet) {
  if (quiet) return Progress(ProgressMode::kMessagesOnly, sink);
  return Progress(sink.terminal ? ProgressMode::kInPlace : ProgressMode::kLines, sink);
}

void Progress::Step(std::string_view text) {
  if (mode_ == ProgressMode::kMessagesOnly) return;
  std::string line = EscapeControls(text);
  if (mode_ == ProgressMode::kInPlace) {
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
