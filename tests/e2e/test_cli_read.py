"""vardek read (and the finding of the device every device command shares) against
vardek-sim, with no terminal at all."""

import fcntl
import os
import pty
import subprocess
import time

import cli_harness
import harness
from harness import SAMPLE_IMAGE, format_param_file



class ReadTest(cli_harness.CliCase):
    def test_prints_the_eeprom_in_the_file_format_without_the_forms_pauses(self):
        sim = self.simulator(SAMPLE_IMAGE)
        result = self.vardek("read", "--port", sim.link)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, format_param_file(SAMPLE_IMAGE))
        # The interactive program would pause 2 s after the probe, 2 s after the request
        # and 2 s after the read-out.
        self.assertLess(result.seconds, 3.0, result)
        self.assertEqual(cli_harness.sim_requests(sim, b"X"), 1)
        self.assertEqual(cli_harness.sim_requests(sim, b"Y"), 1)
        self.assertIn("Checksum dati corretta", result.stderr)

    def test_runs_with_no_terminal_and_a_bare_environment(self):
        """As under cron: no TERM, no locale, no HOME, no controlling terminal."""
        sim = self.simulator(SAMPLE_IMAGE)
        process = subprocess.run(
            [harness.VARDEK, "read", "--port", sim.link], cwd=self.scratch.path,
            env={"PATH": "/usr/bin:/bin"}, stdin=subprocess.DEVNULL, capture_output=True,
            start_new_session=True, timeout=cli_harness.RUN_SECONDS)
        self.assertEqual(process.returncode, 0, process.stderr)
        self.assertEqual(process.stdout, format_param_file(SAMPLE_IMAGE))
        self.assertNotIn(b"\x1b", process.stderr, "no terminal control on a pipe")

    def test_saves_to_a_file_and_is_quiet_with_q(self):
        sim = self.simulator(SAMPLE_IMAGE)
        result = self.vardek("-q", "read", "-o", "backup.var", "--port", sim.link)
        self.assertEqual((result.status, result.stdout, result.stderr), (0, b"", ""), result)
        self.assertEqual(harness.read_file(self.scratch.file("backup.var")),
                         format_param_file(SAMPLE_IMAGE))

    def test_progress_is_one_line_rewritten_in_place_on_a_terminal(self):
        sim = self.simulator(SAMPLE_IMAGE)
        master, slave = pty.openpty()
        try:
            process = subprocess.Popen(
                [harness.VARDEK, "read", "--port", sim.link], cwd=self.scratch.path,
                env=cli_harness.cli_env(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                stderr=slave, start_new_session=True)
            os.close(slave)
            slave = None
            out, _ = process.communicate(timeout=cli_harness.RUN_SECONDS)
            shown = b""
            while True:
                try:
                    chunk = os.read(master, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                shown += chunk
        finally:
            os.close(master)
            if slave is not None:
                os.close(slave)
        self.assertEqual((process.returncode, out), (0, format_param_file(SAMPLE_IMAGE)))
        steps = shown.split(b"\r")
        self.assertGreater(len(steps), 3, shown)
        self.assertTrue(all(step.endswith(b"\x1b[K") for step in steps[1:-1]), shown)
        self.assertEqual(shown.count(b"\n"), 1, "one line, ended once: %r" % shown)

    def test_two_bad_checksums_then_a_good_one_is_read(self):
        sim = self.simulator(SAMPLE_IMAGE, ["--wrong-checksum", "2"])
        result = self.vardek("read", "--port", sim.link)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, format_param_file(SAMPLE_IMAGE))
        self.assertEqual(cli_harness.sim_requests(sim, b"Y"), 3)

    def test_failures_write_nothing(self):
        cases = [
            ("three bad checksums", ["--wrong-checksum", "3"], "checksum errata", 3),
            ("a read-out cut short", ["--lines", "30"], "checksum errata", 3),
            ("not a VARDEK", ["--probe-reply", "OK\\r\\n"], "nessun VARDEK", 0),
            ("a silent device", ["--silent"], "nessun VARDEK", 0),
        ]
        for name, sim_args, message, requests in cases:
            with self.subTest(name):
                sim = self.simulator(SAMPLE_IMAGE, sim_args, name=name.replace(" ", "-"))
                result = self.vardek("read", "-o", "out.var", "--port", sim.link)
                self.assertEqual(result.status, 1, result)
                self.assertEqual(result.stdout, b"")
                self.assertIn(message, result.stderr)
                self.assertIsNone(harness.read_file(self.scratch.file("out.var")))
                self.assertEqual(cli_harness.sim_requests(sim, b"Y"), requests)
                sim.stop()

    def test_searches_com1_and_com2_as_the_interactive_program(self):
        sim = self.simulator(SAMPLE_IMAGE)
        result = self.vardek("read", env={"VARDEK_COM2": sim.link})
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, format_param_file(SAMPLE_IMAGE))
        self.assertIn("COM2 (%s)" % sim.link, result.stderr)
        # An option wins over its variable.
        result = self.vardek("read", "--com2", "/nonexistent/other", env={"VARDEK_COM2": sim.link})
        self.assertEqual(result.status, 1, result)
        self.assertIn("COM1 (/nonexistent/vardek-com1): periferica non disponibile", result.stderr)

    def test_a_port_another_program_holds_is_refused_and_nothing_is_sent(self):
        sim = self.simulator(SAMPLE_IMAGE)
        holder = os.open(sim.link, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
            result = self.vardek("read", "--port", sim.link)
        finally:
            os.close(holder)
        self.assertEqual(result.status, 1, result)
        self.assertIn("in uso da un altro programma", result.stderr)
        self.assertEqual(harness.sim_log_traffic(sim.log()), [], "nothing sent")

    def test_a_live_uucp_lock_refuses_the_port_and_a_stale_one_does_not(self):
        sim = self.simulator(SAMPLE_IMAGE)
        device = os.path.realpath(sim.link)
        lock = "/run/lock/LCK.." + device[len("/dev/"):].replace("/", "_")
        if not os.access("/run/lock", os.W_OK):
            self.skipTest("/run/lock is not writable here")
        self.addCleanup(lambda: os.path.exists(lock) and os.remove(lock))
        with open(lock, "w") as f:
            f.write("%10d\n" % os.getpid())
        result = self.vardek("read", "--port", sim.link)
        self.assertEqual(result.status, 1, result)
        self.assertIn("file di blocco del processo %d" % os.getpid(), result.stderr)
        self.assertEqual(harness.sim_log_traffic(sim.log()), [], "nothing sent")

        child = os.fork()
        if child == 0:
            os._exit(0)
        os.waitpid(child, 0)
        with open(lock, "w") as f:
            f.write("%10d\n" % child)
        result = self.vardek("read", "--port", sim.link)
        self.assertEqual(result.status, 0, result)
        self.assertTrue(os.path.exists(lock), "another program's lock file is left alone")

    def test_waits_for_the_port_to_appear(self):
        link = self.scratch.file("sim.link")
        process, started = self.start_vardek("read", "--port", link, "--wait", "20")
        time.sleep(0.5)
        self.simulator(SAMPLE_IMAGE)
        result = cli_harness.finish(process, started)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, format_param_file(SAMPLE_IMAGE))

        result = self.vardek("read", "--port", "/nonexistent/never", "--wait", "3")
        self.assertEqual(result.status, 1, result)
        self.assertGreaterEqual(result.seconds, 3)
        self.assertLess(result.seconds, 8)
        self.assertLess(result.cpu_seconds, 0.05 * result.seconds, "no busy waiting")

    def test_a_signal_during_the_read_out_ends_it_with_the_port_released(self):
        sim = self.simulator(SAMPLE_IMAGE, ["--pace"])
        process, started = self.start_vardek("read", "--port", sim.link)
        harness.wait_until(lambda: "rx 1: 59" in sim.log(), 10, "the read request")
        process.send_signal(15)
        result = cli_harness.finish(process, started)
        self.assertEqual(result.status, 128 + 15, result)
        self.assertEqual(result.stdout, b"")
        harness.wait_until(lambda: "closed" in sim.log().split("rx 1: 59")[-1], 5, "the close")


if __name__ == "__main__":
    cli_harness.main()
