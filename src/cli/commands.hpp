#pragma once

#include "cli/cli_options.hpp"
#include "cli/device_environment.hpp"

namespace vardek {

// Each command of the command-line mode; the exit status is the result. Failures that
// end a command early are thrown as CliFailure. The device commands run on the host and
// the streams of `environment`.
int RunRead(const CliRequest& request, DeviceEnvironment& environment);
// FILE against the device.
int RunDiff(const CliRequest& request, DeviceEnvironment& environment);
int RunWrite(const CliRequest& request, DeviceEnvironment& environment);
int RunPorts(const CliRequest& request, DeviceEnvironment& environment);
// FILE against OTHER.
int RunFileDiff(const CliRequest& request);
// show, tones and check take FILE, or with port options the device (ReadsDevice).
int RunShow(const CliRequest& request);
int RunShow(const CliRequest& request, DeviceEnvironment& environment);
// FILE's values with the assignments (and --plan), saved on `files`.
int RunSet(const CliRequest& request, FileSystem& files);
// tones of FILE; its --svg saved on `files`.
int RunTones(const CliRequest& request, FileSystem& files);
int RunTones(const CliRequest& request, DeviceEnvironment& environment);
int RunPlans(const CliRequest& request);
int RunCheck(const CliRequest& request);
int RunCheck(const CliRequest& request, DeviceEnvironment& environment);
// The audio of FILE saved on `files`, or of a fresh read-out with --port.
int RunFilePreview(const CliRequest& request, FileSystem& files);
int RunDevicePreview(const CliRequest& request, DeviceEnvironment& environment);

}  // namespace vardek
