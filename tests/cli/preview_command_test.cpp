// vardek preview: how its options read, and --port in virtual time giving the same file
// as the image saved and previewed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_failure.hpp"
#include "cli/cli_usage.hpp"
#include "cli/commands.hpp"
#include "command_run.hpp"
#include "host/sim/memory_file_system.hpp"
#include "sample_image.hpp"
#include "tones/audio_encoding.hpp"

namespace vardek {
namespace {

using testing::CommandResult;
using testing::DeviceCommandTest;

// The views borrow the strings of `arguments`, and a braced list passed by a test dies at the end
// of that statement. The tests read the result later, so nothing they read from it may be a view
// into those strings.
CliParse Parse(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return ParseCliRequest(ParseProgramArguments(views));
}

// Where the second half checks a default, the first half gives another value: rate 16000 against
// 8000, ON time 40 against 100, busy against all parts. An option that is parsed but never stored
// then shows up as the default.
TEST(PreviewOptionsTest, EachOptionReachesTheSettings) {
  // The extension in capitals must be accepted and the name kept as typed. 2.5 seconds must come
  // out as 2500, since the settings hold whole milliseconds.
  const CliParse parse = Parse({"preview", "x.var", "-o", "out.FLAC", "--tone", "busy", "--seconds",
                                "2.5", "--rate", "16000", "--digit-ms", "40,60"});
  // ASSERT and not EXPECT: the next line dereferences the optional, which is undefined when the
  // parse was refused.
  ASSERT_TRUE(parse.request) << parse.error;
  const PreviewSettings& settings = parse.request->preview;
  EXPECT_EQ(parse.request->file, "x.var");
  EXPECT_EQ(settings.output, "out.FLAC");
  EXPECT_EQ(settings.request.part, PreviewPart::kBusy);
  EXPECT_EQ(settings.request.tone_ms, 2500);
  EXPECT_EQ(settings.rate_hz, 16000);
  EXPECT_EQ(settings.request.digits.on_ms, 40);
  EXPECT_EQ(settings.request.digits.off_ms, 60);

  // -o is the one option preview can't do without. The tone length stays nullopt, not a number, so
  // that "not given" can be told from a length the user chose.
  const CliParse defaults = Parse({"preview", "-o", "-"});
  ASSERT_TRUE(defaults.request) << defaults.error;
  EXPECT_EQ(defaults.request->file, "DEK.VAR");
  EXPECT_EQ(defaults.request->preview.request.part, PreviewPart::kAll);
  EXPECT_EQ(defaults.request->preview.request.tone_ms, std::nullopt);
  EXPECT_EQ(defaults.request->preview.rate_hz, 8000);
  EXPECT_EQ(defaults.request->preview.request.digits.on_ms, 100);
}

// Numbers are tried just past their limits: 300.001 s is one millisecond over 300, 48001 Hz one
// over the top rate, 10001 ms one over the longest digit time. 0.0004 s is above 0 but under half
// a millisecond, so rounding it would give a tone of 0 ms.
TEST(PreviewOptionsTest, BadValuesAreUsageErrors) {
  // The messages are compared whole, so a change of wording in the parser must be made here too.
  // --wait next to a FILE is refused even without --port: it counts as a port option by itself.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"preview"}, "manca -o AUDIO (\"-\": standard output)"},
      {{"preview", "-o", "a.mp3"},
       "formato audio sconosciuto per a.mp3 (estensioni: " + AudioExtensions() + ")"},
      {{"preview", "-o", "a", "--tone", "dtmf3"},
       "tono sconosciuto dopo --tone: dtmf3 (dial, ring, busy, congestion, dtmf1, dtmf2)"},
      {{"preview", "-o", "a", "--seconds", "300.001"},
       "secondi non validi (oltre 0, al massimo 300) dopo --seconds: 300.001"},
      {{"preview", "-o", "a", "--seconds", "0.0004"},
       "secondi non validi (oltre 0, al massimo 300) dopo --seconds: 0.0004"},
      {{"preview", "-o", "a", "--tone", "dtmf2", "--seconds", "1"},
       "--seconds non vale per una stringa DTMF: la sua durata e' quella delle cifre"},
      {{"preview", "-o", "a", "--rate", "48001"},
       "frequenza di campionamento non valida (4000-48000 Hz) dopo --rate: 48001"},
      {{"preview", "-o", "a", "--digit-ms", "40,"},
       "tempi non validi (ON,OFF in ms, 1-10000) dopo --digit-ms: 40,"},
      {{"preview", "-o", "a", "--digit-ms", "10001,40"},
       "tempi non validi (ON,OFF in ms, 1-10000) dopo --digit-ms: 10001,40"},
      {{"preview", "f.var", "--port", "/dev/ttyS0", "-o", "a"},
       "FILE e le opzioni della porta non vanno insieme"},
      {{"preview", "f.var", "--wait", "1", "-o", "a"},
       "FILE e le opzioni della porta non vanno insieme"},
      {{"preview", "f.var", "g.var", "-o", "a"}, "argomento non previsto: g.var"},
      {{"preview", "-o", "a", "-q"}, "l'opzione -q non vale per il comando preview"},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(arguments.back());
    const CliParse parse = Parse(arguments);
    // A refusal must leave no request behind, besides giving its message, because callers test the
    // request to learn whether the parse succeeded.
    EXPECT_FALSE(parse.request);
    EXPECT_EQ(parse.error, error);
  }
}

TEST(PreviewOptionsTest, HelpNamesEveryFormat) {
  // The description's lines may break between two extensions.
  std::string help = CommandUsage(CliCommand::kPreview);
  // One newline becomes one space, so a list wrapped at a space reads as AudioExtensions() gives
  // it. Continuation lines with an indent would leave extra spaces and make the search fail.
  std::replace(help.begin(), help.end(), '\n', ' ');
  EXPECT_NE(help.find(AudioExtensions()), std::string::npos) << help;
}

// One refusal: `make` prepares the file system so that the save fails, and `message` is only the
// cause. The test itself adds the " - /out/dek.wav non salvato" that follows it.
struct WriteFailureCase {
  const char* name;
  std::function<void(MemoryFileSystem&)> make;
  const char* message;
};

class PreviewWriteFailureTest : public DeviceCommandTest {};

// Each way the file system can refuse the audio: exit 1 with the cause, the old OUT left
// as it was and no temporary beside it. A user who is not root, so that the folder's
// permission bits count.
TEST_F(PreviewWriteFailureTest, ExitsOneAndLeavesOutAsItWas) {
  using Step = MemoryFileSystem::Step;
  // A full disk is met at two steps, the write and the flush, and must read the same to the user.
  // The read-only folder is refused through its mode bits, the others through an errno injected at
  // a step.
  const std::vector<WriteFailureCase> cases = {
      {"read-only folder", [](MemoryFileSystem& files) { files.AddFolder("/out", 0555); },
       "permesso negato"},
      {"read-only file system", [](MemoryFileSystem& files) { files.FailAt(Step::kCreate, EROFS); },
       "cartella di sola lettura"},
      {"disk full while writing",
       [](MemoryFileSystem& files) { files.FailAt(Step::kWrite, ENOSPC); }, "disco pieno"},
      {"disk full at the flush",
       [](MemoryFileSystem& files) { files.FailAt(Step::kFlush, ENOSPC); }, "disco pieno"},
      {"file-size limit", [](MemoryFileSystem& files) { files.FailAt(Step::kWrite, EFBIG); },
       "file troppo grande"},
  };
  // The image goes to the test's own folder, under the name preview takes when no FILE is given.
  // The memory file system below never holds it: only the audio's save goes there.
  WriteImageFile("DEK.VAR", testing::SampleImage());
  const CliParse parse = Parse({"preview", "-o", "/out/dek.wav"});
  ASSERT_TRUE(parse.request) << parse.error;
  for (const WriteFailureCase& failure : cases) {
    SCOPED_TRACE(failure.name);
    // A new file system for each case, so that a failure injected by one can't reach the next.
    MemoryFileSystem files;
    files.SetRunningUser(1000, 1000);
    files.AddFolder("/out", 0777);
    // Runs once /out exists, so that the first case can add the folder again with 0555 in place of
    // 0777. The old file comes after it and must be there in spite of the failure just set up.
    failure.make(files);
    files.AddFile("/out/dek.wav", "old", 0666, 1000, 1000);
    try {
      RunFilePreview(*parse.request, files);
      // Reached only when nothing was thrown. A refused save must come as a CliFailure, so even a
      // nonzero return value fails the test.
      ADD_FAILURE() << "saved";
    } catch (const CliFailure& refused) {
      EXPECT_EQ(refused.Status(), 1);
      EXPECT_EQ(std::string(refused.what()),
                std::string(failure.message) + " - /out/dek.wav non salvato");
    }
    EXPECT_EQ(files.Contents("/out/dek.wav"), "old");
    // The whole list of names is compared, so a temporary file left under whatever name is caught.
    EXPECT_EQ(files.Names("/out"), std::vector<std::string>{"dek.wav"});
  }
}

class DevicePreviewTest : public DeviceCommandTest {};

// The device's image previewed with --port is the same file as that image saved and
// previewed from the file; to standard output too.
TEST_F(DevicePreviewTest, PortGivesTheFileOfTheDevicesImage) {
  // The same values go into the device and, further down, into device.var, so the two previews can
  // differ only by the way the image was reached.
  const SimDevice::Eeprom eeprom = testing::SteppedEeprom(7);
  AttachDevice(kPort, SimDeviceOptions{}, eeprom);
  const CommandResult saved = Run({"preview", "--port", kPort, "--tone", "ring", "-o", "d.wav"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const CommandResult piped = Run({"preview", "--port", kPort, "--tone", "ring", "-o", "-"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "") << "as tones, no progress";

  WriteImageFile("device.var", testing::ImageOf(eeprom));
  const CliParse parse = Parse({"preview", "device.var", "--tone", "ring", "-o", "f.wav"});
  ASSERT_TRUE(parse.request) << parse.error;
  ASSERT_EQ(RunFilePreview(*parse.request, host.Files()), 0);
  const std::string file = ReadFile("f.wav");
  // The header of a plain PCM WAV takes 44 bytes, so a longer file has samples too. Without this
  // check, two files with no sound in them would pass as equal.
  EXPECT_GT(file.size(), 44U);
  EXPECT_EQ(ReadFile("d.wav"), file);
  EXPECT_EQ(piped.out, file);
}

// Nothing is attached to the port. The output must not exist at all, not even empty, so it can't
// be created before the image has been read.
TEST_F(DevicePreviewTest, NoDeviceWritesNothing) {
  const CommandResult result = Run({"preview", "--port", kPort, "-o", "d.wav"});
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(std::filesystem::exists("d.wav"));
}

}  // namespace
}  // namespace vardek
