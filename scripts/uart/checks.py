"""The checks of the program on the kernel's real serial drivers: the 16550 (with the
console under several terminal types, terminal_checks.py) in the guest of guest_vm.py,
then the FTDI USB adapter in a second guest (usb_checks.py).

Usage: checks.py BUILD_DIR GUEST_DIR USB_GUEST_DIR OUTPUT_DIR
BUILD_DIR holds vardek-sim (the host side); each guest holds vardek as /bin/vardek;
OUTPUT_DIR gets what the checks keep (the console sessions' bytes).
Prints one line per check and "N passed, N failed"; exits 1 when any check failed."""

import os
import re
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

import harness  # noqa: E402
from guest_checks import (  # noqa: E402
    FOUND,
    IO_ERROR,
    NO_ANSWER,
    PROGRAM,
    SEARCH,
    SOFT_KEYS_WITH_DEVICE,
    CheckBase,
    Report,
    Run,
    counter,
    fields,
    modem_lines,
    port_marks,
    update_done,
    write_commands,
)
from guest_vm import Guest  # noqa: E402
from terminal_checks import TerminalChecks  # noqa: E402
from usb_checks import UsbChecks  # noqa: E402
from harness import FORM_HEADER, SAMPLE_IMAGE, encode_number, format_param_file  # noqa: E402


