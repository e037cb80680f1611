"""vardek-sim --connect against a listening Unix socket that speaks as QEMU's telnet-mode
chardev does: its negotiation first, then the guest's bytes as they are. The device's 255
must arrive doubled, --break-on must put one IAC BREAK ahead of the answer, and the end of
the connection must end the simulator."""

import socket

import harness
from harness import SAMPLE_IMAGE

QEMU_NEGOTIATION = b"\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00"
IAC_BREAK = b"\xff\xf3"
READOUT_LINES = 65


class FakeQemu:
    """The listening end: takes the simulator's connection and negotiates as QEMU does."""

    def __init__(self, path):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(1)
        self.connection = None

    def accept(self):
        self.listener.settimeout(10)
        self.connection = self.listener.accept()[0]
        self.connection.settimeout(10)
        self.connection.sendall(QEMU_NEGOTIATION)

    def receive_until(self, done):
        """What the simulator sends until done(data) holds."""
        data = b""
        while not done(data):
            chunk = self.connection.recv(4096)
            if not chunk:
                raise AssertionError("connection closed after %r" % data)
            data += chunk
        return data

    def close(self):
        for end in (self.connection, self.listener):
            if end is not None:
                end.close()


def lines(count):
    return lambda data: data.count(b"\r\n") >= count


class ConnectTest(harness.Case):
    def connected(self, args):
        path = self.scratch.file("com1.sock")
        qemu = FakeQemu(path)
        self.addCleanup(qemu.close)
        sim = harness.ConnectedSimulator(self.scratch, path, SAMPLE_IMAGE, args)
        self._teardown.append(sim.stop)
        # The connection waits in the listener's backlog until it is accepted.
        sim.start()
        qemu.accept()
        return qemu, sim

    def test_bytes_255_pass_both_ways(self):
        qemu, sim = self.connected(["--reply-byte", "255"])
        # QEMU passes the guest's 255 as it is; towards QEMU it must be doubled.
        qemu.connection.sendall(b"\xffZ05 B0\r")
        self.assertEqual(qemu.receive_until(lambda data: len(data) >= 2), b"\xff\xff")
        harness.wait_until(lambda: harness.sim_log_writes(sim.log()), 5, "the write")
        self.assertEqual(harness.sim_log_writes(sim.log()), [(5, 0xB0)])
        self.assertEqual(sim.received(), b"\xffZ05 B0\r", "the negotiation is no data")

    def test_a_break_goes_ahead_of_the_first_read_out_only(self):
        qemu, _ = self.connected(["--break-on", "Y"])
        qemu.connection.sendall(b"X")
        self.assertEqual(qemu.receive_until(lines(1)), b"Err.\r\n")
        readout = b"".join(b"%d\r\n" % v for v in SAMPLE_IMAGE)
        qemu.connection.sendall(b"Y")
        first = qemu.receive_until(lines(READOUT_LINES))
        self.assertEqual(first[: len(IAC_BREAK) + len(readout)], IAC_BREAK + readout)
        qemu.connection.sendall(b"Y")
        second = qemu.receive_until(lines(READOUT_LINES))
        self.assertEqual(second[: len(readout)], readout)

    def test_the_end_of_the_connection_ends_the_simulator(self):
        qemu, sim = self.connected([])
        qemu.close()
        self.assertEqual(sim.process.wait(timeout=10), 0)
        events = [event for _, event in harness.sim_log_events(sim.log())]
        self.assertEqual(events[-2:], ["closed by the far end", "connection closed"])


if __name__ == "__main__":
    harness.main()
