#pragma once

#include <string>

#include "host/file_system.hpp"

namespace vardek {

// What a save finds at the name it was given, and so how it writes there.
struct SaveTarget {
  enum class Kind {
    kNew,      // nothing there yet (also a link naming a missing file): created
    kRegular,  // a regular file: replaced atomically in its own folder
    kInPlace,  // a device, a FIFO, a socket, or what a descriptor's link in /proc
               // names: written in place, never replaced
    kFolder,   // a folder: refused
  } kind = Kind::kNew;
  // The file itself, at the end of any chain of symbolic links, for kNew and kRegular;
  // the name as given for kInPlace, which is opened through its links.
  std::string path;
  FileStatus status;  // what is there, for kRegular, kInPlace and kFolder
  int error = 0;      // the errno when the name cannot be looked at; kind is then unused
  // A link the save will not follow (with error EACCES): see MayFollowLink.
  std::string refused_link;
};

// Whether the kernel, with fs.protected_symlinks=1, would follow the link at `link`: in a
// sticky folder anyone may write (/tmp), only a link owned by the folder's owner or by
// the running user; anywhere else, any link.
bool MayFollowLink(FileSystem& files, const std::string& link, const FileStatus& status);

// Follows `name` through its symbolic links (relative ones from the folder of the link)
// to the file they end at, without opening anything. Every link on the way, in the name
// as given and in each link's text, is followed only where MayFollowLink allows.
SaveTarget FindSaveTarget(FileSystem& files, const std::string& name);

}  // namespace vardek
