#pragma once

#include <string_view>

namespace vardek {

// Progress and messages on stderr. Progress is one line rewritten in place when stderr
// is a terminal, one plain line per step otherwise, nothing when quiet; messages
// ("vardek: ...") always go out, on a line of their own.
class Progress {
 public:
  Progress(bool enabled, bool in_place) : enabled_(enabled), in_place_(in_place) {}
  // A command that fails leaves no half line before its message.
  ~Progress() { Finish(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // Progress on stderr as the terminal (or not) and `quiet` decide.
  static Progress ForStderr(bool quiet);

  void Step(std::string_view text);
  void Message(std::string_view text);
  // Ends the line rewritten in place, if one shows.
  void Finish();

 private:
  bool enabled_;
  bool in_place_;
  bool line_showing_ = false;
};

}  // namespace vardek
