#!/usr/bin/env python3
"""Feeds halving_tally its example with pauses, through a pipe and through a
pseudo-terminal, and checks that it waits for the rest: the answer 19, status
0 and nothing on the error stream. Each is handed over as a shell hands it,
then non-blocking, as a Node process leaves the pipe or terminal that it
reads, where a read that would block fails at once with EAGAIN and the
reader must wait for input before it reads again. Whether it waits is told
by what it does, not by how long it takes, which load on the machine
changes: strace counts the reads of standard input that failed with EAGAIN,
and a reader that waits makes at most a few for each part of the input,
while one that spins makes one after another until the next part comes.
Usage: slow-input.py [--blocking] COMMAND [ARG...], the command that starts
halving_tally; --blocking leaves out the non-blocking cases."""

import os
import pty
import re
import subprocess
import sys
import tempfile
import threading
import time

PAUSE = 0.4
PARTS = ["5 10 7 7", " 7", " 7 7"]
# The reads of standard input that may fail with EAGAIN for each part: the
# one that finds nothing yet, and one more for a wake-up that found nothing.
AGAIN_PER_PART = 2
READ = re.compile(r"^\d+ +(?:read|readv|pread64|preadv|preadv2)\(0,.*= -1 EAGAIN")


def run(command, stdin, blocking, feed):
    """Runs command with stdin under strace, feeds it, and gives its output,
    error, status, and the reads of standard input that failed with
    EAGAIN."""
    os.set_blocking(stdin, blocking)
    with tempfile.NamedTemporaryFile(prefix="slow-input.", suffix=".strace") as trace:
        traced = ["strace", "-f", "-qq", "--seccomp-bpf", "-Z", "-o", trace.name,
                  "-e", "trace=read,readv,pread64,preadv,preadv2", "--", *command]
        child = subprocess.Popen(traced, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(stdin)
        try:
            feed()
        except BrokenPipeError:  # it stopped reading
            pass
        out, err = child.communicate(timeout=600)
        with open(trace.name, encoding="utf-8", errors="replace") as lines:
            again = sum(1 for line in lines if READ.match(line))
    return out.decode(), err.decode(), child.returncode, again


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


def check(how, out, err, status, again):
    if (out, err, status) != ("19", "", 0):
        print(f"from {how}: status {status}, output {out!r}, error {err!r}", file=sys.stderr)
        return False
    most = AGAIN_PER_PART * len(PARTS)
    if again > most:
        print(f"from {how}: spins, {again} reads failed with EAGAIN where a reader that waits "
              f"makes at most {most}", file=sys.stderr)
        return False
    print(f"from {how}: 19, status 0, {again} reads failed with EAGAIN (at most {most})")
    return True


main()
