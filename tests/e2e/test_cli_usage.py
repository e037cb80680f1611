"""The command line of the command-line mode: usage errors, help, and vardek ports."""

import fcntl
import os
import subprocess
import sys
import termios

import cli_harness
import harness
from harness import SAMPLE_IMAGE


class UsageTest(cli_harness.CliCase):
    def test_usage_errors_exit_2_with_a_hint(self):
        cases = [
            ["read", "--bogus"],
            ["read", "-x"],
            ["plans", "--port", "/dev/null"],
            ["ports", "--dry-run"],
            ["read", "extra"],
            ["diff", "a.var", "b.var", "c.var"],
            ["read", "--p", "/dev/null"],
            ["--json"],
            ["raed"],
            ["set"],
            ["set", "DEK.VAR"],
            ["write", "--log"],
            ["read", "--wait", "soon"],
            ["read", "--wait", "-1"],
        ]
        for args in cases:
            with self.subTest(args=args):
                result = self.vardek(*args)
                self.assertEqual(result.status, 2, result)
                self.assertEqual(result.stdout, b"")
                self.assertTrue(result.stderr.startswith("vardek: "), result.stderr)
                self.assertIn("--help", result.stderr)

    def test_the_hint_names_the_command(self):
        cases = [
            (["read", "--bogus"], "opzione sconosciuta: --bogus", "vardek read --help"),
            (["-z", "write"], "opzione sconosciuta: -z", "vardek write --help"),
            (["show", "-q"], "l'opzione -q non vale per il comando show", "vardek show --help"),
            (["--co", "/dev/null"], "opzione ambigua: --co (puo' essere --com1, --com2)",
             "vardek --help"),
            (["raed"], "comando sconosciuto: raed", "vardek --help"),
        ]
        for args, message, hint in cases:
            with self.subTest(args=args):
                result = self.vardek(*args)
                self.assertEqual(result.status, 2, result)
                self.assertEqual(result.stderr.splitlines(),
                                 ["vardek: " + message, 'Usare "%s" per %s' % (
                                     hint, "l'uso del comando." if " " in hint[7:]
                                     else "l'elenco delle opzioni.")])

    def test_gnu_forms_in_both_modes(self):
        self.scratch.write("rack.var", harness.format_param_file(SAMPLE_IMAGE))
        version = self.vardek("--version").stdout
        self.assertTrue(version.startswith(b"vardek "), version)
        for args in (["-V"], ["read", "-V"], ["ports", "--vers"], ["--com1=/dev/null", "-V"],
                     ["--com1=/dev/null", "--com2", "/dev/null", "--version"]):
            with self.subTest(args=args):
                result = self.vardek(*args)
                self.assertEqual((result.status, result.stdout, result.stderr), (0, version, ""))
        usage = self.vardek("show", "--help").stdout
        for args in (["show", "-h"], ["-h", "show"], ["show", "--he"], ["show", "-h", "a", "b"]):
            with self.subTest(args=args):
                self.assertEqual(self.vardek(*args).stdout, usage)
        self.assertTrue(self.vardek("-h").stdout.startswith(b"Uso: vardek [--com1"))
        # Grouped short options with the value after them, long prefixes, --opt=value.
        for args in (["read", "-qo", "out.var", "--port=/nonexistent/x"],
                     ["read", "-qoout.var", "--po", "/nonexistent/x"],
                     ["read", "--out=out.var", "--qui", "--port", "/nonexistent/x"]):
            with self.subTest(args=args):
                result = self.vardek(*args)
                self.assertEqual(result.status, 1, result)
                self.assertEqual(result.stderr, "vardek: nessun VARDEK trovato: /nonexistent/x: "
                                 "periferica non disponibile (porta inesistente)\n", "quiet")

    def test_a_port_message_names_the_path_beside_its_com_name(self):
        result = self.vardek("read", "--com1", "/nonexistent/\x1b[2Jone", "--com2",
                             "/nonexistent/two")
        self.assertEqual(result.status, 1, result)
        self.assertIn("COM1 (/nonexistent/\\033[2Jone): periferica non disponibile", result.stderr)
        self.assertIn("COM2 (/nonexistent/two): periferica non disponibile", result.stderr)
        self.assertNotIn("\x1b", result.stderr)

    def test_each_command_has_its_usage(self):
        for command in ("read", "diff", "write", "show", "set", "ports"):
            with self.subTest(command):
                result = self.vardek(command, "--help")
                self.assertEqual(result.status, 0, result)
                self.assertTrue(result.stdout.startswith(b"Uso: vardek " + command.encode()))
        self.assertIn(b"dtmf2", self.vardek("set", "--help").stdout)
        overview = self.vardek("--help")
        self.assertEqual(overview.status, 0, overview)
        self.assertIn(b"vardek ports [--probe]", overview.stdout)

    def test_options_may_stand_before_the_command_and_dash_dash_ends_them(self):
        self.scratch.write("-odd.var", harness.format_param_file(SAMPLE_IMAGE))
        result = self.vardek("--json", "show", "--", "-odd.var")
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.json()["file"], "-odd.var")


