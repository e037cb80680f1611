"""Drives the real vardek binary in a detached 80x25 tmux session, with vardek-sim on a
pseudo-terminal as the device.

Every wait here is bounded, with room for a loaded machine. Each test gets a scratch
folder, a private tmux server for each terminal it starts (its socket lives in a folder of
its own in the scratch folder, so that neither a user's own tmux nor a server still on its
way out is ever reached) and, when it needs one, a simulator; all of them are taken down
at the end, whatever happens.

Run a test script as: python3 test_x.py PATH/TO/vardek BUILD_DIR
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ROWS = 25
COLUMNS = 80
POLL_SECONDS = 0.05
TERM = "xterm-256color"
LOCALE = "C.UTF-8"

# Filled in by main() from the command line.
VARDEK = ""
BUILD_DIR = ""

TITLE = "SIMULATORE TONI CENTRALE TELEFONICA  V.0"
FORM_HEADER = "  ----- Funzione  ------    Toff1  Ton1    Freq     Toff2     Ton2."

# The ANSI colour index of each PC text colour (PC 1 is blue, ANSI 4 is blue, ...).
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]


def simulator_path():
    return os.path.join(BUILD_DIR, "vardek-sim")


# ---------------------------------------------------------------- parameter files


def format_param_file(values):
    """The bytes of DEK.VAR as the program writes it: one decimal value a line, CR LF."""
    return b"".join(b"%d\r\n" % v for v in values)


def parse_param_file(data):
    """The values of a DEK.VAR written in the program's own format (strict)."""
    text = data.decode("ascii")
    if not text.endswith("\r\n"):
        raise ValueError("file does not end with CR LF: %r" % text[-8:])
    return [int(line) for line in text[:-2].split("\r\n")]


def encode_number(value):
    return [value & 0xFF, (value >> 8) & 0xFF]


DIGITS = "0123456789*#ABCD"


def build_image(numbers, dtmf1, dtmf2):
    """The 64-byte image of thirteen numbers and two DTMF strings, as encoded by the
    program: every unused DTMF byte holds the end mark 255."""
    assert len(numbers) == 13 and len(dtmf1) <= 19 and len(dtmf2) <= 17
    image = []
    for number in numbers:
        image += encode_number(number)
    image += [DIGITS.index(c) for c in dtmf1] + [255] * (20 - len(dtmf1))
    image += [DIGITS.index(c) for c in dtmf2] + [255] * (18 - len(dtmf2))
    assert len(image) == 64
    return image


# A plausible set of parameters: the dial tone's first pause is 1000 ms.
SAMPLE_NUMBERS = [1000, 500, 425, 200, 4000, 1000, 425, 500, 500, 425, 200, 200, 425]
SAMPLE_DTMF1 = "5551234"
SAMPLE_DTMF2 = "*#0ABCD"
SAMPLE_IMAGE = build_image(SAMPLE_NUMBERS, SAMPLE_DTMF1, SAMPLE_DTMF2)


def lenient_param_file(values):
    """The same values in a form the reader accepts but the writer never produces: two
    values a line separated by a comma, so a save visibly rewrites the file."""
    lines = []
    for i in range(0, len(values), 2):
        lines.append(",".join(str(v) for v in values[i : i + 2]))
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


# ---------------------------------------------------------------- helpers


def wait_until(predicate, timeout, what):
    """Polls `predicate` until it gives a true value, at most `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(POLL_SECONDS)


def process_alive(pid):
    """Whether the process exists and has not ended (a zombie has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError):
        return False


