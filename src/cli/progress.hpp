#pragma once

#include <cstdio>
#include <functional>
#include <string_view>

namespace vardek {

// Where progress and messages go, and what the terminal there is like.
struct ProgressSink {
  std::FILE* stream = stderr;
  // The terminal's width in columns, asked again at each step; 0 when unknown.
  std::function<int()> columns;
  // Whether stdout is the same terminal, so that data must not land on the progress line.
  bool shares_stdout = false;
  // Whether it is a terminal, where progress is one line rewritten in place.
  bool terminal = false;
};

// Standard error as it is: a terminal or not, its width, whether stdout shares it.
ProgressSink StderrSink();

// How progress shows.
enum class ProgressMode {
  kMessagesOnly,  // quiet: no progress, only the messages
  kLines,         // one plain line per step
  kInPlace,       // one line rewritten in place, on a terminal
};

// Progress and messages on stderr. Progress is one line rewritten in place when stderr
// is a terminal, cut to the terminal's width less one column so that it never wraps; one
// plain line per step otherwise; nothing when quiet. Messages ("vardek: ...") always go
// out, on a line of their own. Every text has its control characters escaped.
class Progress {
 public:
  explicit Progress(ProgressMode mode, ProgressSink sink = {});
  // A command that fails leaves no half line before its message.
  ~Progress() { Finish(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // Progress on `sink` as its terminal (or none) and `quiet` decide.
  static Progress For(const ProgressSink& sink, bool quiet);

  void Step(std::string_view text);
  void Message(std::string_view text);
  // Ends the line rewritten in place, if one shows.
  void Finish();
  // Before data goes to stdout: ends the line rewritten in place when stdout is the same
  // terminal.
  void BeforeOutput();

 private:
  void Put(const std::string& text);

  ProgressMode mode_;
  ProgressSink sink_;
  bool line_showing_ = false;
};

}  // namespace vardek
