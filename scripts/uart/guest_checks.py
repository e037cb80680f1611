"""What the UART checks share: the report, a run of the interactive program on the guest's
console, and the checks' own simulators and files in the guest."""

import re
import traceback

import harness
from harness import FORM_HEADER, format_param_file

PROGRAM = "vardek"
SOFT_KEYS_WITH_DEVICE = (
    "1 Save  2 Send  3       4       5       6       7       8       9       10 Fine "
)
SEARCH = "Ricerca VARDEK su COM%d: "
FOUND = "         VARDEK trovato"
NO_ANSWER = "          Nessuna risposta ricevuta"
IO_ERROR = "Errore di I/O su periferica"


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def result(self, name, problem=None):
        if problem is None:
            self.passed += 1
            print("ok   %s" % name, flush=True)
        else:
            self.failed += 1
            print("FAIL %s: %s" % (name, problem.strip().replace("\n", "\n     ")), flush=True)

    def detail(self, text):
        """A line of information under the check before it."""
        print("     " + text.replace("\n", "\n     "), flush=True)

    def skipped(self, name, reason):
        print("skip %s: %s" % (name, reason), flush=True)

    def check(self, name, condition, detail=""):
        self.result(name, None if condition else (detail or "not as expected"))


def update_done(rows):
    """The update has reached index 63 and its pause is over."""
    return rows[19].strip() == "" and rows[20].startswith("Aggiorna ind. 63 ")


def write_commands(changes):
    return b"".join(b"Z%02X %02X\r" % (index, value & 0xFF) for index, value in changes)


def fields(text):
    """The words of `stty -a` output (busybox), "speed 2400 baud" as "speed=2400"."""
    words = set(text.replace(";", " ").split())
    if "speed" in text:
        words.add("speed=" + text.split("speed", 1)[1].split()[0])
    return words


def modem_lines(line):
    """The modem lines of a /proc/tty/driver/serial line."""
    return set(line.split()[-1].split("|")) if line.strip() else set()


def port_marks(text):
    """The MARKS of each PATH in `vardek ports` output ("PATH<TAB>TARGET<TAB>MARKS"). A
    probe of the console the agent runs on (the guest's ttyS2) puts its "X" into the
    same output, so lines are found wherever they start."""
    return {
        path: marks.split(",")
        for path, _, marks in re.findall(r"(/dev/\S+)\t(\S+)\t(\S+)", text)
    }


def counter(line, name):
    for word in line.split():
        if word.startswith(name + ":"):
            return int(word.split(":")[1])
    return 0


class Run:
    """One run of the interactive program on the guest's console."""

    def __init__(self, guest, program=PROGRAM, clear=True):
        self.guest = guest
        self.term = guest.terminal
        self.handle = guest.send(("clear; " if clear else "") + "run_vardek " + program)

    def ended(self):
        number, start = self.handle
        return "@@done %d " % number in self.guest.output(start)

    def wait_for(self, what, timeout=10):
        """As the terminal's wait_for, but fails at once when the program ends first."""
        test = what if callable(what) else (lambda rows: any(what in r for r in rows))
        label = getattr(test, "__doc__", None) or repr(what)

        def shown_while_running(rows):
            if test(rows):
                return True
            if self.ended():
                raise AssertionError("the program ended before the screen showed " + label)
            return False

        shown_while_running.__doc__ = label
        return self.term.wait_for(shown_while_running, timeout)

    # The terminal's own, waiting through wait_for above.
    wait_row = harness.Terminal.wait_row

    def start_update(self, timeout=60):
        """From the form (once it is shown) to the update: Esc, then F2 on the closing
        screen, through tmux."""
        self.wait_row(4, FORM_HEADER, timeout=timeout)
        self.term.keys("Escape")
        self.wait_row(25, SOFT_KEYS_WITH_DEVICE)
        self.term.keys("F2")

    def end_after_update(self):
        """Waits for the update's end, then F10: (the screen at the update's end, exit
        status, console restored)."""
        rows = self.wait_for(update_done, timeout=60)
        self.term.keys("F10")
        return (rows,) + self.finish()

    def finish(self, timeout=30):
        """(exit status, console restored) once the program has ended."""
        _, text = self.guest.wait_done(self.handle, timeout)
        if "@@vardek " not in text:
            raise AssertionError("the program's run did not report its end:\n" + text[-2000:])
        words = text.rsplit("@@vardek ", 1)[1].split()
        return int(words[0]), words[1] == "yes"


class CheckBase:
    def __init__(self, report, scratch, guest):
        self.report = report
        self.scratch = scratch
        self.guest = guest
        self.devices = []

    def device(self, port, eeprom, args=(), name=None):
        """A simulator behind COM1 or COM2 (1, 2) or the USB adapter ("usb")."""
        socket_path = self.guest.usb_socket if port == "usb" else self.guest.com[port]
        name = name or ("usb" if port == "usb" else "com%d" % port)
        device = harness.ConnectedSimulator(self.scratch, socket_path, eeprom, args, name)
        self.devices.append(device)
        return device.start()

    def stop_devices(self):
        for device in self.devices:
            device.stop()
        self.devices = []

    def put_file(self, path, values):
        """Writes `values` in the guest as DEK.VAR does: one a line, CR LF."""
        text = format_param_file(values).decode().replace("\r\n", "\\r\\n")
        self.guest.check("printf '%s' > %s" % (text, path))

    def get_file(self, path):
        """The bytes of a guest's file, exactly (the console would turn LF into CR LF)."""
        status, text = self.guest.run("od -An -v -tx1 %s" % path)
        return bytes.fromhex(text) if status == 0 else None

    def scenario(self, name, function):
        """Runs a scenario; an unexpected failure fails its remaining checks as one."""
        try:
            function()
        except Exception as error:
            detail = str(error) or traceback.format_exc()
            self.report.result(name, detail)
            # The program may still hold the console: the next scenario gets a fresh guest.
            self.stop_devices()
            self.guest.stop()
            self.guest.start()
        finally:
            self.stop_devices()