def process_name(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except (FileNotFoundError, ProcessLookupError):
        return None


def end_process(pid, name, timeout):
    """Waits up to `timeout` seconds for the process to end by itself, then kills it
    (only while its name still starts with `name`: not another that got its number)."""
    deadline = time.monotonic() + timeout
    while process_alive(pid) and time.monotonic() < deadline:
        time.sleep(POLL_SECONDS)
    if process_alive(pid) and (process_name(pid) or "").startswith(name[:15]):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def read_file(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def process_cpu_seconds(pid):
    """utime + stime of a process, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def process_status_kb(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    raise KeyError(key)


# ---------------------------------------------------------------- leftovers
#
# A scratch folder's name carries its owner's process id and start time. Whatever a test
# starts works in its scratch folder or names it on its command line (tmux servers, the
# shell and vardek in a pane, simulators, QEMU), so the folder finds them all. A watcher
# in a session of its own clears the folders of a test process that was killed outright,
# as soon as it has gone; a folder whose owner has gone without that (the watcher killed
# too) is cleared at the next start of any test.

SCRATCH_PREFIX = "vardek-e2e-"
_OWNED = re.compile(re.escape(SCRATCH_PREFIX) + r"(\d+)\.(\d+)-")
_watcher = None


def process_start(pid):
    """The process's start time (clock ticks since boot), or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[19]
    except (OSError, IndexError):
        return None


def _refers_to(pid, folder):
    """Whether the process works in `folder` or names it on its command line."""
    inside = re.compile(re.escape(folder).encode() + rb"(?![A-Za-z0-9_])")
    for link in ("cwd", "root"):
        try:
            if inside.match(os.readlink("/proc/%d/%s" % (pid, link)).encode()):
                return True
        except OSError:
            pass
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return inside.search(f.read()) is not None
    except OSError:
        return False


def clear_folder(folder):
    """Kills every other process that works in the folder or names it, then removes it."""
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) != os.getpid() and _refers_to(int(entry), folder):
            try:
                os.kill(int(entry), signal.SIGKILL)
            except ProcessLookupError:
                pass
    shutil.rmtree(folder, ignore_errors=True)


def clear_stale_folders():
    """Clears the scratch folders whose owner has gone."""
    top = tempfile.gettempdir()
    for name in os.listdir(top):
        owner = _OWNED.match(name)
        if owner and process_start(int(owner.group(1))) != owner.group(2):
            clear_folder(os.path.join(top, name))


def _watch(folder, keep=False):
    """Tells the watcher of a new folder, or that the folder is no longer its to clear."""
    global _watcher
    if _watcher is None:
        clear_stale_folders()
        _watcher = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--watch"], stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    _watcher.stdin.write(("%s%s\n" % ("-" if keep else "+", folder)).encode())
    _watcher.stdin.flush()


def watcher_main():
    """The watcher: reads +FOLDER and -FOLDER lines until its owner's end closes the pipe,
    then clears the folders still named."""
    folders = set()
    for line in sys.stdin.buffer:
        folder = line[1:].rstrip(b"\n").decode()
        (folders.add if line.startswith(b"+") else folders.discard)(folder)
    for folder in folders:
        clear_folder(folder)


class Scratch:
    """A scratch folder, removed at the end unless VARDEK_E2E_KEEP is set, and with what
    runs in it when the test is killed."""

    def __init__(self):
        pid = os.getpid()
        self.path = tempfile.mkdtemp(prefix="%s%d.%s-" % (SCRATCH_PREFIX, pid, process_start(pid)))
        _watch(self.path)

    def file(self, name):
        return os.path.join(self.path, name)

    def folder(self, prefix):
        """A new, empty folder inside the scratch folder."""
        return tempfile.mkdtemp(prefix=prefix, dir=self.path)

    def write(self, name, data):
        with open(self.file(name), "wb") as f:
            f.write(data)

    def remove(self):
        _watch(self.path, keep=True)
        if os.environ.get("VARDEK_E2E_KEEP"):
            # Renamed out of its owner's name, so that it is not taken as stale later.
            kept = self.path.replace("/" + SCRATCH_PREFIX, "/%skept-" % SCRATCH_PREFIX, 1)
            os.rename(self.path, kept)
            self.path = kept
            print("scratch folder kept: %s" % self.path, file=sys.stderr)
        else:
            shutil.rmtree(self.path, ignore_errors=True)


# ---------------------------------------------------------------- the simulator


class Simulator:
    """vardek-sim offering the device on a link in the scratch folder."""

    READY_SECONDS = 10

    def __init__(self, scratch, eeprom, args=(), name="sim"):
        self.scratch = scratch
        self.link = scratch.file(name + ".link")
        self.eeprom_file = scratch.file(name + ".eeprom")
        self.log_file = scratch.file(name + ".log")
        self.out_file = scratch.file(name + ".out")
        self.args = list(args)
        scratch.write(name + ".eeprom", format_param_file(eeprom))
        self.process = None

    def port_args(self):
        """Where the device is offered: a link to its pseudo-terminal."""
        return ["--link", self.link]

    def published(self):
        """True once the device is reachable where port_args() says."""
        return os.path.islink(self.link)

    def start(self):
        command = (
            [simulator_path()]
            + self.port_args()
            + ["--eeprom", self.eeprom_file, "--log", self.log_file]
            + self.args
        )
        with open(self.out_file, "wb") as out:
            self.process = subprocess.Popen(
                command, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT
            )

        def ready():
            if self.process.poll() is not None:
                raise AssertionError(
                    "vardek-sim ended at start (status %d): %s"
                    % (self.process.returncode, self.output())
                )
            return self.published() and b"\n" in (read_file(self.out_file) or b"")

        wait_until(ready, self.READY_SECONDS, "vardek-sim to be ready")
        return self

    def output(self):
        return (read_file(self.out_file) or b"").decode("utf-8", "replace")

    def log(self):
        return (read_file(self.log_file) or b"").decode("utf-8", "replace")

    def eeprom(self):
        return parse_param_file(read_file(self.eeprom_file))

    def stop(self):
        if self.process is None or self.process.poll() is not None:
            return
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=5)


