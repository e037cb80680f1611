"""The command line's standard output: a write that fails fails the command (a full
device made with mknod in the scratch folder, a closed stdout), and progress on the
terminal that also shows the data."""

import errno
import fcntl
import os
import pty
import re
import stat
import struct
import subprocess
import termios
import time

import cli_harness
import harness
from harness import SAMPLE_IMAGE, format_param_file

FULL_MESSAGE = "vardek: errore di scrittura: standard output (No space left on device)\n"
CLOSED_MESSAGE = "vardek: errore di scrittura: standard output (Bad file descriptor)\n"


def differing_image():
    image = list(SAMPLE_IMAGE)
    image[3] = 200
    return image


class OutputErrorTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.write_dek_var(format_param_file(SAMPLE_IMAGE))
        self.scratch.write("other.var", format_param_file(differing_image()))
        # /dev/full's own device numbers, on a node of the test's own.
        self.full = self.scratch.file("full")
        try:
            os.mknod(self.full, stat.S_IFCHR | 0o666, os.makedev(1, 7))
        except PermissionError:
            self.skipTest("making a device node needs root (CI runs as root)")

    def run_with_stdout(self, args, stdout):
        """vardek ARGS with stdout as given ("closed": the shell's >&-)."""
        command = [harness.VARDEK] + list(args)
        if stdout == "closed":
            command = ["sh", "-c", 'exec "$@" >&-', "sh"] + command
            stdout = None
        started = time.monotonic()
        process = subprocess.Popen(
            command, cwd=self.scratch.path, env=cli_harness.cli_env(),
            stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE,
            start_new_session=True)
        return cli_harness.finish(process, started)

    def test_a_full_or_closed_stdout_fails_every_command_that_prints(self):
        sim = self.simulator(differing_image())
        cases = [
            ["read", "--port", sim.link],
            ["diff", "--port", sim.link],
            ["diff", "DEK.VAR", "other.var"],
            ["diff", "DEK.VAR", "other.var", "--json"],
            ["show"],
            ["show", "--json"],
            ["ports", "--com1", sim.link],
            ["write", "--dry-run", "--port", sim.link],
            ["--help"],
            ["--version"],
            ["read", "--help"],
            ["-V", "ports"],
        ]
        for args in cases:
            for target, message in (("full", FULL_MESSAGE), ("closed", CLOSED_MESSAGE)):
                with self.subTest(args=args, stdout=target):
                    if target == "full":
                        with open(self.full, "wb") as stdout:
                            result = self.run_with_stdout(args, stdout)
                    else:
                        result = self.run_with_stdout(args, "closed")
                    self.assertEqual(result.status, 1, result)
                    self.assertTrue(result.stderr.endswith(message), result)
                    self.assertEqual(result.stderr.count("errore di scrittura"), 1, result)

    def test_a_plan_that_cannot_be_written_sends_nothing(self):
        sim = self.simulator(differing_image())
        with open(self.full, "wb") as stdout:
            result = self.run_with_stdout(["write", "-q", "--port", sim.link], stdout)
        self.assertEqual((result.status, result.stderr), (1, FULL_MESSAGE), result)
        self.assertEqual(cli_harness.sim_requests(sim, b"Z"), 0, "nothing sent")
        self.assertEqual(sim.eeprom(), differing_image())

    def test_a_closed_stdout_never_lends_its_number_to_the_port(self):
        """With fd 1 closed, the port would be opened as fd 1 and get the data."""
        sim = self.simulator(SAMPLE_IMAGE)
        result = self.run_with_stdout(["read", "-q", "--port", sim.link], "closed")
        self.assertEqual((result.status, result.stderr), (1, CLOSED_MESSAGE), result)
        received = b"".join(data for _, direction, data in harness.sim_log_traffic(sim.log())
                            if direction == "rx")
        self.assertNotIn(b"\r\n", received, "the values never went to the device")

    def test_a_result_written_whole_keeps_its_status(self):
        result = self.vardek("diff", "DEK.VAR", "other.var")
        self.assertEqual((result.status, result.stdout), (3, b"3 1 200 centrale.ton1\n"), result)


def open_terminal(columns):
    """A pseudo-terminal COLUMNS wide: (master, slave)."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, columns, 0, 0))
    return master, slave


def read_all(master):
    shown = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError as error:
            if error.errno == errno.EIO:
                break
            raise
        if not chunk:
            break
        shown += chunk
    return shown


class ProgressOnTheDataTerminalTest(cli_harness.CliCase):
    def test_the_plan_starts_on_a_line_of_its_own_and_progress_never_wraps(self):
        self.write_dek_var(format_param_file(SAMPLE_IMAGE))
        sim = self.simulator(differing_image())
        master, slave = open_terminal(40)
        try:
            started = time.monotonic()
            process = subprocess.Popen(
                [harness.VARDEK, "write", "--no-verify", "--port", sim.link],
                cwd=self.scratch.path, env=cli_harness.cli_env(), stdin=subprocess.DEVNULL,
                stdout=slave, stderr=slave, start_new_session=True)
            os.close(slave)
            slave = None
            shown = read_all(master)
            status = process.wait(timeout=cli_harness.RUN_SECONDS)
        finally:
            os.close(master)
            if slave is not None:
                os.close(slave)
        self.assertEqual(status, 0, shown)
        self.assertLess(time.monotonic() - started, cli_harness.RUN_SECONDS)
        # The terminal turns each line feed into CR LF.
        self.assertIn(b"\x1b[K\r\n3 1 200 centrale.ton1\r\n", shown)
        steps = re.findall(rb"\r([^\r\n]*)\x1b\[K", shown)
        self.assertGreater(len(steps), 3, shown)
        self.assertGreater(len("Ricerca VARDEK su " + sim.link), 39, "a step wider than the line")
        self.assertTrue(all(len(step) <= 39 for step in steps), steps)


if __name__ == "__main__":
    cli_harness.main()
