#!/usr/bin/env python3
"""Feeds halving_tally its example with pauses, through a pipe and through a
pseudo-terminal, and checks that it waits for the rest: the answer 19, status
0, nothing on the error stream, and less CPU time than a third of the wall time, so
that a program that spins on a read that would block fails too. Each is
handed over as a shell hands it, then non-blocking, as a Node process leaves
the pipe or terminal that it reads (where a read that would block fails for a
native program, and the WebAssembly runner must wait). Usage: slow-input.py
[--blocking] COMMAND [ARG...], the command that starts halving_tally;
--blocking leaves out the non-blocking cases."""

import os
import pty
import subprocess
import sys
import threading
import time

PAUSE = 0.4
PARTS = ["5 10 7 7", " 7", " 7 7"]


def run(command, stdin, blocking, feed):
    """Runs command with stdin, feeds it, and gives its output, error,
    status, wall and CPU time."""
    before = os.times()
    os.set_blocking(stdin, blocking)
    start = time.monotonic()
    child = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(stdin)
    try:
        feed()
    except BrokenPipeError:  # it stopped reading
        pass
    out, err = child.communicate(timeout=60)
    wall = time.monotonic() - start
    after = os.times()
    cpu = after.children_user - before.children_user + after.children_system - before.children_system
    return out.decode(), err.decode(), child.returncode, wall, cpu


def through_pipe(command, blocking):
    read, write = os.pipe()

    def feed():
        for part in PARTS:
            time.sleep(PAUSE)
            os.write(write, part.encode())
        os.close(write)

    return run(command, read, blocking, feed)


def through_terminal(command, blocking):
    master, slave = pty.openpty()
    # What the terminal echoes is read and dropped, so that it never fills.
    drain = threading.Thread(target=lambda: drop(master), daemon=True)
    drain.start()

    def feed():
        for part in PARTS:
            time.sleep(PAUSE)
            os.write(master, (part + "\n").encode())
        os.write(master, b"\x04")  # Ctrl-D at the start of a line: the end

    result = run(command, slave, blocking, feed)
    os.close(master)
    return result


def drop(fd):
    try:
        while os.read(fd, 4096):
            pass
    except OSError:
        pass


def main():
    command = sys.argv[1:]
    modes = [True, False]
    if command[:1] == ["--blocking"]:
        command, modes = command[1:], [True]
    if not command:
        print("usage: slow-input.py [--blocking] COMMAND [ARG...]", file=sys.stderr)
        sys.exit(2)
    failed = False
    for blocking in modes:
        for how, through in (("a slow pipe", through_pipe), ("a terminal", through_terminal)):
            if not blocking:
                how += ", non-blocking"
            failed |= not check(how, *through(command, blocking))
    sys.exit(1 if failed else 0)


def check(how, out, err, status, wall, cpu):
    if (out, err, status) != ("19", "", 0):
        print(f"from {how}: status {status}, output {out!r}, error {err!r}", file=sys.stderr)
        return False
    if cpu > wall / 3:
        print(f"from {how}: spins, {cpu:.2f} s of CPU in {wall:.2f} s", file=sys.stderr)
        return False
    print(f"from {how}: 19, status 0, {cpu:.2f} s of CPU in {wall:.2f} s")
    return True


main()
