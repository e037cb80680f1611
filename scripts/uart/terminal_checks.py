"""The interactive program on the guest's serial console under the terminal types met there:
TERM=vt100 (minicom's VT102 emulation, many console servers) and TERM=linux, each driven
with the function keys its own terminfo entry says that terminal sends, and every byte the
program sent to the console in the session kept and summed up."""

import os
import re
import subprocess

import harness
from guest_checks import PROGRAM, SOFT_KEYS_WITH_DEVICE, CheckBase, Run, update_done, write_commands
from harness import FORM_HEADER, SAMPLE_IMAGE, format_param_file

TERMINALS = ("vt100", "linux")

# A control sequence: CSI with its parameters, OSC up to its end, another Esc sequence, or
# a lone control character other than CR and LF.
SEQUENCE = re.compile(
    rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[ -/]*[0-~]"
    rb"|[\x00-\x09\x0b\x0c\x0e-\x1f\x7f]"
)


def terminfo_key(term, capability):
    """The bytes a terminal sends for a key, from its terminfo entry here."""
    return subprocess.run(
        ["tput", "-T", term, capability], check=True, capture_output=True
    ).stdout


def printable(data):
    """Bytes with Esc as "ESC" and other control characters as ^X."""
    text = ""
    for byte in data:
        if byte == 0x1B:
            text += "ESC"
        elif byte < 0x20 or byte == 0x7F:
            text += "^" + chr(byte ^ 0x40)
        else:
            text += chr(byte)
    return text


def key_text(data):
    """A key's bytes as the docs write them: ESC O Q."""
    return " ".join(printable(bytes([byte])) for byte in data)


def sequence_shapes(data):
    """The distinct control sequences in `data`, in their first order: cursor motions with
    their numbers as "n", modes and attributes exactly as sent."""
    shapes = []
    for match in SEQUENCE.finditer(data):
        sequence = match.group()
        if sequence.startswith(b"\x1b[") and sequence[-1:] not in (b"m", b"h", b"l", b"c", b"q"):
            sequence = re.sub(rb"[0-9]+", b"n", sequence)
        shape = printable(sequence)
        if shape not in shapes:
            shapes.append(shape)
    return shapes


def foreign_to_vt100(shapes):
    """What a VT100 would not understand: colours and attributes beyond bold, underline,
    blink and reverse, OSC, the cursor style, the alternate screen."""
    foreign = []
    for shape in shapes:
        attributes = re.fullmatch(r"ESC\[([0-9;]*)m", shape)
        if attributes:
            if not set(filter(None, attributes.group(1).split(";"))) <= {"0", "1", "4", "5", "7"}:
                foreign.append(shape)
        elif shape.startswith("ESC]") or shape.endswith(" q") or re.search(r"\?(1049|47)[hl]", shape):
            foreign.append(shape)
    return foreign


def foreign_to_linux(shapes):
    """What the Linux console would show as text or take for something else: OSC and the
    cursor style (DECSCUSR)."""
    return [shape for shape in shapes if shape.startswith("ESC]") or shape.endswith(" q")]


FOREIGN = {"vt100": foreign_to_vt100, "linux": foreign_to_linux}


class TerminalChecks(CheckBase):
    def __init__(self, report, scratch, guest, output_dir):
        super().__init__(report, scratch, guest)
        self.output_dir = output_dir

    def session(self, term):
        """Form, Esc, F2 (the update), F1 (save), F10 (end), the keys as `term` sends them."""
        report, guest = self.report, self.guest
        keys = {name: terminfo_key(term, name) for name in ("kf1", "kf2", "kf10")}
        device_image = list(SAMPLE_IMAGE)
        # Index 63 among them: the update's last row stays on the screen only when it writes.
        device_image[4], device_image[30], device_image[63] = 170, 9, 0
        device = self.device(1, device_image)
        self.put_file("/w/DEK.VAR", SAMPLE_IMAGE)
        guest.check("clear")
        start = guest.size()

        run = Run(guest, "env TERM=%s %s" % (term, PROGRAM), clear=False)
        run.wait_row(4, FORM_HEADER, timeout=60)
        guest.inject(b"\x1b")
        run.wait_row(25, SOFT_KEYS_WITH_DEVICE)
        guest.inject(keys["kf2"])
        rows = run.wait_for(update_done, timeout=60)
        guest.inject(keys["kf1"])
        run.wait_for("Copia parametri su file DEK.VAR")
        run.wait_for(lambda rows: rows[19].strip() == "", timeout=10)
        guest.inject(keys["kf10"])
        status, restored = run.finish()

        changes = [(i, SAMPLE_IMAGE[i]) for i in range(64) if SAMPLE_IMAGE[i] != device_image[i]]
        sent = device.received()[2:]
        saved = self.get_file("/w/DEK.VAR")
        report.check(
            "console TERM=%s: form, F2 (%s), F1 (%s), F10 (%s) from its terminfo; the device "
            "receives the changed bytes, file and EEPROM as the file, console restored"
            % (term, key_text(keys["kf2"]), key_text(keys["kf1"]), key_text(keys["kf10"])),
            status == 0
            and restored
            and sent == write_commands(changes)
            and device.eeprom() == SAMPLE_IMAGE
            and saved == format_param_file(SAMPLE_IMAGE),
            "status %d, restored %s, device received %r, EEPROM %s, file %s\n%s"
            % (status, restored, sent, device.eeprom(), saved, harness.dump(rows)),
        )

        session = (harness.read_file(guest.transcript) or b"")[start:]
        session = session[: session.find(b"@@vardek ")]
        path = os.path.join(self.output_dir, "console-%s.bytes" % term)
        with open(path, "wb") as out:
            out.write(session)
        shapes = sequence_shapes(session)
        foreign = FOREIGN[term](shapes)
        report.check(
            "console TERM=%s: the session's bytes hold nothing that terminal lacks" % term,
            session and not foreign,
            "%d bytes; foreign to %s: %s" % (len(session), term, " ".join(foreign)),
        )
        report.detail(
            "%d bytes sent to the console, kept in %s; control sequences: %s"
            % (len(session), path, " ".join(shapes))
        )

    def run(self):
        for term in TERMINALS:
            self.scenario("console TERM=%s" % term, lambda term=term: self.session(term))
