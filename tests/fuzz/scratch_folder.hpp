#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fuzz_support.hpp"

namespace vardek::fuzz {

// A fresh folder made the current directory for the whole fuzzing process, where the
// targets that read or save DEK.VAR do so; removed when the process ends normally.
inline void EnterScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardek-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    std::filesystem::current_path(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::current_path("/", ignored);
      std::filesystem::remove_all(folder, ignored);
    });
    return std::filesystem::path(pattern);
  }();
}

}  // namespace vardek::fuzz
