/*
 * Compiles each .src description into a new temporary folder by running tic as a child process,
 * then points TERMINFO at it. The destructor puts the variable back before it deletes the folder.
 */
#include "curses/carried_terminfo.hpp"

#include <spawn.h>
#include <stdlib.h>  // mkdtemp
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

extern char** environ;

namespace vardek {
namespace {

// tic, from ncurses-bin, which every Debian system has; -x keeps the extended
// capabilities (Ss, Se) that the cursor tests look at.
void Compile(const std::string& source, const std::string& folder) {
  std::vector<std::string> words{"tic", "-x", "-o", folder, source};
  // These pointers lead into the strings of words, which must stay unchanged until the spawn; the
  // list ends with a null.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawnp(&child, "tic", nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot run tic (ncurses-bin) for " + source);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("tic failed on " + source);
  }
}

}  // namespace

CarriedTerminfo::CarriedTerminfo() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vardek-terminfo-XXXXXX").string();
  // mkdtemp writes the real name over the X's in pattern.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  try {
    for (const auto& entry : std::filesystem::directory_iterator(VARDEK_CARRIED_TERMINFO)) {
      if (entry.path().extension() == ".src") Compile(entry.path().string(), folder_);
    }
  } catch (...) {
    // A constructor that throws gets no destructor call, so the folder is removed here.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw;
  }
  // Copied before setenv, which may invalidate getenv's pointer.
  if (const char* previous = std::getenv("TERMINFO")) previous_ = previous;
  setenv("TERMINFO", folder_.c_str(), 1);
}

CarriedTerminfo::~CarriedTerminfo() {
  if (previous_) {
    setenv("TERMINFO", previous_->c_str(), 1);
  } else {
    unsetenv("TERMINFO");
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace vardek
