"""vardek read (and the finding of the device every device command shares) against
vardek-sim, with no terminal at all."""

import fcntl
import os
import pty
import stat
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

    def test_output_is_saved_by_what_it_names(self):
        """-o treats its target as cp would: a link's file is replaced and the link stays;
        a FIFO, a device or a descriptor is written where it is and stays what it is."""
        image = format_param_file(SAMPLE_IMAGE)
        scratch = self.scratch
        nobody = 65534

        def chain():
            os.mkdir(scratch.file("shared"))
            scratch.write("shared/plant.var", b"5\r\n")
            os.chmod(scratch.file("shared/plant.var"), 0o640)
            os.symlink("plant.var", scratch.file("shared/current.var"))
            os.symlink(scratch.file("shared/current.var"), scratch.file("middle.var"))
            os.symlink("middle.var", scratch.file("out.var"))
            return "out.var"

        def chain_kept(result):
            for link in ("out.var", "middle.var", "shared/current.var"):
                self.assertTrue(os.path.islink(scratch.file(link)), link)
            self.assertEqual(harness.read_file(scratch.file("shared/plant.var")), image)
            self.assertEqual(os.stat(scratch.file("shared/plant.var")).st_mode & 0o7777, 0o640)
            self.assertEqual(sorted(os.listdir(scratch.file("shared"))),
                             ["current.var", "plant.var"])

        def fifo():
            os.mkfifo(scratch.file("out.fifo"))
            return "out.fifo"

        def fifo_kept(result):
            self.assertTrue(stat.S_ISFIFO(os.lstat(scratch.file("out.fifo")).st_mode))

        def read_fifo():
            os.mkfifo(scratch.file("read.fifo"))
            self.reader = os.open(scratch.file("read.fifo"), os.O_RDONLY | os.O_NONBLOCK)
            return "read.fifo"

        def fifo_read(result):
            self.assertTrue(stat.S_ISFIFO(os.lstat(scratch.file("read.fifo")).st_mode))
            self.assertEqual(os.read(self.reader, 4096), image)
            os.close(self.reader)

        def null_device():
            os.mknod(scratch.file("null"), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
            return "null"

        def device_kept(result):
            status = os.lstat(scratch.file("null"))
            self.assertTrue(stat.S_ISCHR(status.st_mode))
            self.assertEqual(status.st_rdev, os.makedev(1, 3))

        def read_only():
            scratch.write("kept.var", b"5\r\n")
            os.chmod(scratch.file("kept.var"), 0o444)
            return "kept.var"

        def read_only_kept(result):
            self.assertEqual(harness.read_file(scratch.file("kept.var")), b"5\r\n")

        def nobodys():
            scratch.write("theirs.var", b"5\r\n")
            os.chown(scratch.file("theirs.var"), nobody, nobody)
            return "theirs.var"

        def owner_kept(result):
            status = os.stat(scratch.file("theirs.var"))
            self.assertEqual((status.st_uid, status.st_gid), (nobody, nobody))
            self.assertEqual(harness.read_file(scratch.file("theirs.var")), image)

        def to_stdout(result):
            self.assertEqual(result.stdout, image)

        root = os.geteuid() == 0
        cases = [
            ("a chain of links", chain, 0, None, chain_kept, True),
            ("a FIFO without a reader", fifo, 1, "nessun lettore", fifo_kept, True),
            ("a FIFO with a reader", read_fifo, 0, None, fifo_read, True),
            ("a character device", null_device, 0, None, device_kept, root),
            ("the link of the descriptor of stdout", lambda: "/proc/self/fd/1", 0, None,
             to_stdout, True),
            ("no write bit for anyone, also for root", read_only, 1,
             "permesso negato - kept.var non salvato", read_only_kept, True),
            ("another user's file saved by root", nobodys, 0, None, owner_kept, root),
        ]
        sim = self.simulator(SAMPLE_IMAGE)
        for name, make, status, message, check, runs in cases:
            with self.subTest(name):
                if not runs:
                    self.skipTest("making a device node or giving a file away needs root")
                result = self.vardek("-q", "read", "-o", make(), "--port", sim.link)
                self.assertEqual(result.status, status, result)
                if message:
                    self.assertIn(message, result.stderr)
                self.assertLess(result.seconds, 5, "nothing waits for a reader")
                check(result)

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
        if os.geteuid() != 0:
            self.skipTest("a lock folder of the test's own needs a mount namespace: run as root")
        sim = self.simulator(SAMPLE_IMAGE)
        device = os.path.realpath(sim.link)
        folder = self.scratch.file("lock")
        os.mkdir(folder)
        lock = os.path.join(folder, "LCK.." + device[len("/dev/"):].replace("/", "_"))
        locked = cli_harness.with_lock_folder(folder)
        with open(lock, "w") as f:
            f.write("%10d\n" % os.getpid())
        result = self.vardek("read", "--port", sim.link, prefix=locked)
        self.assertEqual(result.status, 1, result)
        self.assertIn("file di blocco del processo %d" % os.getpid(), result.stderr)
        self.assertEqual(harness.sim_log_traffic(sim.log()), [], "nothing sent")

        child = os.fork()
        if child == 0:
            os._exit(0)
        os.waitpid(child, 0)
        with open(lock, "w") as f:
            f.write("%10d\n" % child)
        result = self.vardek("read", "--port", sim.link, prefix=locked)
        self.assertEqual(result.status, 0, result)
        self.assertTrue(os.path.exists(lock), "another program's lock file is left alone")

    def test_waits_for_the_port_to_appear(self):
        # A wait longer than the clock can hold (1e10 s) waits without end, as any other.
        for wait in ("20", "1e10"):
            with self.subTest(wait=wait):
                name = "sim-" + wait
                link = self.scratch.file(name + ".link")
                process, started = self.start_vardek("read", "--port", link, "--wait", wait)
                time.sleep(0.5)
                self.simulator(SAMPLE_IMAGE, name=name)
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