class PortsTest(cli_harness.CliCase):
    def test_lists_ports_and_sends_nothing_without_probe(self):
        sim = self.simulator(SAMPLE_IMAGE)
        result = self.vardek("ports", "--com1", sim.link)
        self.assertEqual(result.status, 0, result)
        lines = [line.split("\t") for line in result.stdout.decode().splitlines()]
        self.assertTrue(all(len(line) == 3 for line in lines), lines)
        self.assertIn([sim.link, os.path.realpath(sim.link), "COM1"], lines)
        self.assertEqual(harness.sim_log_traffic(sim.log()), [], "nothing sent")

    def test_probe_says_which_port_answers(self):
        sim = self.simulator(SAMPLE_IMAGE)
        silent = self.simulator(SAMPLE_IMAGE, ["--silent"], name="silent")
        result = self.vardek("ports", "--probe", "--json", "--com1", sim.link, "--com2", silent.link)
        self.assertEqual(result.status, 0, result)
        ports = {p["path"]: p for p in result.json()["ports"]}
        self.assertEqual((ports[sim.link]["com1"], ports[sim.link]["vardek"]), (True, True))
        self.assertEqual((ports[silent.link]["com2"], ports[silent.link]["vardek"]), (True, False))
        self.assertEqual(cli_harness.sim_requests(sim, b"X"), 1)

    def test_probe_marks_each_port_and_never_probes_one_in_use(self):
        def answering(sim):
            return []

        def held_by_another_program(sim):
            holder = os.open(sim.link, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
            self.addCleanup(os.close, holder)
            fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)

        def a_terminal_session(sim):
            # A process of its own session opens the port: it becomes its terminal.
            session = subprocess.Popen(
                [sys.executable, "-c", "import os, sys; os.open(sys.argv[1], os.O_RDWR); "
                 "print('ready', flush=True); sys.stdin.read()", sim.link],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, start_new_session=True)
            self.addCleanup(session.wait)
            self.addCleanup(session.stdout.close)
            self.addCleanup(session.stdin.close)
            self.assertEqual(session.stdout.readline(), b"ready\n")

        cases = [
            ("answering", [], answering, "COM1,vardek", 1),
            ("silent", ["--silent"], answering, "COM1,no-answer", 1),
            ("held by another program", [], held_by_another_program, "COM1,in-use", 0),
            ("another session's terminal", [], a_terminal_session, "COM1,in-use", 0),
        ]
        for name, sim_args, use, marks, probes in cases:
            with self.subTest(name):
                sim = self.simulator(SAMPLE_IMAGE, sim_args, name=name.replace(" ", "-"))
                use(sim)
                result = self.vardek("ports", "--probe", "--com1", sim.link)
                self.assertEqual(result.status, 0, result)
                lines = [line.split("\t") for line in result.stdout.decode().splitlines()]
                self.assertIn([sim.link, os.path.realpath(sim.link), marks], lines)
                self.assertEqual(cli_harness.sim_requests(sim, b"X"), probes)

    def test_probe_leaves_a_port_that_does_not_open_alone(self):
        # The program's own terminal is refused by the serial line; the probe goes on.
        master, slave = os.openpty()
        try:
            terminal = os.ttyname(slave)
            before = termios.tcgetattr(slave)
            result = self.vardek("ports", "--probe", "--com1", terminal, stdin=slave)
            self.assertEqual(result.status, 0, result)
            lines = [line.split("\t") for line in result.stdout.decode().splitlines()]
            self.assertIn([terminal, "-", "COM1,no-answer"], lines)
            self.assertEqual(termios.tcgetattr(slave), before)
            os.set_blocking(master, False)
            with self.assertRaises(BlockingIOError):
                os.read(master, 100)
        finally:
            os.close(slave)
            os.close(master)


if __name__ == "__main__":
    cli_harness.main()
