"""The command-line mode run as a plain subprocess (no terminal, no tmux) against
vardek-sim, on top of harness.py's scratch folders, simulator and log readers.

Each run has stdin from /dev/null, stdout and stderr as pipes, TERM unset, its own session
(setsid: no controlling terminal at all) and a bounded time.
"""

import json
import os
import resource
import subprocess
import sys
import time
import unittest

import harness
from harness import format_param_file, parse_param_file  # noqa: F401 (re-exported)

RUN_SECONDS = 60


class Result:
    def __init__(self, status, stdout, stderr, seconds, cpu_seconds):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr.decode("utf-8", "replace")
        self.seconds = seconds
        # vardek's user and system time: the tests run one vardek at a time, and the
        # simulators are reaped only at their stop.
        self.cpu_seconds = cpu_seconds

    def json(self):
        return json.loads(self.stdout.decode("utf-8"))

    def __repr__(self):
        return "status %d after %.2f s\nstdout: %r\nstderr: %s" % (
            self.status, self.seconds, self.stdout[:2000], self.stderr[-3000:])


def cli_env(extra=None):
    """The environment of a run: no TERM, a UTF-8 locale, both ports on missing paths."""
    env = {k: v for k, v in os.environ.items() if k not in ("TERM", "VARDEK_COM1", "VARDEK_COM2")}
    env.update({"LC_ALL": harness.LOCALE, "LANG": harness.LOCALE,
                "VARDEK_COM1": "/nonexistent/vardek-com1",
                "VARDEK_COM2": "/nonexistent/vardek-com2"})
    env.update(extra or {})
    return env


def with_lock_folder(folder):
    """The command prefix that runs vardek in a mount namespace of its own where `folder`
    stands in for /run/lock (and so for /var/lock, its link on Debian): a test's lock
    files never reach the machine's lock folder. Needs root, as mounting does.

    The namespace's mounts are made private at its own root, reached by entering the
    namespace again (setns puts a process at the namespace's root): in a chroot whose /
    is not a mount point, as pbuilder's, `unshare --propagation private` cannot change /,
    and the bind would otherwise reach the machine's namespace through a shared mount."""
    return ["unshare", "--mount", "--propagation", "unchanged", "sh", "-c",
            'nsenter --mount=/proc/self/ns/mnt mount --make-rprivate / && '
            'mount --bind "$0" /run/lock && exec "$@"', folder]


def start(scratch, args, env=None, stdin=subprocess.DEVNULL, prefix=()):
    """vardek ARGS started in the scratch folder; the caller waits for it."""
    return subprocess.Popen(
        list(prefix) + [harness.VARDEK] + list(args), cwd=scratch.path, env=cli_env(env),
        stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        start_new_session=True)


def children_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def finish(process, started, timeout=RUN_SECONDS, cpu_before=None):
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        raise AssertionError("vardek did not end within %d s: %r" % (timeout, err[-2000:]))
    cpu = children_cpu_seconds() - cpu_before if cpu_before is not None else None
    return Result(process.returncode, out, err, time.monotonic() - started, cpu)


def sim_requests(sim, byte):
    """How many times the program sent a command starting with `byte` (b"X", b"Y", b"Z")."""
    return sum(data.count(byte) for _, direction, data in harness.sim_log_traffic(sim.log())
               if direction == "rx")


def log_lines(path):
    """The --log file as lists of fields, the time left out."""
    data = harness.read_file(path)
    return [line.split(" ")[1:] for line in (data or b"").decode().splitlines()]


class CliCase(harness.Case):
    def vardek(self, *args, env=None, timeout=RUN_SECONDS, stdin=subprocess.DEVNULL, prefix=()):
        cpu_before = children_cpu_seconds()
        started = time.monotonic()
        return finish(start(self.scratch, args, env, stdin, prefix), started, timeout, cpu_before)

    def start_vardek(self, *args, env=None):
        return start(self.scratch, args, env), time.monotonic()


def main():
    if len(sys.argv) != 3:
        print("usage: %s PATH/TO/vardek BUILD_DIR" % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    harness.VARDEK = os.path.abspath(sys.argv[1])
    harness.BUILD_DIR = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]], verbosity=2)
