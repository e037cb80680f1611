#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vardek {

// The Italian cause of a failed save for its errno ("disco pieno", "permesso negato", ...).
std::string_view SaveFailureCause(int error);

// What a save did: `error` is 0 when the file holds the text, else the errno of the
// failure, which left the old file as it was and no temporary file behind.
struct SaveResult {
  int error = 0;
  // The symbolic link the save would not follow (error EACCES): someone else's, in a
  // sticky folder anyone may write.
  std::string refused_link;
  // A signal that asked the program to end while the save was under way: the save
  // finished or cleaned up first, and the caller ends now.
  std::optional<int> signal;

  bool Saved() const { return error == 0; }
  std::string_view Cause() const;
};

}  // namespace vardek
