"""vardek preview: the audio of a file or of the device, decoded by multimon-ng and read
by sox, and its write failures; vardek tones --svg rendered by rsvg-convert."""

import os
import pty
import resource
import shutil
import subprocess
import wave
import xml.etree.ElementTree as ElementTree

import cli_harness
import harness
from harness import SAMPLE_DTMF1, SAMPLE_DTMF2, SAMPLE_IMAGE, SAMPLE_NUMBERS, format_param_file

TOOL_SECONDS = 60


def tool(*args):
    """A checking tool's run, bounded; its stdout as text."""
    process = subprocess.run(list(args), stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=TOOL_SECONDS)
    if process.returncode != 0:
        raise AssertionError("%s failed: %r" % (args[0], process.stderr[-2000:]))
    return process.stdout.decode("utf-8", "replace")


def dtmf_digits(path):
    """The digits multimon-ng hears in a WAV file, in order."""
    out = tool("multimon-ng", "-q", "-c", "-a", "DTMF", "-t", "wav", path)
    return "".join(line.split(":", 1)[1].strip() for line in out.splitlines()
                   if line.startswith("DTMF:"))


def sample_period_ms():
    """The sample's periods in playing order (ON first): dial, ring, busy, congestion."""
    toff1, ton1, _, ton2 = SAMPLE_NUMBERS[0:4]
    periods = [ton1 + toff1 + ton2 + 1000]
    for first in (4, 7, 10):
        periods.append(SAMPLE_NUMBERS[first] + SAMPLE_NUMBERS[first + 1])
    return periods