class ConnectedSimulator(Simulator):
    """vardek-sim connected to a listening Unix socket (--connect), as behind a QEMU
    guest's telnet-mode UART."""

    def __init__(self, scratch, socket_path, eeprom, args=(), name="sim"):
        super().__init__(scratch, eeprom, args, name)
        self.socket_path = socket_path

    def port_args(self):
        return ["--connect", self.socket_path]

    def published(self):
        return True

    def received(self):
        """Every byte the device received, in order."""
        return b"".join(b for _, way, b in sim_log_traffic(self.log()) if way == "rx")


def sim_log_events(text):
    """vardek-sim's --log as (seconds, event text) pairs."""
    events = []
    for line in text.splitlines():
        seconds, _, event = line.strip().partition(" ")
        events.append((float(seconds), event))
    return events


def sim_log_traffic(text):
    """The bytes of the log as (seconds, "rx" or "tx", bytes) in order; rx is what the
    device received from the program."""
    traffic = []
    for seconds, event in sim_log_events(text):
        match = re.match(r"(rx|tx) \d+:((?: [0-9A-F]{2})+) \|", event)
        if match:
            traffic.append((seconds, match.group(1), bytes.fromhex(match.group(2))))
    return traffic


def sim_log_writes(text):
    """The writes the device stored, as (index, value) in order."""
    return [
        (int(m.group(1)), int(m.group(2)))
        for _, event in sim_log_events(text)
        for m in [re.fullmatch(r"write (\d+) = (\d+)", event)]
        if m
    ]


# ---------------------------------------------------------------- the terminal