class Checks(CheckBase):
    # -- COM1: discovery, read-out, line, modem lines, exclusive access, the console

    def device_on_com1(self):
        report, guest = self.report, self.guest
        device_image = list(SAMPLE_IMAGE)
        for index, value in {4: 170, 30: 9, 63: 0}.items():
            device_image[index] = value
        edited = list(SAMPLE_IMAGE)
        edited[0:2] = encode_number(1005)  # field 1: 1000 becomes 1005 on the form
        device = self.device(1, device_image)
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        guest.check("stty -F /dev/ttyS0 9600 cs7 parenb -parodd cstopb crtscts")
        before = guest.check("stty -F /dev/ttyS0 -a")
        free = guest.run("su -s /bin/sh tester -c 'stty -F /dev/ttyS0' >/dev/null 2>&1")[0]
        guest.check("rm -f /tmp/held.*; watch_hold 0 /dev/ttyS0 /tmp/held")

        run = Run(guest)
        term = run.term
        rows = run.wait_for("Richiesta dati Eeprom", timeout=30)
        report.check(
            "discovery, device on COM1 only",
            rows[2].startswith(SEARCH % 1)
            and rows[3].startswith(FOUND)
            and rows[4].startswith(SEARCH % 2)
            and not rows[5].startswith(FOUND),
            harness.dump(rows),
        )
        rows = run.wait_for("Eeprom VARDEK diversa da file VAR.DEK", timeout=30)
        report.check(
            "read-out: the device's 64 bytes arrive intact (checksum right, difference seen)",
            any(r.startswith(" Checksum dati corretta") for r in rows)
            and device.received() == b"XY",
            "device received %r\n%s" % (device.received(), harness.dump(rows)),
        )

        run.wait_row(4, FORM_HEADER, timeout=10)
        term.keys("C-Right")
        term.type("5")
        run.wait_row(6, "1005", column=29)
        term.keys("Escape")
        run.wait_row(25, SOFT_KEYS_WITH_DEVICE)
        term.keys("F2")

        rows = run.wait_for(update_done, timeout=60)
        term.keys("F1")
        run.wait_for("Copia parametri su file DEK.VAR")
        run.wait_for(lambda rows: rows[19].strip() == "", timeout=10)
        term.keys("F10")
        status, restored = run.finish()

        changes = [(i, edited[i]) for i in range(64) if edited[i] != device_image[i]]
        sent = device.received()[2:]
        report.check(
            "update: the device receives exactly the write commands of the changed bytes",
            sent == write_commands(changes)
            and harness.sim_log_writes(device.log()) == changes
            and rows[21].startswith("Scrittura confermata"),
            "expected %r, device received %r\n%s" % (write_commands(changes), sent, harness.dump(rows)),
        )

        held = guest.check("cat /tmp/held.stty")
        words = fields(held)
        wanted = {"speed=2400", "cs8", "-parenb", "-cstopb", "cread", "clocal", "hupcl",
                  "-crtscts", "-ixon", "-ixoff", "-ixany", "-icanon", "-isig", "-iexten",
                  "-echo", "-opost", "-icrnl", "-inlcr", "-igncr", "-istrip", "-ignbrk",
                  "-brkint", "-ignpar", "parmrk", "inpck"}  # fmt: skip
        report.check(
            "line while held: 2400 8N1, raw, CLOCAL, no flow control (was 9600 7E2 crtscts)",
            wanted <= words
            and re.search(r"min = 1;\s*time = 0;", held)
            and "cs7" in fields(before),
            "missing %s in:\n%s" % (sorted(wanted - words), held),
        )
        after = fields(guest.check("stty -F /dev/ttyS0 -a"))
        report.check(
            "line after close: the earlier settings given back",
            {"speed=9600", "cs7", "parenb", "cstopb", "crtscts", "hupcl"} <= after,
            " ".join(sorted(after)),
        )
        open_lines = modem_lines(guest.check("cat /tmp/held.modem"))
        still = modem_lines(guest.check("cat /tmp/held.after"))
        closed = modem_lines(guest.check("serial_line 0"))
        report.check(
            "modem lines: DTR on and RTS off while open, DTR off after close",
            "DTR" in open_lines and "RTS" not in open_lines and "DTR" in still
            and "DTR" not in closed and "RTS" not in closed,
            "open %s, still open %s, closed %s" % (open_lines, still, closed),
        )  # fmt: skip
        second = guest.check("cat /tmp/held.second")
        report.check(
            "exclusive access: an unprivileged second open of the held port is refused",
            free == 0 and "Device or resource busy" in second and "status 0" not in second,
            "open of the free port: %d; while held: %s" % (free, second),
        )
        saved = self.get_file("/w/DEK.VAR")
        report.check(
            "console: form, an edit, F2, F1, F10 through tmux; file and EEPROM as edited",
            status == 0
            and restored
            and saved == format_param_file(edited)
            and device.eeprom() == edited,
            "status %d, terminal restored %s, file %s, EEPROM %s"
            % (status, restored, saved, device.eeprom()),
        )

    # -- COM2 only, neither

    def device_on_com2(self):
        device = self.device(2, SAMPLE_IMAGE)
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        run = Run(self.guest)
        rows = run.wait_for("Richiesta dati Eeprom", timeout=30)
        self.report.check(
            "discovery, device on COM2 only",
            rows[2].startswith(SEARCH % 1)
            and rows[3].startswith(SEARCH % 2)
            and rows[4].startswith(FOUND),
            harness.dump(rows),
        )
        rows = run.wait_for("Eeprom VARDEK uguale a file VAR.DEK", timeout=30)
        run.wait_row(4, FORM_HEADER, timeout=10)
        run.term.keys("Escape")
        run.wait_row(25, SOFT_KEYS_WITH_DEVICE)
        run.term.keys("F10")
        status, _ = run.finish()
        self.report.check(
            "read-out on COM2 equals the file byte for byte",
            status == 0 and device.received() == b"XY",
            "status %d, device received %r" % (status, device.received()),
        )

    def no_device(self):
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        run = Run(self.guest)
        rows = run.wait_for(NO_ANSWER, timeout=30)
        run.wait_row(4, FORM_HEADER, timeout=10)
        run.term.keys("Escape")
        run.wait_row(22, "F10  Termina programma", column=10)
        run.term.keys("F10")
        status, _ = run.finish()
        self.report.check(
            "discovery, no device on either port",
            rows[2].startswith(SEARCH % 1)
            and rows[3].startswith(SEARCH % 2)
            and rows[4].startswith(NO_ANSWER)
            and status == 0,
            harness.dump(rows),
        )

    # -- breaks

    def break_in_readout(self):
        self.device(1, SAMPLE_IMAGE, ["--break-on", "Y"])
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        breaks = counter(self.guest.check("serial_line 0"), "brk")
        run = Run(self.guest)
        status, restored = run.finish(timeout=60)
        shown = "\n".join(run.term.screen())
        now = counter(self.guest.check("serial_line 0"), "brk")
        self.report.check(
            "break in the start-up read-out: ends with %r, terminal restored" % IO_ERROR,
            status == 1 and restored and IO_ERROR in shown and now > breaks,
            "status %d, restored %s, breaks counted %d -> %d\n%s"
            % (status, restored, breaks, now, shown),
        )

    def break_in_update(self):
        device_image = list(SAMPLE_IMAGE)
        device_image[4], device_image[63] = 170, 0
        device = self.device(1, device_image, ["--break-on", "Z"])
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        run = Run(self.guest)
        run.start_update()
        missed = run.wait_for("Mancata conferma", timeout=30)
        rows, status, restored = run.end_after_update()
        self.report.check(
            "break in an update: \"Mancata conferma\" for that byte, the update goes on",
            rows[21].startswith("Scrittura confermata")
            and device.eeprom() == SAMPLE_IMAGE
            and status == 0
            and restored,
            "status %d, EEPROM %s\n%s\n%s"
            % (status, device.eeprom(), harness.dump(missed), harness.dump(rows)),
        )

    # -- the command-line mode

    def has_command_line(self):
        return self.guest.run("%s read --help >/dev/null 2>&1 </dev/null" % PROGRAM)[0] == 0

    def command_line(self):
        guest, report = self.guest, self.report
        plain = "cd /w && env -u TERM %s" % PROGRAM

        status, text = guest.run("%s ports </dev/null" % plain)
        ports = port_marks(text)
        report.check(
            "command line: ports lists /dev/ttyS0 as COM1 and /dev/ttyS1 as COM2",
            status == 0
            and "COM1" in ports.get("/dev/ttyS0", [])
            and "COM2" in ports.get("/dev/ttyS1", []),
            "status %d:\n%s" % (status, text),
        )

        device_image = list(SAMPLE_IMAGE)
        device_image[10] = 99
        device = self.device(1, device_image)
        status, text = guest.run("%s ports --probe </dev/null" % plain, timeout=60)
        marks = port_marks(text)
        report.check(
            "command line: ports --probe finds the device on COM1, no answer on COM2",
            status == 0
            and "vardek" in marks.get("/dev/ttyS0", [])
            and "no-answer" in marks.get("/dev/ttyS1", []),
            "status %d:\n%s" % (status, text),
        )
        guest.check("rm -f /w/read.var /w/stdout.var")
        status, text = guest.run("%s read -q -o /w/read.var </dev/null" % plain, timeout=60)
        piped, more = guest.run("%s read -q </dev/null >/w/stdout.var" % plain, timeout=60)
        expected = format_param_file(device_image)
        report.check(
            "command line: read -o FILE and read to stdout give the device's EEPROM from COM1",
            status == 0
            and piped == 0
            and self.get_file("/w/read.var") == expected
            and self.get_file("/w/stdout.var") == expected,
            "status %d, %d: %s%s" % (status, piped, text, more),
        )
        self.stop_devices()

        device = self.device(2, device_image)
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        status, text = guest.run("%s write -q </dev/null" % plain, timeout=90)
        report.check(
            "command line: write sends DEK.VAR's changed bytes to the device on COM2",
            status == 0
            and device.eeprom() == SAMPLE_IMAGE
            and harness.sim_log_writes(device.log()) == [(10, SAMPLE_IMAGE[10])],
            "status %d: %s; EEPROM %s" % (status, text, device.eeprom()),
        )


