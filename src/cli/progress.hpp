#pragma once

#include <cstdio>
#include <string_view>

namespace vardek {

// Progress and messages on standard error (`stream`). Progress is one line rewritten in
// place when it is a terminal, one plain line per step otherwise, nothing when quiet;
// messages ("vardek: ...") always go out, on a line of their own.
class Progress {
 public:
  Progress(std::FILE* stream, bool enabled, bool in_place)
      : stream_(stream), enabled_(enabled), in_place_(in_place) {}
  // A command that fails leaves no half line before its message.
  ~Progress() { Finish(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Step(std::string_view text);
  void Message(std::string_view text);
  // Ends the line rewritten in place, if one shows.
  void Finish();

 private:
  std::FILE* stream_;
  bool enabled_;
  bool in_place_;
  bool line_showing_ = false;
};

}  // namespace vardek
