"""The program on a USB serial adapter with the kernel's real driver: QEMU's emulated FTDI
adapter on an xHCI controller, in a guest of Debian's generic kernel with its usbcore,
xhci, usbserial and ftdi_sio modules (/dev/ttyUSB0), the simulator behind the adapter's
socket. One boot serves every check; the adapter is pulled out and plugged back through
QEMU's monitor."""

import re
import time

import harness
from guest_checks import (
    FOUND,
    PROGRAM,
    SEARCH,
    CheckBase,
    Run,
    fields,
    port_marks,
    write_commands,
)
from harness import SAMPLE_IMAGE, format_param_file

ADAPTER = "/dev/ttyUSB0"
# Every check's line says what ran where.
TAG = "usb ftdi_sio: "
# The interactive program with COM1 on the adapter and COM2 on a port that does not exist.
INTERACTIVE = "env VARDEK_COM1=%s VARDEK_COM2=/dev/ttyUSB9 %s" % (ADAPTER, PROGRAM)
COMMAND = "cd /w && env -u TERM %s" % PROGRAM
# The longest the command line may take to end once the adapter is gone.
UNPLUG_SECONDS = 2.0


def changed(device_image, indices):
    """`device_image` with the bytes at `indices` other than SAMPLE_IMAGE's. With 63 among
    them the update's last row stays on the screen (update_done)."""
    image = list(device_image)
    for index in indices:
        image[index] = (SAMPLE_IMAGE[index] + 1) % 256
    return image


def plan(device_image):
    """The write commands of SAMPLE_IMAGE over `device_image`, as (index, value)."""
    return [(i, SAMPLE_IMAGE[i]) for i in range(64) if SAMPLE_IMAGE[i] != device_image[i]]


