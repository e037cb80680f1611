#pragma once

#include "host/host.hpp"
#include "link/link_reporter.hpp"

namespace vardek {

// The interactive program's side of the link: the search and the read-out scroll in the
// screen's region, the update reports on rows 20 to 22, and every wait is the fixed
// pause that lets a person read the screen (a key ends it early).
class ScreenReporter : public LinkReporter {
 public:
  explicit ScreenReporter(Host& host) : host_(host) {}

  void AwaitAnswer(int seconds, const std::function<bool()>& complete) override;

  void SearchBegins() override;
  void ProbeBegins(int port) override;
  void PortUnavailable(int port, const std::string& cause) override;
  void DeviceFound(int port) override;
  void SearchEnds(int device_port) override;

  void ReadoutRequested() override;
  void ReadoutAwaited() override;
  void ReadoutReceived() override;
  void ReadoutChecked(ReadoutResult result) override;
  void ReadoutEnds() override;
  bool LinesNeedNumbers() const override { return false; }

  void UpdateBegins() override;
  void ByteConsidered(int index) override;
  void ByteSending(int index, std::int16_t value) override;
  void AckAwaited() override;
  void ByteDone(int index, std::int16_t value, bool confirmed) override;
  void UpdateEnds() override;

  int SendsPerByte() const override { return 1; }
  bool UpdateGoesOn() override { return true; }

 private:
  void PrintRow(int row, std::string_view text);
  void BlankRow(int row);

  Host& host_;
  // The colours the update found, given back at its end.
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace vardek
