#pragma once

#include <sys/stat.h>

#include <string>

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
  struct stat status {};  // what is there, for kRegular, kInPlace and kFolder
  int error = 0;          // the errno when the name cannot be looked at; kind is then unused
};

// Follows `name` through its symbolic links (relative ones from the folder of the link)
// to the file they end at, without opening anything.
SaveTarget FindSaveTarget(const std::string& name);

}  // namespace vardek