class UsbChecks(CheckBase):
    def wait_adapter(self):
        """Waits until the adapter's node is there (the driver has bound it)."""
        self.guest.check("wait_node %s" % ADAPTER)

    def wait_first_write(self, device, timeout=30):
        harness.wait_until(lambda: b"Z" in device.received(), timeout, "a write command")

    # -- listing, discovery, read-out and update in both modes, the line while held

    def adapter(self):
        report, guest = self.report, self.guest
        self.wait_adapter()
        driver = guest.check("readlink /sys/class/tty/ttyUSB0/device/driver").strip()
        status, text = guest.run("%s ports --com1 %s </dev/null" % (COMMAND, ADAPTER))
        marks = port_marks(text)
        report.check(
            TAG + "ports lists %s (driver %s) as COM1" % (ADAPTER, driver.rsplit("/", 1)[-1]),
            status == 0 and driver.endswith("/ftdi_sio") and "COM1" in marks.get(ADAPTER, []),
            "status %d, driver %r:\n%s" % (status, driver, text),
        )

        device_image = changed(SAMPLE_IMAGE, (4, 30, 63))
        device = self.device("usb", device_image)
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        free = guest.run("su -s /bin/sh tester -c 'stty -F %s' >/dev/null 2>&1" % ADAPTER)[0]
        guest.check("rm -f /tmp/usbheld.*; watch_usb_hold %s /tmp/usbheld" % ADAPTER)
        run = Run(guest, INTERACTIVE)
        rows = run.wait_for("Richiesta dati Eeprom", timeout=30)
        report.check(
            TAG + "interactive discovery finds the device on COM1 (%s)" % ADAPTER,
            rows[2].startswith(SEARCH % 1) and rows[3].startswith(FOUND),
            harness.dump(rows),
        )
        rows = run.wait_for("Eeprom VARDEK diversa da file VAR.DEK", timeout=30)
        readout = any(r.startswith(" Checksum dati corretta") for r in rows)
        run.start_update(timeout=10)
        rows, status, restored = run.end_after_update()
        report.check(
            TAG + "interactive read-out and update byte for byte (X, Y, the changed bytes' "
            "write commands), console restored",
            readout
            and device.received() == b"XY" + write_commands(plan(device_image))
            and device.eeprom() == SAMPLE_IMAGE
            and rows[21].startswith("Scrittura confermata")
            and status == 0
            and restored,
            "status %d, restored %s, device received %r\n%s"
            % (status, restored, device.received(), harness.dump(rows)),
        )

        lines = set(guest.check("cat /tmp/usbheld.modem").split())
        report.check(
            TAG + "modem lines while held (TIOCMGET): DTR on, RTS off; CTS, DSR, CD as QEMU's "
            "adapter reports them (on)",
            {"DTR", "CTS", "DSR", "CD"} <= lines and "RTS" not in lines,
            " ".join(sorted(lines)) or "none read",
        )
        second = guest.check("cat /tmp/usbheld.second")
        report.check(
            TAG + "exclusive access: an unprivileged second open of the held adapter is refused",
            free == 0 and "Device or resource busy" in second and "status 0" not in second,
            "open of the free adapter: %d; while held: %s" % (free, second),
        )
        held = fields(guest.check("cat /tmp/usbheld.stty"))
        wanted = {"speed=2400", "cs8", "-parenb", "-cstopb", "clocal", "-crtscts", "-ixon"}
        report.check(
            TAG + "line while held: 2400 8N1, CLOCAL, no flow control",
            wanted <= held,
            "missing %s" % sorted(wanted - held),
        )

    def command_line(self):
        report, guest = self.report, self.guest
        self.wait_adapter()
        device_image = changed(SAMPLE_IMAGE, (10,))
        device = self.device("usb", device_image)
        guest.check("rm -f /w/read.var /w/stdout.var")
        status, text = guest.run(
            "%s read -q --port %s -o /w/read.var </dev/null" % (COMMAND, ADAPTER), timeout=60
        )
        piped, more = guest.run(
            "%s read -q --port %s </dev/null >/w/stdout.var" % (COMMAND, ADAPTER), timeout=60
        )
        expected = format_param_file(device_image)
        report.check(
            TAG + "command line: read -o FILE and read to stdout give the EEPROM byte for byte",
            status == 0
            and piped == 0
            and self.get_file("/w/read.var") == expected
            and self.get_file("/w/stdout.var") == expected,
            "status %d, %d: %s%s" % (status, piped, text, more),
        )
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        status, text = guest.run("%s write -q --port %s </dev/null" % (COMMAND, ADAPTER), timeout=60)
        report.check(
            TAG + "command line: write sends exactly the changed byte, the verify matches",
            status == 0
            and device.eeprom() == SAMPLE_IMAGE
            and harness.sim_log_writes(device.log()) == plan(device_image),
            "status %d: %s; EEPROM %s" % (status, text, device.eeprom()),
        )

    # -- the adapter pulled out and plugged back

    def unplugged_in_command_line(self):
        report, guest = self.report, self.guest
        self.wait_adapter()
        device_image = changed(SAMPLE_IMAGE, (4, 30, 63))
        # Acknowledgements come late, so that the adapter goes while the first byte waits.
        device = self.device("usb", device_image, ["--ack-delay", "1500"])
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        guest.check("rm -f /w/usb.log")
        handle = guest.send(
            "%s write -q --port %s --log /w/usb.log </dev/null" % (COMMAND, ADAPTER)
        )
        self.wait_first_write(device)
        guest.unplug()
        pulled = time.monotonic()
        status, text = guest.wait_done(handle, timeout=30)
        seconds = time.monotonic() - pulled
        log = guest.check("cat /w/usb.log")
        entries = [line.split()[1:] for line in log.splitlines() if line.strip()]
        first = plan(device_image)[0]
        report.check(
            TAG + "pulled out mid-update: write exits 4 within %g s, the rest listed as not sent, "
            "the log true" % UNPLUG_SECONDS,
            status == 4
            and seconds <= UNPLUG_SECONDS
            and re.search(r"non inviati gli indici: 30[ ,]+63\b", text)
            and re.search(r"non confermata agli indici: 4\b", text)
            and entries
            == [
                [ADAPTER, "4", str(device_image[4]), str(first[1]), "noack"],
                [ADAPTER, "verify", "mismatch"],
            ],
            "status %d after %.2f s:\n%s\nlog:\n%s" % (status, seconds, text, log),
        )
        report.detail("write ended %.2f s after device_del" % seconds)
        self.stop_devices()

        device = self.device("usb", device.eeprom())
        gone = guest.run("[ ! -e %s ]" % ADAPTER)[0] == 0
        handle = guest.send(
            "%s write -q --wait 10 --port %s --log /w/usb.log </dev/null" % (COMMAND, ADAPTER)
        )
        time.sleep(1)
        guest.plug()
        status, text = guest.wait_done(handle, timeout=60)
        log = guest.check("cat /w/usb.log")
        report.check(
            TAG + "plugged back: write --wait 10 finds %s and completes, verify included" % ADAPTER,
            gone
            and status == 0
            and device.eeprom() == SAMPLE_IMAGE
            and log.rstrip().endswith("verify match"),
            "node gone before: %s; status %d: %s\nlog:\n%s" % (gone, status, text, log),
        )

    def unplugged_in_form(self):
        report, guest = self.report, self.guest
        self.wait_adapter()
        device_image = changed(SAMPLE_IMAGE, (4, 63))
        device = self.device("usb", device_image, ["--ack-delay", "1500"])
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        run = Run(guest, INTERACTIVE)
        run.start_update()
        self.wait_first_write(device)
        guest.unplug()
        missed = run.wait_for("Mancata conferma", timeout=15)
        rows, status, restored = run.end_after_update()
        report.check(
            TAG + "pulled out mid-update in the form: \"Mancata conferma\", the update ends, "
            "the program ends with the console restored",
            status == 0 and restored,
            "status %d, restored %s\n%s\n%s"
            % (status, restored, harness.dump(missed), harness.dump(rows)),
        )
        guest.plug()

    def run(self):
        self.scenario(TAG + "adapter", self.adapter)
        self.scenario(TAG + "command line", self.command_line)
        self.scenario(TAG + "pulled out and plugged back", self.unplugged_in_command_line)
        self.scenario(TAG + "pulled out in the form", self.unplugged_in_form)
