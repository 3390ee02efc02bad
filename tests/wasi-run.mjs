// Starts a WebAssembly module as a program, with this process's standard
// streams, arguments and environment:
//   node wasi-run.mjs [--closed=FD,...] [--sigpipe=default|ignore] MODULE [ARG...]
// The program's commands pass the options, since a runtime hides both at
// start: --closed names the standard streams that were closed (Node opens
// them on /dev/null), --sigpipe what SIGPIPE did (Node ignores it). Without
// --sigpipe, a write to a pipe with no reader fails as with it ignored.
// Written for old Nodes to parse, so that one too old says so in a line.
// process is the global one: importing node:process would have Node set up
// process.stdin, and so make a pipe or a terminal non-blocking.

const least = 18;
const options = { closed: '', sigpipe: 'ignore' };
let first = 2;
for (; /^--(closed|sigpipe)=/.test(process.argv[first] || ''); first++) {
    const [, key, value] = /^--([a-z]+)=(.*)$/.exec(process.argv[first]);
    options[key] = value;
}
const args = process.argv.slice(first);
const name = (args[0] || 'wasi-run').replace(/^.*\//, '').replace(/\.wasm$/, '');
// deno and bun carry Node's API under versions of their own.
const node = !process.versions.bun && typeof Deno === 'undefined';
if (node && Number(process.versions.node.split('.')[0]) < least) {
    process.stderr.write(`${name}: needs Node ${least} or later, not ${process.versions.node}\n`);
    process.exit(1);
}

// V8 before Node 24 inlines no call through a table unless told to, and
// reading each number makes several (the stream's virtual functions):
// time_budget.wasm takes 2.7 to 2.9 times as long as natively under Node 18
// to 22 without, 1.7 to 2.1 with. Each Node names the flags differently, and
// V8 prints a line for one that it does not know.
const inlining = {
    18: ['--wasm-speculative-inlining'],
    20: ['--wasm-inlining', '--wasm-speculative-inlining'],
    22: ['--experimental-wasm-inlining'],
};

// Node's warning that WASI is experimental stays off the error stream.
process.removeAllListeners('warning');
Promise.all([import('node:fs'), import('node:wasi'), node ? import('node:v8') : null]).then(async ([fs, { WASI }, v8]) => {
    for (const flag of (node && inlining[process.versions.node.split('.')[0]]) || [])
        v8.setFlagsFromString(flag);
    const wasi = new WASI({ version: 'preview1', args, env: process.env, returnOnExit: true });
    const imports = wasi.wasiImport;
    const closed = new Set(options.closed.split(',').filter(fd => fd !== '').map(Number));
    let memory;
    const module = await WebAssembly.compile(fs.readFileSync(args[0]));
    let instance;
    try {
        instance = await WebAssembly.instantiate(module, {
            wasi_snapshot_preview1: { ...imports, fd_read, fd_write, fd_seek, fd_tell, proc_exit },
        });
    } catch (error) {
        // Node 18 under a limit on address space (ulimit -v).
        if (!(error instanceof RangeError) || !/memory/i.test(error.message))
            throw error;
        fs.writeSync(2, `${name}: out of memory\n`);
        process.exit(1);
    }
    memory = instance.exports.memory;
    let input = reopened(fs);
    const file = node || input !== 0 ? null : positioned(fs);
    const status = wasi.start(instance);
    settle();
    process.exit(status);

    // The standard streams are read and written here, with node:fs, so that
    // every runtime reports a failure as the system does (each one's WASI
    // says something else, or nothing), and one read is one system call.
    function fd_read(fd, iovs, count, nread) {
        if (fd !== 0)
            return imports.fd_read(fd, iovs, count, nread);
        if (closed.has(fd))
            return errno.EBADF;
        // Into the first buffer that has room only: a second read could wait
        // at a terminal for a line that the first has already answered.
        const view = new DataView(memory.buffer);
        for (let i = 0; i < count; i++) {
            const at = view.getUint32(iovs + 8 * i, true);
            const length = view.getUint32(iovs + 8 * i + 4, true);
            if (length === 0)
                continue;
            for (let pause = 1; ; pause = Math.min(2 * pause, 64)) {
                try {
                    const got = fs.readSync(input, new Uint8Array(memory.buffer, at, length), 0, length, file ? file.position : null);
                    if (file)
                        file.position += got;
                    new DataView(memory.buffer).setUint32(nread, got, true);
                    return 0;
                } catch (error) {
                    // Where no other description could be opened: waits
                    // without spinning, for longer each time.
                    if (error.code !== 'EAGAIN')
                        return code(error);
                    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, pause);
                }
            }
        }
        view.setUint32(nread, 0, true);
        return 0;
    }

    // deno's and bun's WASI seek a description of their own, not the file
    // given as standard input: under them the runner keeps the file's
    // position itself, reads at it, and at exit moves the file there by
    // reading up to it (node:fs has no lseek), for the next reader.
    function fd_seek(fd, offset, whence, result) {
        if (fd !== 0 || !file)
            return imports.fd_seek(fd, offset, whence, result);
        const base = [0, file.position, fs.fstatSync(0).size][whence];
        const to = base === undefined ? -1 : base + Number(offset);
        if (to < 0)
            return errno.EINVAL;
        file.position = to;
        new DataView(memory.buffer).setBigUint64(result, BigInt(to), true);
        return 0;
    }
    function fd_tell(fd, result) {
        if (fd !== 0 || !file)
            return imports.fd_tell(fd, result);
        new DataView(memory.buffer).setBigUint64(result, BigInt(file.position), true);
        return 0;
    }
    function proc_exit(code) {
        settle();
        return imports.proc_exit(code);
    }
    function settle() {
        if (!file)
            return;
        let left = file.position - file.start;
        file.start = file.position;
        const scratch = new Uint8Array(Math.min(Math.max(left, 0), 1 << 20));
        while (left > 0) {
            const got = fs.readSync(0, scratch, 0, Math.min(left, scratch.length), null);
            if (got === 0)
                break;
            left -= got;
        }
    }

    function fd_write(fd, iovs, count, nwritten) {
        if (fd !== 1 && fd !== 2)
            return imports.fd_write(fd, iovs, count, nwritten);
        if (closed.has(fd))
            return errno.EBADF;
        const view = new DataView(memory.buffer);
        let total = 0;
        for (let i = 0; i < count; i++) {
            const at = view.getUint32(iovs + 8 * i, true);
            const length = view.getUint32(iovs + 8 * i + 4, true);
            if (length === 0)
                continue;
            let put;
            try {
                put = fs.writeSync(fd, new Uint8Array(memory.buffer, at, length), 0, length);
            } catch (error) {
                if (error.code === 'EPIPE' && options.sigpipe === 'default')
                    killed();
                if (total > 0)
                    break;
                return code(error);
            }
            total += put;
            if (put < length)
                break;
        }
        view.setUint32(nwritten, total, true);
        return 0;
    }
});

