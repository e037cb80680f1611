#pragma once

#include <string>
#include <string_view>

#include "host/file_system.hpp"
#include "model/save_result.hpp"

namespace vardek {

// Saves `contents` to `name` (in the current folder, or a path) on `files` by what is
// there (docs/parameter-model.md):
// - a regular file, or nothing yet: replaced so that, whatever fails, the file is either
//   entirely the new text or still exactly the old one: the text goes to a fresh file
//   beside it, is flushed to the disk, and only then renamed over it; then the folder is
//   flushed. The new file takes the old one's permission bits (and, saved by root, its
//   owner and group), or the usual ones for a new file;
// - a symbolic link, or a chain of them: the same for the file at its end, in that file's
//   own folder; the links stay (a link naming a missing file creates it). A link the
//   kernel would not follow with fs.protected_symlinks=1 (someone else's in /tmp) is
//   refused, whatever the machine's setting (refused_link, EACCES);
// - a device, a FIFO, a socket, or a descriptor's link in /proc (/dev/stdout): written in
//   place, never renamed over, removed or replaced; a FIFO without a reader fails at once;
// - a folder: refused (EISDIR).
// A file the user may not write, or that has no write bit for anyone (also for root),
// is refused and left as it is (EACCES). The signals that end the program are held off
// for the whole save; one that came is returned in `signal`.
SaveResult ReplaceFile(FileSystem& files, const std::string& name, std::string_view contents);

}  // namespace vardek
