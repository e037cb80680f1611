#pragma once

#include <optional>
#include <string>

namespace vardek {

// The terminal descriptions carried in tests/terminfo, compiled with tic into a fresh
// folder that TERMINFO names for this process and the children it starts, until the
// object goes (then TERMINFO is as it was). ncurses searches TERMINFO first and the
// system's database after it, so a carried description wins over whatever the machine
// has, and the ones ncurses-base gives every Debian system are still found. Throws
// std::runtime_error when tic fails.
class CarriedTerminfo {
 public:
  CarriedTerminfo();
  ~CarriedTerminfo();
  CarriedTerminfo(const CarriedTerminfo&) = delete;
  CarriedTerminfo& operator=(const CarriedTerminfo&) = delete;

 private:
  std::string folder_;
  std::optional<std::string> previous_;
};

}  // namespace vardek
