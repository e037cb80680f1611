"""The guest in QEMU: COM1 and COM2 (the guest's /dev/ttyS0 and /dev/ttyS1) on telnet-mode
Unix sockets, where a vardek-sim can connect or nothing does; the guest's console on the
third UART, joined by console_relay.py to an 80x25 tmux pane. Commands go to the guest's
agent through the relay; the keys of the program's runs go through tmux. A USB guest also
has QEMU's emulated FTDI adapter on an xHCI controller, its line on a socket of the same
kind, and QEMU's monitor on a Unix socket to pull the adapter out and plug it back."""

import os
import re
import select
import socket
import subprocess
import sys
import time

import harness

HERE = os.path.dirname(os.path.abspath(__file__))
# With KVM the guest is up in about a second; a KVM that does not run guests (some
# nested set-ups) shows nothing at all, and the guest is started again under TCG.
KVM_BOOT_SECONDS = 8
BOOT_SECONDS = 60
# The adapter's QEMU device, as the monitor names it. always-plugged: without it QEMU
# plugs the adapter in only while a client is connected to its socket, and each
# simulator's end would pull it out.
ADAPTER = "usb-serial,bus=xhci.0,chardev=usb,id=ftdi0,always-plugged=on"


class Guest:
    def __init__(self, scratch, guest_dir, usb=False, name="guest"):
        self.scratch = scratch
        self.guest_dir = guest_dir
        self.usb = usb
        self.com = {1: scratch.file(name + "-com1.sock"), 2: scratch.file(name + "-com2.sock")}
        self.usb_socket = scratch.file(name + "-usb.sock")
        self.monitor_socket = scratch.file(name + "-monitor.sock")
        self.console_socket = scratch.file(name + "-console.sock")
        self.inject_socket = scratch.file(name + "-inject.sock")
        self.transcript = scratch.file(name + "-console.txt")
        self.name = name
        self.qemu = None
        self.terminal = None
        self.accel = None
        self.next_id = 0

    # -- life cycle

    def start(self, accels=None):
        """Boots the guest; `accels` the accelerators to try in order (by default the one
        that booted it before, else KVM where /dev/kvm is usable, then TCG)."""
        if not accels:
            accels = [self.accel] if self.accel else ["kvm", "tcg"] if self.kvm_usable() else ["tcg"]
        for accel in accels:
            self.boot(accel)
            timeout = KVM_BOOT_SECONDS if accel == "kvm" else BOOT_SECONDS
            try:
                self.wait_text("@@ready", 0, timeout)
                self.accel = accel
                return
            except AssertionError:
                self.stop()
                if accel == accels[-1]:
                    raise AssertionError("the guest did not start:\n" + self.tail())

    @staticmethod
    def kvm_usable():
        return os.access("/dev/kvm", os.R_OK | os.W_OK)

    def boot(self, accel):
        for path in list(self.com.values()) + [
            self.usb_socket,
            self.monitor_socket,
            self.console_socket,
            self.inject_socket,
            self.transcript,
        ]:
            if os.path.exists(path):
                os.remove(path)
        command = [
            "qemu-system-x86_64", "-accel", accel, "-m", "256", "-smp", "1",
            "-display", "none", "-nodefaults", "-no-user-config", "-nic", "none",
            "-no-reboot",
            "-kernel", os.path.join(self.guest_dir, "vmlinuz"),
            "-initrd", os.path.join(self.guest_dir, "initrd.gz"),
            "-append", "console=ttyS2 loglevel=1 panic=-1",
        ]  # fmt: skip
        for number, path in self.com.items():
            command += [
                "-chardev", "socket,id=com%d,path=%s,server=on,wait=off,telnet=on" % (number, path),
                "-serial", "chardev:com%d" % number,
            ]  # fmt: skip
        command += [
            "-chardev", "socket,id=console,path=%s,server=on,wait=off" % self.console_socket,
            "-serial", "chardev:console",
        ]  # fmt: skip
        if self.usb:
            command += [
                "-monitor", "unix:%s,server=on,wait=off" % self.monitor_socket,
                "-chardev", "socket,id=usb,path=%s,server=on,wait=off,telnet=on" % self.usb_socket,
                "-device", "qemu-xhci,id=xhci",
                "-device", ADAPTER,
            ]  # fmt: skip
        else:
            command += ["-monitor", "none"]
        with open(self.qemu_log(accel), "wb") as out:
            self.qemu = subprocess.Popen(
                command, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT
            )
        harness.wait_until(
            lambda: os.path.exists(self.console_socket) or self.qemu.poll() is not None,
            10,
            "QEMU's console socket",
        )
        if self.qemu.poll() is not None:
            raise AssertionError("QEMU ended at start: " + self.qemu_output(accel))
        self.terminal = harness.Terminal(
            self.scratch,
            args=[
                os.path.join(HERE, "console_relay.py"),
                self.console_socket,
                self.inject_socket,
                self.transcript,
            ],
            program=sys.executable,
        )
        self.terminal.start()

    def qemu_log(self, accel):
        return self.scratch.file("%s-qemu-%s.txt" % (self.name, accel))

    def qemu_output(self, accel):
        return (harness.read_file(self.qemu_log(accel)) or b"").decode(errors="replace")

    def stop(self):
        if self.qemu is not None and self.qemu.poll() is None:
            self.qemu.terminate()
            try:
                self.qemu.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.qemu.kill()
                self.qemu.wait(timeout=10)
        self.qemu = None
        if self.terminal is not None:
            self.terminal.close()
            self.terminal = None

    # -- the USB adapter

    def monitor(self, command):
        """Runs a command of QEMU's human monitor; returns what it answered."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as monitor:
            monitor.connect(self.monitor_socket)
            answer = b""
            for line in (None, command):
                if line is not None:
                    monitor.sendall(line.encode() + b"\n")
                    answer = b""
                # Each answer ends with the next prompt.
                while not answer.endswith(b"(qemu) "):
                    if not select.select([monitor], [], [], 10)[0]:
                        raise AssertionError("QEMU's monitor did not answer %r" % command)
                    data = monitor.recv(4096)
                    if not data:
                        raise AssertionError("QEMU's monitor closed on %r" % command)
                    answer += data
        # The monitor echoes the command line with terminal escapes; the answer follows it.
        text = answer.decode(errors="replace").rsplit("(qemu) ", 1)[0]
        return text.split("\n", 1)[1].strip() if "\n" in text else ""

    def unplug(self):
        """Pulls the adapter out."""
        answer = self.monitor("device_del ftdi0")
        if answer:
            raise AssertionError("device_del: " + answer)

    def plug(self):
        """Plugs the adapter back in."""
        answer = self.monitor("device_add " + ADAPTER)
        if answer:
            raise AssertionError("device_add: " + answer)

    # -- the console

    def output(self, start=0):
        data = harness.read_file(self.transcript) or b""
        return data[start:].decode("utf-8", "replace").replace("\r", "")

    def size(self):
        return len(harness.read_file(self.transcript) or b"")

    def tail(self, characters=2000):
        return self.output()[-characters:]

    def wait_text(self, pattern, start, timeout):
        """Waits until the console's output from `start` on matches `pattern` (a regular
        expression); returns the match."""
        return harness.wait_until(
            lambda: re.search(pattern, self.output(start)), timeout, repr(pattern)
        )

    def inject(self, data):
        """Sends bytes to the guest's console, as a terminal sends the keys typed on it."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as inject:
            inject.connect(self.inject_socket)
            inject.sendall(data)

    def send(self, command):
        """Starts COMMAND in the guest; returns what wait_done needs."""
        self.next_id += 1
        start = self.size()
        self.inject(b"%d %s\n" % (self.next_id, command.encode()))
        return self.next_id, start

    def wait_done(self, handle, timeout=30):
        """The exit status of a command started by send, and its output."""
        number, start = handle
        match = self.wait_text(r"@@done %d (\d+)\n" % number, start, timeout)
        text = self.output(start)
        return int(match.group(1)), text[: text.index("@@done %d " % number)]

    def run(self, command, timeout=30):
        return self.wait_done(self.send(command), timeout)

    def check(self, command, timeout=30):
        """The output of a command that must succeed."""
        status, text = self.run(command, timeout)
        if status != 0:
            raise AssertionError("guest: %r ended with %d: %s" % (command, status, text))
        return text
