#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver.hpp"
#include "device_eeprom.hpp"
#include "host/sim/sim_host.hpp"
#include "host/text_screen.hpp"
#include "model/program_state.hpp"
#include "simdevice/sim_device.hpp"

namespace vardek::testing {

// A fresh folder that is the current directory for the test's lifetime, so a run that
// saves DEK.VAR never touches the source tree.
class ScopedWorkDir {
 public:
  ScopedWorkDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardek-app-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScopedWorkDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

using Bytes = std::array<std::int16_t, 64>;

// The 64 bytes of thirteen numbers (low byte first) and two DTMF strings, every unused
// DTMF byte holding the end mark: an image that decodes and encodes back unchanged.
inline Bytes BuildImage(const std::array<int, 13>& numbers, std::string_view dtmf1,
                        std::string_view dtmf2) {
  constexpr std::string_view kDigits = "0123456789*#ABCD";
  Bytes image{};
  image.fill(255);
  std::size_t i = 0;
  for (const int number : numbers) {
    image[i++] = static_cast<std::int16_t>(number & 0xFF);
    image[i++] = static_cast<std::int16_t>((number >> 8) & 0xFF);
  }
  for (std::size_t j = 0; j < dtmf1.size(); ++j) {
    image[26 + j] = static_cast<std::int16_t>(kDigits.find(dtmf1[j]));
  }
  for (std::size_t j = 0; j < dtmf2.size(); ++j) {
    image[46 + j] = static_cast<std::int16_t>(kDigits.find(dtmf2[j]));
  }
  return image;
}

inline Bytes SampleImage() {
  return BuildImage({1000, 500, 425, 200, 4000, 1000, 425, 500, 500, 425, 200, 200, 425}, "5551234",
                    "*#0ABCD");
}

inline void WriteParameterFile(const Bytes& image) {
  std::ofstream file("DEK.VAR", std::ios::binary | std::ios::trunc);
  for (const std::int16_t value : image) file << value << "\r\n";
}

// The values of DEK.VAR as the program writes it, one a line with CR LF.
inline std::vector<int> ReadParameterFile() {
  std::ifstream file("DEK.VAR", std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  std::vector<int> values;
  std::string line;
  while (std::getline(content, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    values.push_back(std::stoi(line));
  }
  return values;
}

inline std::vector<int> ValuesOf(const Bytes& image) {
  return {image.begin(), image.end()};
}

// The simulated host, keeping the screen as it stood at the start of every wait: the
// moments the user could have looked at it.
class RecordingHost : public SimHost {
 public:
  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override {
    snapshots_.push_back(Screen());
    SimHost::WaitUntil(deadline, ready);
  }
  const std::vector<TextScreen>& Snapshots() const { return snapshots_; }

  // Waits entered while `row` held `text`.
  int WaitsShowing(int row, std::string_view text) const {
    int count = 0;
    for (const TextScreen& screen : snapshots_) {
      if (screen.RowText(row).find(text) != std::string::npos) ++count;
    }
    return count;
  }

 private:
  std::vector<TextScreen> snapshots_;
};

inline constexpr std::string_view kSaveMessage = "Copia parametri su file DEK.VAR";
inline constexpr std::string_view kUpdateMessage = "Aggiornamento Eeprom VARDEK";

// One whole program run: its host, its state, and the device on COM1 if there is one.
// COM2, and COM1 without a device, are silent lines.
struct ProgramRun {
  RecordingHost host;
  ProgramState state;
  std::unique_ptr<SimDevice> device;

  ProgramRun() = default;
  explicit ProgramRun(const Bytes& eeprom, SimDeviceOptions options = {})
      : device(std::make_unique<SimDevice>(options, EepromOf(eeprom))) {
    host.SimSerial().Attach(1, device.get());
  }

  // The exit status, or nothing when the program was left waiting for the user.
  std::optional<int> Run() {
    try {
      return RunProgram(state, host);
    } catch (const SimHost::Stalled&) {
      return std::nullopt;
    }
  }

  // Each save waits once, in its pause, with its message on row 20.
  int SaveCount() const { return host.WaitsShowing(20, kSaveMessage); }
};

// The text of columns `first` to `last` of a row.
inline std::string Span(const TextScreen& screen, int row, int first, int last) {
  return screen.RowText(row).substr(static_cast<std::size_t>(first - 1),
                                    static_cast<std::size_t>(last - first + 1));
}

inline ::testing::AssertionResult ColoursAre(const TextScreen& screen, int row, int first, int last,
                                             int fg, int bg) {
  for (int column = first; column <= last; ++column) {
    const Cell& cell = screen.At(row, column);
    if (cell.fg != fg || cell.bg != bg) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << column << " is " << int{cell.fg} << " on "
             << int{cell.bg} << ", not " << fg << " on " << bg;
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult BackgroundIs(const TextScreen& screen, int row, int first,
                                               int last, int bg) {
  for (int column = first; column <= last; ++column) {
    if (screen.At(row, column).bg != bg) {
      return ::testing::AssertionFailure() << "row " << row << " column " << column
                                           << " has background " << int{screen.At(row, column).bg};
    }
  }
  return ::testing::AssertionSuccess();
}

inline std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}

}  // namespace vardek::testing
