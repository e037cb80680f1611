#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vardek {

// Where the lines of a record (the --log of a write, a --trace) go: one call per line,
// each handed to the system whole; 0, or the errno of the failed write.
using RecordSink = std::function<int(std::string_view line)>;

// A record opened: its sink, or the errno of the open that failed.
struct RecordOpen {
  RecordSink sink;
  int error = 0;
};

// Opens (creating) FILE for appending, without blocking (OpenForAppending), each line
// one write(2) with O_APPEND: it lands whole and stays even if the program is killed
// right after.
RecordOpen OpenRecordFile(const std::string& path);

// How a command opens its records (the tests give sinks in memory).
using RecordOpener = std::function<RecordOpen(const std::string& path)>;

}  // namespace vardek
