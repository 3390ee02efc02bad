#!/usr/bin/env python3
"""Checks each case of wasi-run(1)'s DIFFERENCES: what the programs of DIR
do with a closed, unwritable or odd standard stream, a reader gone, a file's
rest, a non-blocking pipe and no memory. With no RUNTIME, DIR's programs run
as they are, and must do what the native programs do; with one, DIR holds
the WebAssembly commands, run under TALLY_NODE=PATH, which must do that but
where the page names the runtime (KIND is node24, node18, deno or bun).
Usage: wasi-rows.py DIR [KIND=PATH]"""
import fcntl
import os
import resource
import signal
import subprocess
import sys
import threading
import time

directory = os.path.abspath(sys.argv[1])
kind, host = sys.argv[2].split('=', 1) if len(sys.argv) > 2 else ('native', None)
inputs = {'halving_tally': b'5 10 7 7 7 7 7', 'time_budget': b'2 10 100 50', 'square_sum': b'1 2 3'}
answers = {'halving_tally': b'19', 'time_budget': b'12 30', 'square_sum': b'14\n'}
scratch = os.environ.get('TMPDIR', '/tmp')
problems = []


def read_error(program, message):
    return f'{program}: cannot read standard input: {message}\n'.encode()


def write_error(program, message):
    return f'{program}: cannot write standard output: {message}\n'.encode()


def run(program, stdin=None, stdout=subprocess.PIPE, stderr=subprocess.PIPE, data=None, pipe_signal=True,
        limit=None, command=None):
    """(status, output, error) of the program; a status below 0 is a signal."""
    env = dict(os.environ)
    if host:
        env['TALLY_NODE'] = host

    def before():
        signal.signal(signal.SIGPIPE, signal.SIG_DFL if pipe_signal else signal.SIG_IGN)
        if limit:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    argv = command or [os.path.join(directory, program)]
    with subprocess.Popen(argv, stdin=stdin, stdout=stdout, stderr=stderr, env=env, preexec_fn=before,
                          close_fds=False) as process:
        if data is not None:
            threading.Thread(target=feed, args=(process.stdin, data), daemon=True).start()
        out = process.stdout.read() if process.stdout else b''
        err = process.stderr.read() if process.stderr else b''
        process.wait()
    return process.returncode, out, err


def feed(stream, data):
    try:
        stream.write(data)
        stream.close()
    except BrokenPipeError:
        pass


def shell(program, redirections):
    """Runs the program with the shell's redirections, as a user does."""
    env = dict(os.environ)
    if host:
        env['TALLY_NODE'] = host
    line = f'printf %s "$1" >"$2/in"; exec "$3" {redirections}'
    result = subprocess.run(['sh', '-c', line, 'sh', inputs[program], scratch, os.path.join(directory, program)],
                            capture_output=True, env=env, cwd=scratch)
    return result.returncode, result.stdout, result.stderr


def expect(case, program, got, wanted):
    if got != wanted:
        problems.append(f'{program}, {case}: {got!r}, not {wanted!r}')


for program in inputs:
    data = inputs[program]
    expect('>&-', program, shell(program, '<in >&-'), (1, b'', write_error(program, 'Bad file descriptor')))
    expect('<&-', program, shell(program, '<&-'), (1, b'', read_error(program, 'Bad file descriptor')))
    expect('2>&-', program, shell(program, '<&- 2>&-')[:2], (1, b''))
    expect('0>/dev/null', program, shell(program, '0>/dev/null'), (1, b'', read_error(program, 'Bad file descriptor')))
    expect('</', program, shell(program, '</'), (1, b'', read_error(program, 'Is a directory')))
    expect('>/dev/full', program, shell(program, '<in >/dev/full'),
           (1, b'', write_error(program, 'No space left on device')))

    # A reader gone before the answer is written.
    for default, wanted in [(True, (-signal.SIGPIPE, b'', b'')), (False, (1, b'', write_error(program, 'Broken pipe')))]:
        reader, writer = os.pipe()
        os.close(reader)
        got = run(program, stdin=subprocess.PIPE, stdout=writer, data=data, pipe_signal=default)
        os.close(writer)
        expect(f'a reader gone, SIGPIPE {"at its default" if default else "ignored"}', program, got, wanted)

    # The rest of a file, for the next reader, just after the last character
    # read: of a short file, and of one longer than the modules' 64 KiB reads.
    for rest in [b' rest\n', b' rest\n' + b'z' * 200000]:
        path = os.path.join(scratch, 'rest')
        with open(path, 'wb') as file:
            file.write(data + rest)
        with open(path, 'rb') as file:
            got = run(program, stdin=file)
            left = file.read()
        expect(f'a file of {len(data + rest)} bytes, and its rest', program, (got, left),
               ((0, answers[program], b''), rest))

    # A non-blocking pipe, written a token at a time.
    reader, writer = os.pipe()
    fcntl.fcntl(reader, fcntl.F_SETFL, fcntl.fcntl(reader, fcntl.F_GETFL) | os.O_NONBLOCK)

    def slowly(fd=writer):
        try:
            time.sleep(0.3)
            for token in data.split(b' '):
                os.write(fd, token + b' ')
                time.sleep(0.05)
        except BrokenPipeError:
            pass
        os.close(fd)

    feeder = threading.Thread(target=slowly)
    feeder.start()
    got = run(program, stdin=reader)
    os.close(reader)
    feeder.join()
    expect('a non-blocking pipe', program, got,
           (0, answers[program], b'') if host else (1, b'', read_error(program, 'Resource temporarily unavailable')))

# Out of memory: the module of 64 MB, or the native program under a limit
# on address space, with room for the runtime that the page names.
room = {'native': 64 << 20, 'node24': 4 << 30, 'bun': 4 << 30, 'node18': 16 << 30, 'deno': 64 << 30}
keys = b'8000000 5\n' + b'\n'.join(str(key).encode() for key in range(1, 8000001)) + b'\n'
program = 'halving_tally_64mb' if host else 'halving_tally'
limit = room[kind]
got = run(program, stdin=subprocess.PIPE, data=keys, limit=limit)
expect(f'out of memory, with an address space of {limit >> 30} GiB', program, got,
       (1, b'', b'halving_tally: out of memory\n'))

for found in problems:
    print(found, file=sys.stderr)
print(f'{directory} ({kind}{" " + host if host else ""}): every case of wasi-run(1) as it says'
      if not problems else f'{len(problems)} cases differ from wasi-run(1)', file=sys.stderr if problems else sys.stdout)
sys.exit(1 if problems else 0)