def boot(report, guest, name, accels=None):
    """Boots a guest and reports it; False when it did not come up."""
    try:
        guest.start(accels)
    except Exception as error:
        report.result(name, str(error))
        return False
    report.result("%s (%s)" % (name, guest.accel))
    return True


def main():
    build_dir, guest_dir, usb_guest_dir, output_dir = sys.argv[1:5]
    # An ending signal still takes down QEMU, tmux and the simulators (the finally blocks).
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda number, _: sys.exit(128 + number))
    harness.BUILD_DIR = build_dir
    os.makedirs(output_dir, exist_ok=True)
    report = Report()
    scratch = harness.Scratch()
    guest = Guest(scratch, guest_dir)
    usb_guest = Guest(scratch, usb_guest_dir, usb=True, name="usb")
    try:
        if boot(report, guest, "guest boots with COM1, COM2 and its console"):
            checks = Checks(report, scratch, guest)
            checks.scenario("device on COM1", checks.device_on_com1)
            checks.scenario("device on COM2", checks.device_on_com2)
            checks.scenario("no device", checks.no_device)
            checks.scenario("break in the read-out", checks.break_in_readout)
            checks.scenario("break in an update", checks.break_in_update)
            if checks.has_command_line():
                checks.scenario("command line", checks.command_line)
            else:
                report.skipped("command line: read, write, ports", "this vardek has no such commands")
            TerminalChecks(report, scratch, guest, output_dir).run()
        guest.stop()
        # The accelerator that worked for the first guest spares this one a KVM that
        # never runs guests.
        if boot(
            report,
            usb_guest,
            "usb ftdi_sio: the generic kernel's guest boots with QEMU's FTDI adapter",
            [guest.accel] if guest.accel else None,
        ):
            UsbChecks(report, scratch, usb_guest).run()
        return report
    finally:
        guest.stop()
        usb_guest.stop()
        scratch.remove()


if __name__ == "__main__":
    result = main()
    print("%d passed, %d failed" % (result.passed, result.failed))
    sys.exit(1 if result.failed else 0)
