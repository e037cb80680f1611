#include "simdevice/sim_device.hpp"

namespace vardek {

namespace {

class IntoReceiveBuffer final : public DeviceOutput {
 public:
  explicit IntoReceiveBuffer(ReceiveBuffer& line) : line_(line) {}
  void Byte(std::uint8_t byte) override { line_.Push(byte); }
  void ReceiveError() override { line_.MarkReceiveError(); }

 private:
  ReceiveBuffer& line_;
};

}  // namespace

void SimDevice::Deliver(Instant now, ReceiveBuffer& line) {
  IntoReceiveBuffer output(line);
  DeviceModel::Deliver(now, output);
}

}  // namespace vardek