// What a native program is given for each: WASI's numbers for them.
const errno = {
    E2BIG: 1, EACCES: 2, EAGAIN: 6, EBADF: 8, ECONNRESET: 15, EDQUOT: 19, EFAULT: 21, EFBIG: 22, EINTR: 27,
    EINVAL: 28, EIO: 29, EISDIR: 31, ENOMEM: 48, ENOSPC: 51, ENOSYS: 52, ENOTCONN: 53, ENXIO: 60, EPERM: 63,
    EPIPE: 64, ESPIPE: 70, ETIMEDOUT: 73,
};
function code(error) {
    return errno[error.code] ?? errno.EIO;
}

// A pipe or a terminal is read through a description of its own, opened
// anew where the system has /proc: another program can make the one it
// shares non-blocking (Node does so to a terminal), and a read then waits
// in the system as natively, where Node's WASI would give the module
// EAGAIN and deno's node:fs would spin. A file is read as given, so that
// the module's seek at exit leaves the rest of it for the next reader.
function reopened(fs) {
    try {
        const link = fs.readlinkSync('/proc/self/fd/0');
        if (/^pipe:/.test(link) || (fs.fstatSync(0).isCharacterDevice() && /^\/dev\/(pts\/|tty)/.test(link)))
            return fs.openSync('/proc/self/fd/0', fs.constants.O_RDONLY | fs.constants.O_NOCTTY);
    } catch {
        // No /proc, or standard input is closed.
    }
    return 0;
}

// A file given as standard input, with its position from /proc, where the
// runner keeps it (see fd_seek).
function positioned(fs) {
    try {
        if (!fs.fstatSync(0).isFile())
            return null;
        const found = /^pos:\s+(\d+)$/m.exec(fs.readFileSync('/proc/self/fdinfo/0', 'utf8'));
        return found ? { start: Number(found[1]), position: Number(found[1]) } : null;
    } catch {
        return null;
    }
}

// Ends the process by SIGPIPE, which the runtime ignores (Node ignores it
// at start): adding a listener and taking it off again leaves the default
// action in Node and bun. A runtime that keeps it ignored (deno) exits with
// the status that a shell gives a program ended by it.
function killed() {
    try {
        process.on('SIGPIPE', () => {});
        process.removeAllListeners('SIGPIPE');
        process.kill(process.pid, 'SIGPIPE');
        // bun's signal arrives a moment later.
        for (let i = 0; i < 20; i++)
            Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5);
    } catch {
        // deno refuses a listener for SIGPIPE.
    }
    process.exit(128 + 13);
}
