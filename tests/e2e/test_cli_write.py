"""vardek diff and vardek write against vardek-sim: the plan, the bytes sent and their
acknowledgements, the verify, the log, and the faults of a device."""

import os
import signal
import stat
import time

import cli_harness
import harness
from cli_harness import log_lines, sim_requests
from harness import SAMPLE_IMAGE, format_param_file

# The device differs from the file at these indices (file value, device value).
DIFFERENCES = {i: (SAMPLE_IMAGE[i], device) for i, device in {3: 200, 30: 9, 63: 0}.items()}


def device_image():
    image = list(SAMPLE_IMAGE)
    for index, (_, device) in DIFFERENCES.items():
        image[index] = device
    return image


def plan_lines():
    from_field = {3: "centrale.ton1", 30: "dtmf1", 63: "dtmf2"}
    return b"".join(b"%d %d %d %s\n" % (i, SAMPLE_IMAGE[i], device_image()[i],
                                        from_field[i].encode()) for i in sorted(DIFFERENCES))


class DiffTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.write_dek_var(format_param_file(SAMPLE_IMAGE))

    def test_lists_each_differing_index_and_exits_3(self):
        sim = self.simulator(device_image())
        result = self.vardek("diff", "--port", sim.link)
        self.assertEqual((result.status, result.stdout), (3, plan_lines()), result)
        self.assertEqual(result.stderr, "", "diff shows no progress")

        result = self.vardek("diff", "--json", "--port", sim.link)
        self.assertEqual(result.status, 3, result)
        self.assertEqual(result.json(), {
            "file": "DEK.VAR", "port": sim.link, "equal": False,
            "differences": [
                {"index": 3, "file": 1, "device": 200, "field": "centrale.ton1"},
                {"index": 30, "file": 2, "device": 9, "field": "dtmf1"},
                {"index": 63, "file": 255, "device": 0, "field": "dtmf2"},
            ]})
        self.assertEqual(sim_requests(sim, b"Z"), 0)

    def test_an_equal_device_exits_0_with_nothing_on_stdout(self):
        sim = self.simulator(SAMPLE_IMAGE)
        self.scratch.write("other.var", harness.lenient_param_file(SAMPLE_IMAGE))
        result = self.vardek("diff", "other.var", "--port", sim.link)
        self.assertEqual((result.status, result.stdout), (0, b""), result)

    def test_a_missing_file_is_a_failure_before_the_device_is_touched(self):
        sim = self.simulator(SAMPLE_IMAGE)
        result = self.vardek("diff", "missing.var", "--port", sim.link)
        self.assertEqual((result.status, result.stdout), (1, b""), result)
        self.assertIn("missing.var", result.stderr)
        self.assertEqual(harness.sim_log_traffic(sim.log()), [])


class WriteTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        self.write_dek_var(format_param_file(SAMPLE_IMAGE))
        self.log = self.scratch.file("write.log")

    def test_writes_the_differing_bytes_verifies_and_logs(self):
        sim = self.simulator(device_image())
        result = self.vardek("write", "--log", self.log, "--port", sim.link)
        self.assertEqual((result.status, result.stdout), (0, plan_lines()), result)
        self.assertEqual(sim.eeprom(), SAMPLE_IMAGE)
        self.assertEqual(harness.sim_log_writes(sim.log()),
                         [(i, SAMPLE_IMAGE[i]) for i in sorted(DIFFERENCES)])
        self.assertEqual(sim_requests(sim, b"Y"), 2, "the plan's read-out and the verify")
        self.assertEqual(log_lines(self.log), [
            [sim.link, "3", "200", "1", "ack"],
            [sim.link, "30", "9", "2", "ack"],
            [sim.link, "63", "0", "255", "ack"],
            [sim.link, "verify", "match"],
        ])
        # Appended to: a second run that finds nothing to do adds its verify line.
        result = self.vardek("write", "--log", self.log, "--port", sim.link)
        self.assertEqual((result.status, result.stdout), (0, b""), result)
        self.assertEqual(log_lines(self.log)[-1], [sim.link, "verify", "match"])
        self.assertEqual(len(log_lines(self.log)), 5)

    def test_a_file_without_exactly_64_numbers_is_never_sent(self):
        sim = self.simulator(device_image())
        cases = [
            ("empty", b"", "ne contiene 0"),
            ("cut short", format_param_file(SAMPLE_IMAGE[:63]), "ne contiene 63"),
            ("one too many", format_param_file(SAMPLE_IMAGE + [0]), "ne contiene 65"),
        ]
        for name, data, count in cases:
            with self.subTest(name):
                self.scratch.write("rack.var", data)
                result = self.vardek("write", "rack.var", "--port", sim.link)
                self.assertEqual((result.status, result.stdout), (1, b""), result)
                self.assertEqual(result.stderr,
                                 "vardek: rack.var non contiene esattamente 64 numeri: %s "
                                 "(--force per inviarlo comunque)\n" % count)
        self.assertEqual(harness.sim_log_traffic(sim.log()), [], "the device was not touched")

        # With --force the file is sent as read (the missing index as 0), with a warning.
        self.scratch.write("rack.var", format_param_file(SAMPLE_IMAGE[:63]))
        result = self.vardek("write", "rack.var", "--force", "-q", "--port", sim.link)
        self.assertEqual(result.status, 0, result)
        self.assertIn("attenzione: rack.var non contiene esattamente 64 numeri", result.stderr)
        self.assertEqual(sim.eeprom(), SAMPLE_IMAGE[:63] + [0])

    def test_dry_run_sends_no_write_command(self):
        sim = self.simulator(device_image())
        result = self.vardek("write", "--dry-run", "--port", sim.link)
        self.assertEqual((result.status, result.stdout), (3, plan_lines()), result)
        self.assertEqual(sim_requests(sim, b"Z"), 0)
        self.assertEqual(sim.eeprom(), device_image())

        equal = self.simulator(SAMPLE_IMAGE, name="equal")
        result = self.vardek("write", "--dry-run", "--port", equal.link)
        self.assertEqual((result.status, result.stdout), (0, b""), result)

    def test_no_verify_reads_the_device_once(self):
        sim = self.simulator(device_image())
        result = self.vardek("write", "--no-verify", "--log", self.log, "--port", sim.link)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(sim_requests(sim, b"Y"), 1)
        self.assertEqual(log_lines(self.log)[-1], [sim.link, "verify", "skipped"])

    def test_json_reports_the_whole_run(self):
        sim = self.simulator(device_image())
        result = self.vardek("write", "--json", "-q", "--port", sim.link)
        self.assertEqual((result.status, result.stderr), (0, ""), result)
        document = result.json()
        self.assertEqual([d["index"] for d in document["plan"]], sorted(DIFFERENCES))
        self.assertEqual(document["written"], [
            {"index": i, "old": d, "new": f, "acknowledged": True, "resent": False,
             "acknowledged_twice": False}
            for i, (f, d) in sorted(DIFFERENCES.items())])
        self.assertEqual((document["unconfirmed"], document["unsent"], document["verify"],
                          document["verify_differences"], document["signal"],
                          document["status"], document["dry_run"]),
                         ([], [], "match", [], None, 0, False))

    def test_unacknowledged_bytes_are_sent_twice_and_end_with_status_4(self):
        # Two differing bytes; the device stores them but its reply is wrong, which is
        # refused at once: two bytes in a row it answers the probe but confirms no write,
        # and the verify is skipped. (A missing reply, five seconds a try, is tested in
        # virtual time: tests/cli/write_command_test.cpp.)
        file_image = list(device_image())
        file_image[3], file_image[30] = SAMPLE_IMAGE[3], SAMPLE_IMAGE[30]
        self.write_dek_var(format_param_file(file_image))
        sim = self.simulator(device_image(), ["--reply-byte", "21"])
        result = self.vardek("write", "--log", self.log, "--port", sim.link)
        self.assertEqual(result.status, 4, result)
        self.assertEqual(sim_requests(sim, b"Z"), 4, "each byte sent twice")
        self.assertEqual(log_lines(self.log), [
            [sim.link, "3", "200", "1", "noack"],
            [sim.link, "30", "9", "2", "noack"],
            [sim.link, "verify", "skipped"],
        ])
        self.assertIn("scrittura non confermata agli indici: 3 30", result.stderr)
        self.assertIn("VARDEK risponde alla prova ma non conferma le scritture", result.stderr)
        self.assertLess(result.seconds, 5, result)

    def test_a_device_pulled_out_mid_write_leaves_a_true_log(self):
        sim = self.simulator(device_image(), ["--pace", "--ack-delay", "300"])
        process, started = self.start_vardek("write", "--log", self.log, "--port", sim.link)
        harness.wait_until(lambda: harness.sim_log_writes(sim.log()), 20, "the first write")
        sim.process.kill()
        sim.process.wait(timeout=5)
        result = cli_harness.finish(process, started)
        self.assertEqual(result.status, 4, result)
        lines = log_lines(self.log)
        self.assertEqual(lines[-1], [sim.link, "verify", "mismatch"])
        acknowledged = [int(line[1]) for line in lines[:-1] if line[4] == "ack"]
        stored = [index for index, _ in harness.sim_log_writes(sim.log())]
        self.assertEqual(acknowledged, [i for i in stored if i in acknowledged])
        self.assertTrue(set(acknowledged) <= set(stored), (lines, stored))
        self.assertNotIn(3, acknowledged, "the device went before acknowledging index 3")
        self.assertIn("non inviati gli indici: 30 63", result.stderr)
        self.assertLess(result.seconds, 10, "no 5-second wait per byte once the port is gone")

    def test_a_signal_lets_the_byte_in_flight_finish(self):
        for number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=number):
                if os.path.exists(self.log):
                    os.remove(self.log)
                sim = self.simulator(device_image(), ["--pace", "--ack-delay", "800"],
                                     name="sig%d" % number)
                process, started = self.start_vardek("write", "--log", self.log,
                                                     "--port", sim.link)
                harness.wait_until(lambda: sim_requests(sim, b"Z"), 20, "the first command")
                process.send_signal(number)
                result = cli_harness.finish(process, started)
                self.assertEqual(result.status, 128 + number, result)
                self.assertEqual(log_lines(self.log), [
                    [sim.link, "3", "200", "1", "ack"],
                    [sim.link, "verify", "skipped"],
                ])
                self.assertEqual(harness.sim_log_writes(sim.log()), [(3, 1)])
                self.assertIn("indici confermati: 3", result.stderr)
                self.assertIn("non inviati gli indici: 30 63", result.stderr)
                self.assertEqual(sim_requests(sim, b"Y"), 1, "no verify after a signal")
                sim.stop()

    def test_a_signal_during_the_verify_ends_it_with_a_true_record(self):
        sim = self.simulator(device_image(), ["--pace"])
        process, started = self.start_vardek("write", "--log", self.log, "--port", sim.link)
        harness.wait_until(lambda: sim_requests(sim, b"Y") == 2, 20, "the verify's request")
        process.send_signal(signal.SIGTERM)
        result = cli_harness.finish(process, started)
        self.assertEqual(result.status, 128 + signal.SIGTERM, result)
        self.assertEqual([line[-1] for line in log_lines(self.log)],
                         ["ack", "ack", "ack", "skipped"])
        self.assertIn("indici confermati: 3 30 63", result.stderr)

    def test_a_log_that_cannot_be_opened_stops_the_run_before_anything_is_sent(self):
        fifo = self.scratch.file("log.fifo")
        os.mkfifo(fifo)
        cases = [
            ("a folder", self.scratch.path, "Is a directory"),
            # Opening a FIFO without a reader would wait for one for ever.
            ("a FIFO without a reader", fifo, "No such device or address"),
        ]
        sim = self.simulator(device_image())
        for name, log, cause in cases:
            with self.subTest(name):
                result = self.vardek("write", "--log", log, "--port", sim.link)
                self.assertEqual((result.status, result.stdout), (1, b""), result)
                self.assertIn("registro non apribile: %s (%s)" % (log, cause), result.stderr)
                self.assertEqual(harness.sim_log_traffic(sim.log()), [])

    def test_a_log_line_that_cannot_be_written_stops_the_update_and_fails_it(self):
        if os.geteuid() != 0:
            self.skipTest("making a device node (mknod) needs root")
        # The full device (1:7), made in the scratch folder: every write fails with ENOSPC.
        full = self.scratch.file("full")
        os.mknod(full, 0o666 | stat.S_IFCHR, os.makedev(1, 7))
        sim = self.simulator(device_image())
        result = self.vardek("write", "--log", full, "--port", sim.link)
        self.assertEqual(result.status, 4, result)
        self.assertEqual(result.stderr.count("registro non scritto: %s (No space left on device)"
                                             % full), 1, result)
        self.assertEqual(harness.sim_log_writes(sim.log()), [(3, SAMPLE_IMAGE[3])],
                         "the update stops after the byte that could not be recorded")
        self.assertIn("non inviati gli indici: 30 63", result.stderr)
        self.assertEqual(sim_requests(sim, b"Y"), 1, "no verify")

if __name__ == "__main__":
    cli_harness.main()