class Terminal:
    """vardek running in a private, detached tmux server of exactly 80x25.

    The pane runs a small shell script: it starts vardek in the scratch folder (writing
    vardek's process id first), then records the exit status and `stty -a`, and keeps the
    pane open with whatever vardek left on the screen. The terminal's own files (the tmux
    socket and configuration, the script, what it records, the bells rung) are in a
    folder of its own, so that terminals started one after another never meet.

    With `own_session`, vardek runs in a session of its own, without a controlling
    terminal: the pane is then only its standard input and output, and a hang-up of the
    pane reaches it as the hang-up of its input alone, never as SIGHUP. The script
    ignores the hang-up itself, to record the status."""

    SESSION = "vardek"
    TMUX_SECONDS = 20
    GONE_SECONDS = 10

    def __init__(self, scratch, args=(), env=None, term=TERM, program=None, own_session=False):
        self.scratch = scratch
        self.folder = scratch.folder("terminal-")
        self.socket = self._file("tmux.sock")
        self.config = self._file("tmux.conf")
        self.script = self._file("run.sh")
        self.pid_file = self._file("vardek.pid")
        self.status_file = self._file("vardek.status")
        self.stty_file = self._file("stty.txt")
        self.bell_file = self._file("bells.txt")
        self.args = list(args)
        self.env = dict(env or {})
        self.term = term
        self.program = program or VARDEK
        self.own_session = own_session
        self.started = False
        self.server_pid = None
        self.vardek_pid = None

    def _file(self, name):
        return os.path.join(self.folder, name)

    # -- life cycle

    def start(self):
        q = shlex.quote
        with open(self.config, "w") as f:
            f.write(
                "set -g status off\n"
                "set -g default-terminal %s\n"
                "set -g default-size %dx%d\n"
                "set -g history-limit 100\n"
                "set -g monitor-bell on\n"
                "set-hook -g alert-bell \"run-shell 'echo bell >> %s'\"\n"
                % (self.term, COLUMNS, ROWS, self.bell_file)
            )
        exports = {"TERM": self.term, "LC_ALL": LOCALE, "LANG": LOCALE}
        exports.update(self.env)
        lines = ["export %s=%s" % (k, q(v)) for k, v in exports.items()]
        if self.own_session:
            lines.append("trap '' HUP")
        launch = "exec setsid \"$@\"" if self.own_session else 'exec "$@"'
        lines += [
            "cd %s || exit 99" % q(self.scratch.path),
            "sh -c %s %s %s %s"
            % (q('echo $$ > "$0"; ' + launch), q(self.pid_file), q(self.program),
               " ".join(q(a) for a in self.args)),
            "status=$?",
            "stty -a > %s 2>&1" % q(self.stty_file),
            "echo $status > %s.part && mv %s.part %s"
            % (q(self.status_file), q(self.status_file), q(self.status_file)),
        ]
        # A pane that has hung up has nothing left to show.
        if not self.own_session:
            lines.append("exec sleep 600")
        with open(self.script, "w") as f:
            f.write("\n".join(lines) + "\n")
        self.started = True
        self.tmux(
            "new-session", "-d", "-s", self.SESSION,
            "-x", str(COLUMNS), "-y", str(ROWS), "sh " + q(self.script),
        )
        self.server_pid = int(self.display("#{pid}"))
        size = self.display("#{pane_width}x#{pane_height}")
        if size != "%dx%d" % (COLUMNS, ROWS):
            raise AssertionError("tmux pane is %s, not 80x25" % size)
        return self

    def hang_up(self):
        """Closes the terminal under vardek, as a closed window does: the tmux server
        goes, and with it the pane."""
        self.tmux("kill-server")
        wait_until(lambda: not process_alive(self.server_pid), self.GONE_SECONDS,
                   "the tmux server to end")

    def close(self):
        """Takes the tmux server down and waits until it has gone; a vardek still
        running after that (one that ignored the hang-up) is killed."""
        if not self.started:
            return
        self.started = False
        subprocess.run(
            self.tmux_command("kill-server"),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=self.TMUX_SECONDS,
        )
        if self.server_pid is not None:
            end_process(self.server_pid, "tmux", self.GONE_SECONDS)
        pid = self.vardek_pid or self._recorded_pid()
        if pid is not None:
            end_process(pid, os.path.basename(self.program), self.GONE_SECONDS)

    def tmux_command(self, *args):
        return ["tmux", "-S", self.socket, "-f", self.config] + list(args)

    def tmux(self, *args):
        env = {k: v for k, v in os.environ.items() if k != "TMUX"}
        env["LC_ALL"] = LOCALE
        result = subprocess.run(
            self.tmux_command(*args), env=env, capture_output=True, timeout=self.TMUX_SECONDS
        )
        if result.returncode != 0:
            raise AssertionError(
                "tmux %s failed: %s" % (args[0], result.stderr.decode(errors="replace"))
            )
        return result.stdout.decode("utf-8", "replace")

    def display(self, fmt):
        return self.tmux("display-message", "-p", "-t", self.SESSION, fmt).strip()

    # -- keys

    def keys(self, *names):
        """Sends named keys (Escape, F1, Up, PPage, C-Left, Enter, ...) one by one."""
        for name in names:
            self.tmux("send-keys", "-t", self.SESSION, name)

    def type(self, text):
        """Types the characters of `text` literally."""
        self.tmux("send-keys", "-t", self.SESSION, "-l", text)

    def send_bytes(self, data):
        """Writes `data` into the pane at once, as a terminal sends it."""
        self.tmux("send-keys", "-t", self.SESSION, "-H", *("%02x" % b for b in data))

    # -- the bell

    def bells(self):
        """How many times the bell has rung so far (bells close together count once)."""
        return len((read_file(self.bell_file) or b"").splitlines())

    def wait_bell(self, since, timeout=10):
        """Waits until the bell has rung after `since` bells."""
        return wait_until(lambda: self.bells() > since, timeout, "the bell")

    # -- the screen

    def screen(self):
        """The 25 rows of the pane, each exactly 80 characters."""
        out = self.tmux("capture-pane", "-p", "-N", "-t", self.SESSION)
        rows = out.split("\n")[:ROWS]
        rows += [""] * (ROWS - len(rows))
        return [r.ljust(COLUMNS)[:COLUMNS] for r in rows]

    def cells(self):
        """The pane as 25 rows of (character, fg, bg, bold); colours are ANSI indices 0
        to 15, or None for the terminal's default."""
        out = self.tmux("capture-pane", "-p", "-N", "-e", "-t", self.SESSION)
        return parse_sgr_screen(out)

    def wait_for(self, what, timeout=10):
        """Waits until the screen shows `what`: a text anywhere on it, or a predicate of
        the screen rows that gives a true value. Returns the screen rows."""
        if callable(what):
            test, label = what, getattr(what, "__doc__", None) or "a screen condition"
        else:
            test, label = (lambda rows: any(what in r for r in rows)), repr(what)
        last = []

        def check():
            last[:] = self.screen()
            return test(last)

        try:
            wait_until(check, timeout, label)
        except AssertionError as error:
            raise AssertionError("%s\n%s" % (error, dump(last))) from None
        return last

    def wait_row(self, row, text, column=1, timeout=10):
        """Waits until `text` stands at `row`, `column` (1-based)."""

        def test(rows):
            return rows[row - 1][column - 1 : column - 1 + len(text)] == text

        test.__doc__ = "%r at row %d, column %d" % (text, row, column)
        return self.wait_for(test, timeout)

    # -- the process

    def pid(self, timeout=10):
        self.vardek_pid = wait_until(self._recorded_pid, timeout, "vardek's process id")
        return self.vardek_pid

    def _recorded_pid(self):
        """vardek's process id once the script has written it whole, else None."""
        data = read_file(self.pid_file)
        return int(data) if data and data.endswith(b"\n") else None

    def wait_exit(self, timeout=10):
        """vardek's exit status, once it has ended."""
        data = wait_until(lambda: read_file(self.status_file), timeout, "vardek to end")
        return int(data)

    def stty(self):
        return (read_file(self.stty_file) or b"").decode("utf-8", "replace")

    def pane_modes(self):
        """The terminal modes tmux sees in the pane: cursor visible, alternate screen,
        application keypad and cursor keys."""
        values = self.display(
            "#{cursor_flag} #{alternate_on} #{keypad_flag} #{keypad_cursor_flag}"
        ).split()
        names = ("cursor_visible", "alternate_screen", "keypad", "keypad_cursor")
        return {n: v == "1" for n, v in zip(names, values)}


