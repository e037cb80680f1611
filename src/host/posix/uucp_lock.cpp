#include "host/posix/uucp_lock.hpp"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>

#include "host/posix/small_file.hpp"

namespace vardek {
namespace {

constexpr std::string_view kLockPrefix = "LCK..";
constexpr std::string_view kDevFolder = "/dev/";
// A lock file is a few bytes; anything longer is not one. Whatever else bears a lock's
// name (/run/lock is writable by everyone) is no lock either and must not hold the
// program: ReadSmallRegularFile neither blocks nor reads anything but a regular file.
constexpr std::size_t kMaxLockFileBytes = 128;

void AddName(std::vector<std::string>& names, std::string name) {
  if (name.empty()) return;
  std::string file(kLockPrefix);
  file += name;
  if (std::find(names.begin(), names.end(), file) == names.end()) names.push_back(file);
}

bool ProcessLives(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::vector<std::string> UucpLockNames(const std::string& path) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  AddName(names, fs::path(path).filename().string());
  std::error_code error;
  const fs::path device = fs::canonical(path, error);
  if (error) return names;
  AddName(names, device.filename().string());
  std::string below_dev = device.string();
  if (below_dev.starts_with(kDevFolder)) {
    below_dev.erase(0, kDevFolder.size());
    std::replace(below_dev.begin(), below_dev.end(), '/', '_');
    AddName(names, below_dev);
  }
  return names;
}

std::optional<pid_t> UucpLockOwner(std::string_view text) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const auto first = std::find_if_not(text.begin(), text.end(), is_blank);
  const auto digits_end =
      std::find_if(first, text.end(), [](char c) { return c < '0' || c > '9'; });
  const bool ascii = first != digits_end && std::all_of(digits_end, text.end(), is_blank);
  long pid = 0;
  if (ascii) {
    const char* begin = text.data() + (first - text.begin());
    const char* end = text.data() + (digits_end - text.begin());
    if (std::from_chars(begin, end, pid).ec != std::errc()) return std::nullopt;
  } else if (text.size() == sizeof(std::int32_t) &&
             std::any_of(text.begin(), text.end(),
                         [&](char c) { return (c < ' ' || c > '~') && !is_blank(c); })) {
    // Binary only when it is no text: "abc\n" is a damaged ASCII file, not a number.
    std::int32_t binary = 0;
    std::memcpy(&binary, text.data(), sizeof binary);
    pid = binary;
  } else {
    return std::nullopt;
  }
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
  return static_cast<pid_t>(pid);
}

std::vector<std::string> DefaultUucpLockFolders() {
  return {"/var/lock", "/run/lock"};
}

std::optional<pid_t> LiveUucpLock(const std::string& path,
                                  const std::vector<std::string>& folders) {
  for (const std::string& name : UucpLockNames(path)) {
    for (const std::string& folder : folders) {
      const std::optional<std::string> text =
          ReadSmallRegularFile((std::filesystem::path(folder) / name).string(), kMaxLockFileBytes);
      if (!text) continue;
      const std::optional<pid_t> owner = UucpLockOwner(*text);
      if (owner && ProcessLives(*owner)) return owner;
    }
  }
  return std::nullopt;
}

std::optional<std::string> UucpLockCause(const std::string& path,
                                         const std::vector<std::string>& folders) {
  const std::optional<pid_t> owner = LiveUucpLock(path, folders);
  if (!owner) return std::nullopt;
  std::string cause = "in uso, file di blocco del processo ";
  cause += std::to_string(*owner);
  return cause;
}

}  // namespace vardek
