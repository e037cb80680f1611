#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardek {

// Where tools that lock a serial port the UUCP way put their LCK..NAME files; tests give
// folders of their own.
std::vector<std::string> DefaultUucpLockFolders();

// The lock file names the device at `path` may go by: LCK.. and the name of the path as
// given, of the device it resolves to, and that device's path below /dev with each "/"
// as "_" (LCK..ttyUSB0, LCK..pts_3).
std::vector<std::string> UucpLockNames(const std::string& path);

// The process id a lock file's text names: ten ASCII digits with blanks and a line feed
// (the usual form), or a 4-byte binary number (the oldest one). Nothing when the text
// is neither or names no process.
std::optional<pid_t> UucpLockOwner(std::string_view text);

// The live process whose lock file in one of `folders` claims the device at `path`, if
// any; a process counts as live when kill(pid, 0) succeeds or is refused (EPERM: another
// user's). Stale and unreadable lock files are ignored, and so is anything of a lock's
// name that is not a regular file of at most 128 bytes (a FIFO, a device, a socket, a
// folder, a symbolic link); none of them is opened in a way that can block. Never
// creates a lock file.
std::optional<pid_t> LiveUucpLock(const std::string& path, const std::vector<std::string>& folders);

// The port's cause for the search when a live UUCP lock claims it, else nothing.
std::optional<std::string> UucpLockCause(const std::string& path,
                                         const std::vector<std::string>& folders);

}  // namespace vardek