def dump(rows):
    """The screen framed and numbered, for failure messages."""
    lines = ["    +" + "-" * COLUMNS + "+"]
    lines += ["%3d |%s|" % (i + 1, r) for i, r in enumerate(rows)]
    lines.append(lines[0])
    return "\n".join(lines)


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_sgr_screen(out):
    """Turns capture-pane -e output into rows of (character, fg, bg, bold)."""
    fg = bg = None
    bold = False
    rows = []
    for line in out.split("\n")[:ROWS]:
        row = []
        pos = 0
        for match in _SGR.finditer(line):
            row += [(c, fg, bg, bold) for c in line[pos : match.start()]]
            pos = match.end()
            params = [int(p) if p else 0 for p in re.split("[;:]", match.group(1))]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg = bg = None
                    bold = False
                elif p == 1:
                    bold = True
                elif p == 22:
                    bold = False
                elif 30 <= p <= 37:
                    fg = p - 30
                elif 90 <= p <= 97:
                    fg = p - 90 + 8
                elif p == 39:
                    fg = None
                elif 40 <= p <= 47:
                    bg = p - 40
                elif 100 <= p <= 107:
                    bg = p - 100 + 8
                elif p == 49:
                    bg = None
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if p == 38:
                        fg = params[i + 2]
                    else:
                        bg = params[i + 2]
                    i += 2
                elif p in (38, 48) and i + 4 < len(params) and params[i + 1] == 2:
                    i += 4
                i += 1
        row += [(c, fg, bg, bold) for c in line[pos:]]
        row += [(" ", fg, bg, bold)] * (COLUMNS - len(row))
        rows.append(row[:COLUMNS])
    while len(rows) < ROWS:
        rows.append([(" ", None, None, False)] * COLUMNS)
    return rows


