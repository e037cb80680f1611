#pragma once

#include <string_view>

namespace vardek {

// Replaces the file `name` in the current folder by `contents` so that, whatever fails,
// the file is either entirely the new text or still exactly the old one: the text goes to
// a fresh file beside it, is flushed to the disk, and only then renamed over the old
// name. The new file takes the old one's permissions, or the usual ones for a new file;
// an old file the user may not write is refused and left as it is.
// Returns 0, or the errno of the step that failed; then no temporary file is left.
int ReplaceFile(const char* name, std::string_view contents);

}  // namespace vardek
