#pragma once

namespace vardek {

// The exit statuses of vardek, in both of its modes.
namespace exit_status {
inline constexpr int kSuccess = 0;
// The interactive program: a fatal error. The command line: nothing written because of
// a file, port, lock, device or output failure.
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;         // a usage error or a refused value
inline constexpr int kDifferent = 3;     // differences found (diff, write --dry-run)
inline constexpr int kIncomplete = 4;    // a byte unconfirmed or the verify found a difference
inline constexpr int kSignalBase = 128;  // plus the signal's number
}  // namespace exit_status

}  // namespace vardek
