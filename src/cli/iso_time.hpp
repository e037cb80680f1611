#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace vardek {

// The time of day the log and the trace are stamped with (the system clock; the tests'
// own clock).
using WallClock = std::function<std::chrono::system_clock::time_point()>;

// `time` as ISO 8601 in UTC with milliseconds: 2026-12-24T07:35:44.123Z.
std::string IsoTime(std::chrono::system_clock::time_point time);

}  // namespace vardek
