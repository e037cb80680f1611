"""Joins a terminal (the tmux pane it runs in) to the guest's console, QEMU's Unix socket
for the third UART: keys typed in the pane go to the guest, the guest's output is shown
in the pane and appended to a transcript file. A second way in, the Unix socket INJECT,
lets the check driver type whole command lines without going through tmux.

Usage: console_relay.py CONSOLE-SOCKET INJECT-SOCKET TRANSCRIPT
Ends when QEMU closes the console."""

import os
import select
import socket
import sys
import termios
import time
import tty


def connect(path, seconds=30):
    deadline = time.monotonic() + seconds
    while True:
        console = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            console.connect(path)
            return console
        except OSError:
            console.close()
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def main():
    console_path, inject_path, transcript_path = sys.argv[1:4]
    console = connect(console_path)
    injector = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    injector.bind(inject_path)
    injector.listen(4)
    stdin = sys.stdin.fileno()
    saved = termios.tcgetattr(stdin) if os.isatty(stdin) else None
    if saved is not None:
        tty.setraw(stdin)
    inputs = [stdin]
    clients = []
    try:
        with open(transcript_path, "ab", buffering=0) as transcript:
            while True:
                ready, _, _ = select.select([console, injector] + inputs + clients, [], [])
                if console in ready:
                    data = console.recv(65536)
                    if not data:
                        return
                    transcript.write(data)
                    os.write(sys.stdout.fileno(), data)
                if injector in ready:
                    clients.append(injector.accept()[0])
                if stdin in ready:
                    data = os.read(stdin, 4096)
                    if data:
                        console.sendall(data)
                    else:
                        inputs.remove(stdin)
                for client in [c for c in clients if c in ready]:
                    data = client.recv(4096)
                    if data:
                        console.sendall(data)
                    else:
                        clients.remove(client)
                        client.close()
    finally:
        if saved is not None:
            termios.tcsetattr(stdin, termios.TCSADRAIN, saved)


if __name__ == "__main__":
    main()