def shown_colour(cell):
    """(fg, bg) of a cell as PC colour numbers; a bold low colour counts as its bright
    form, the terminal's default foreground as 7 and default background as 0."""
    _, fg, bg, bold = cell
    fg = 7 if fg is None else fg
    bg = 0 if bg is None else bg
    if bold and fg < 8:
        fg += 8
    return PC_TO_ANSI.index(fg), PC_TO_ANSI.index(bg)


# ---------------------------------------------------------------- screens


def closing_values(rows):
    """The 64 image values of the closing screen: rows 5 to 11, ten 8-column entries a
    row."""
    values = []
    for i in range(64):
        row, entry = 5 + i // 10, i % 10
        text = rows[row - 1][entry * 8 : entry * 8 + 8]
        if not re.fullmatch(r" [ \d]{2}\d    ", text):
            raise AssertionError("entry %d is %r\n%s" % (i, text, dump(rows)))
        values.append(int(text))
    return values


def starts_at(rows, row, column, text):
    return rows[row - 1][column - 1 : column - 1 + len(text)] == text


def assert_final_screen(case, term, soft_keys):
    """After the end: "Ciao" at row 10, column 35 and the soft-key line on row 25, all
    else blank, with the cursor where the program left it (column 1 of the row under
    "Ciao"), where the shell goes on."""
    rows = term.screen()
    x, y = (int(v) for v in term.display("#{cursor_x} #{cursor_y}").split())
    expected = [""] * ROWS
    expected[9] = " " * 34 + "Ciao"
    expected[24] = soft_keys.rstrip()
    case.assertEqual([r.rstrip() for r in rows], expected, dump(rows))
    case.assertEqual((y + 1, x + 1), (11, 1), "the cursor under Ciao")


def assert_terminal_restored(case, term):
    """After vardek has ended: the tty is back in its cooked mode (as `stty -a` saw it
    right after the exit), the cursor shows and the normal screen is active."""
    words = term.stty().split()
    for mode in ("icanon", "echo", "isig", "icrnl", "opost"):
        case.assertTrue(mode in words, "%s is off; stty after the exit:\n%s" % (mode, term.stty()))
    modes = term.pane_modes()
    case.assertTrue(modes["cursor_visible"], modes)
    case.assertFalse(modes["alternate_screen"], modes)
    case.assertFalse(modes["keypad_cursor"], modes)



# ---------------------------------------------------------------- running


class Case(unittest.TestCase):
    """A test with a scratch folder; terminals and simulators made through it are taken
    down after the test, whatever happens."""

    def setUp(self):
        self.scratch = Scratch()
        self._teardown = []
        self.addCleanup(self._cleanup)

    def _cleanup(self):
        for action in reversed(self._teardown):
            try:
                action()
            except Exception as error:  # the other resources must still go
                print("cleanup: %s" % error, file=sys.stderr)
        self.scratch.remove()

    def terminal(self, args=(), **kwargs):
        term = Terminal(self.scratch, args, **kwargs)
        self._teardown.append(term.close)
        return term.start()

    def simulator(self, eeprom, args=(), name="sim"):
        sim = Simulator(self.scratch, eeprom, args, name)
        self._teardown.append(sim.stop)
        return sim.start()

    def write_dek_var(self, data):
        self.scratch.write("DEK.VAR", data)

    def dek_var(self):
        return read_file(self.scratch.file("DEK.VAR"))


def no_device_args():
    """Maps both ports to paths that do not exist."""
    return ["--com1", "/nonexistent/vardek-com1", "--com2", "/nonexistent/vardek-com2"]


def main():
    global VARDEK, BUILD_DIR
    if len(sys.argv) != 3:
        print("usage: %s PATH/TO/vardek BUILD_DIR" % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    VARDEK = os.path.abspath(sys.argv[1])
    BUILD_DIR = os.path.abspath(sys.argv[2])
    if shutil.which("tmux") is None:
        print("tmux is needed for the end-to-end tests", file=sys.stderr)
        sys.exit(1)
    unittest.main(argv=[sys.argv[0]], verbosity=2)


if __name__ == "__main__" and sys.argv[1:] == ["--watch"]:
    watcher_main()