class PreviewTest(cli_harness.CliCase):
    def setUp(self):
        super().setUp()
        for program in ("multimon-ng", "sox", "rsvg-convert"):
            if shutil.which(program) is None:
                self.fail("%s is needed (scripts/lib/packages.sh's test packages)" % program)
        self.write_dek_var(format_param_file(SAMPLE_IMAGE))

    def test_the_whole_preview_is_a_telephone_wav_holding_both_strings(self):
        result = self.vardek("preview", "-o", "dek.wav")
        self.assertEqual((result.status, result.stdout, result.stderr), (0, b"", ""), result)
        with wave.open(self.scratch.file("dek.wav")) as audio:
            self.assertEqual((audio.getnchannels(), audio.getsampwidth(), audio.getframerate()),
                             (1, 2, 8000))
            # Each tone two periods, both strings at 100 + 100 ms a digit, and a second
            # of silence between two of the six parts.
            digits_ms = 200 * (len(SAMPLE_DTMF1) + len(SAMPLE_DTMF2))
            total_ms = 2 * sum(sample_period_ms()) + digits_ms + 5 * 1000
            self.assertEqual(audio.getnframes(), total_ms * 8)
        self.assertEqual(dtmf_digits(self.scratch.file("dek.wav")), SAMPLE_DTMF1 + SAMPLE_DTMF2)

    def test_each_string_alone_and_at_the_fastest_q24_timing(self):
        for tone, digits in (("dtmf1", SAMPLE_DTMF1), ("dtmf2", SAMPLE_DTMF2)):
            for timing in ("100,100", "40,40"):
                with self.subTest(tone=tone, timing=timing):
                    result = self.vardek("preview", "DEK.VAR", "--tone", tone, "--digit-ms",
                                         timing, "-o", "digits.wav")
                    self.assertEqual(result.status, 0, result)
                    self.assertEqual(dtmf_digits(self.scratch.file("digits.wav")), digits)

    def test_standard_output_is_the_same_file_and_sox_reads_the_tone(self):
        piped = self.vardek("preview", "--tone", "busy", "--seconds", "3", "-o", "-")
        self.assertEqual(piped.status, 0, piped)
        saved = self.vardek("preview", "--tone", "busy", "--seconds", "3", "-o", "busy.wav")
        self.assertEqual(saved.status, 0, saved)
        self.assertEqual(piped.stdout, harness.read_file(self.scratch.file("busy.wav")))
        stat = subprocess.run(["sox", self.scratch.file("busy.wav"), "-n", "stat"],
                              capture_output=True, timeout=TOOL_SECONDS).stderr.decode()
        fields = dict(line.split(":", 1) for line in stat.splitlines() if ":" in line)
        self.assertAlmostEqual(float(fields["Length (seconds)"]), 3.0, places=3)
        self.assertAlmostEqual(float(fields["Rough   frequency"]), SAMPLE_NUMBERS[9], delta=5)

    def test_standard_output_on_a_terminal_is_refused(self):
        master, slave = pty.openpty()
        try:
            process = subprocess.run(
                [harness.VARDEK, "preview", "-o", "-"], cwd=self.scratch.path,
                env=cli_harness.cli_env(), stdin=subprocess.DEVNULL, stdout=slave,
                stderr=subprocess.PIPE, start_new_session=True, timeout=cli_harness.RUN_SECONDS)
            os.set_blocking(master, False)
            try:
                shown = os.read(master, 4096)
            except BlockingIOError:
                shown = b""
        finally:
            os.close(master)
            os.close(slave)
        self.assertEqual(process.returncode, 2, process.stderr)
        self.assertEqual(process.stderr.decode(), "vardek: dati audio non scritti su un "
                         "terminale: usare -o FILE o una pipe\n")
        self.assertEqual(shown, b"")

    def test_other_formats_by_extension_and_another_rate(self):
        for name, kind in (("dek.flac", "flac"), ("dek.ogg", "vorbis"), ("dek.au", "au"),
                           ("dek.AIFF", "aiff")):
            with self.subTest(name):
                result = self.vardek("preview", "--rate", "16000", "-o", name)
                self.assertEqual(result.status, 0, result)
                path = self.scratch.file(name)
                self.assertEqual(tool("soxi", "-t", path).strip(), kind)
                self.assertEqual(tool("soxi", "-r", path).strip(), "16000")

    def test_the_device_is_previewed_with_port(self):
        device = harness.build_image(SAMPLE_NUMBERS, "0612345678", "1234#")
        sim = self.simulator(device)
        result = self.vardek("preview", "--port", sim.link, "--tone", "dtmf1", "-o", "dev.wav")
        self.assertEqual((result.status, result.stderr), (0, ""), result)
        self.assertEqual(dtmf_digits(self.scratch.file("dev.wav")), "0612345678")
        piped = self.vardek("preview", "--port", sim.link, "--tone", "dtmf2", "-o", "-")
        self.assertEqual((piped.status, piped.stderr), (0, ""), piped)
        self.scratch.write("dev2.wav", piped.stdout)
        self.assertEqual(dtmf_digits(self.scratch.file("dev2.wav")), "1234#")

    def test_no_device_is_a_failure_with_nothing_written(self):
        result = self.vardek("preview", "--port", self.scratch.file("missing"), "-o", "x.wav")
        self.assertEqual(result.status, 1, result)
        self.assertFalse(os.path.exists(self.scratch.file("x.wav")))

    def test_a_write_failure_exits_1_and_leaves_no_partial_file(self):
        os.mkdir(self.scratch.file("folder.wav"))
        for out, cause in (("/dev/full", "disco pieno"), ("folder.wav", "cartella al posto del file")):
            with self.subTest(out):
                result = self.vardek("preview", "-o", out)
                self.assertEqual(result.status, 1, result)
                self.assertEqual(result.stderr, "vardek: %s - %s non salvato\n" % (cause, out))
        # A file-size limit stops the write half way: the old file stays whole, and no
        # temporary is left beside it.
        self.scratch.write("kept.wav", b"old")
        limited = subprocess.run(
            [harness.VARDEK, "preview", "-o", "kept.wav"], cwd=self.scratch.path,
            env=cli_harness.cli_env(), stdin=subprocess.DEVNULL, capture_output=True,
            timeout=cli_harness.RUN_SECONDS,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (20000, 20000)))
        self.assertEqual(limited.returncode, 1, limited.stderr)
        self.assertEqual(limited.stderr.decode(), "vardek: file troppo grande - kept.wav non salvato\n")
        self.assertEqual(harness.read_file(self.scratch.file("kept.wav")), b"old")
        self.assertEqual(sorted(n for n in os.listdir(self.scratch.path) if n.startswith("kept")),
                         ["kept.wav"])

    def test_a_bad_tone_or_value_exits_2_with_nothing_written(self):
        cases = [
            (["--tone", "dtmf3"], "tono sconosciuto dopo --tone: dtmf3"),
            (["--seconds", "0"], "secondi non validi (oltre 0, al massimo 300) dopo --seconds"),
            (["--seconds", "x"], "secondi non validi (oltre 0, al massimo 300) dopo --seconds"),
            (["--tone", "dtmf1", "--seconds", "2"], "--seconds non vale per una stringa DTMF"),
            (["--rate", "100"], "frequenza di campionamento non valida (4000-48000 Hz) dopo --rate: 100"),
            (["--digit-ms", "100"], "tempi non validi (ON,OFF in ms, 1-10000) dopo --digit-ms"),
            (["--digit-ms", "0,100"], "tempi non validi (ON,OFF in ms, 1-10000) dopo --digit-ms"),
        ]
        for args, message in cases:
            with self.subTest(args):
                result = self.vardek("preview", *args, "-o", "x.wav")
                self.assertEqual(result.status, 2, result)
                self.assertIn("vardek: " + message, result.stderr)
                self.assertFalse(os.path.exists(self.scratch.file("x.wav")))
        for args, message in ((["-o", "x.mp3"], "formato audio sconosciuto per x.mp3"),
                              ([], "manca -o AUDIO"),
                              (["-o", "x.opus", "--rate", "44100"], "formato opus non scritto a 44100 Hz")):
            with self.subTest(args):
                result = self.vardek("preview", *args)
                self.assertEqual(result.status, 2, result)
                self.assertIn("vardek: " + message, result.stderr)
                self.assertFalse(os.path.exists(self.scratch.file("x.mp3")))
                self.assertFalse(os.path.exists(self.scratch.file("x.opus")))


    def rendered(self, svg_name):
        """The PNG rsvg-convert makes of an SVG file, once an XML parser has taken it as a
        browser must: well formed, its root the svg element of the SVG namespace."""
        root = ElementTree.parse(self.scratch.file(svg_name)).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        png = self.scratch.file(svg_name + ".png")
        tool("rsvg-convert", "-o", png, self.scratch.file(svg_name))
        return harness.read_file(png)

    def test_tones_svg_of_a_file_and_of_the_device_render(self):
        result = self.vardek("tones", "--svg", "tones.svg")
        self.assertEqual((result.status, result.stdout, result.stderr), (0, b"", ""), result)
        svg = harness.read_file(self.scratch.file("tones.svg")).decode()
        self.assertIn("<title>VARDEK: toni di DEK.VAR</title>", svg)
        for label in ("dial", "(centrale)", "ring", "(libero)", "busy", "(occupato)",
                      "congestion", "(anomalia)", ">%s</tspan>" % SAMPLE_DTMF1,
                      ">%s</tspan>" % SAMPLE_DTMF2):
            self.assertIn(label, svg)
        self.assertTrue(self.rendered("tones.svg").startswith(b"\x89PNG"))

        device = harness.build_image(SAMPLE_NUMBERS, "0612345678", "1234#")
        sim = self.simulator(device)
        piped = self.vardek("tones", "--port", sim.link, "--svg", "-")
        self.assertEqual((piped.status, piped.stderr), (0, ""), piped)
        self.scratch.write("device.svg", piped.stdout)
        self.assertIn(b"toni di %s</title>" % sim.link.encode(), piped.stdout)
        self.assertIn(b">0612345678</tspan>", piped.stdout)
        self.assertTrue(self.rendered("device.svg").startswith(b"\x89PNG"))

    def test_tones_svg_refusals_and_write_failure(self):
        both = self.vardek("tones", "--svg", "x.svg", "--json")
        self.assertEqual(both.status, 2, both)
        self.assertIn("vardek: --svg e --json non vanno insieme", both.stderr)
        full = self.vardek("tones", "--svg", "/dev/full")
        self.assertEqual((full.status, full.stderr), (1, "vardek: disco pieno - /dev/full non salvato\n"),
                         full)
        self.assertFalse(os.path.exists(self.scratch.file("x.svg")))


if __name__ == "__main__":
    cli_harness.main()
