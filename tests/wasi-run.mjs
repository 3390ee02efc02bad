// Starts a WebAssembly module as a program, with this process's standard
// streams, arguments and environment: node wasi-run.mjs MODULE [ARG...]
// Written for old Nodes to parse, so that one too old says so in a line.
// process is the global one: importing node:process would have Node set up
// process.stdin, and so make a pipe or a terminal non-blocking.

const least = 18;
const name = (process.argv[2] || 'wasi-run').replace(/^.*\//, '').replace(/\.wasm$/, '');
// deno and bun carry Node's API under versions of their own.
const node = !process.versions.bun && typeof Deno === 'undefined';
if (node && Number(process.versions.node.split('.')[0]) < least) {
    process.stderr.write(`${name}: needs Node ${least} or later, not ${process.versions.node}\n`);
    process.exit(1);
}

// Node's warning that WASI is experimental stays off the error stream.
process.removeAllListeners('warning');
Promise.all([import('node:fs/promises'), import('node:wasi')]).then(async ([fs, { WASI }]) => {
    const wasi = new WASI({ version: 'preview1', args: process.argv.slice(2), env: process.env, returnOnExit: true });
    const imports = wasi.wasiImport;
    let memory;
    const module = await WebAssembly.compile(await fs.readFile(process.argv[2]));
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: { ...imports, fd_read } });
    memory = instance.exports.memory;
    process.exit(wasi.start(instance));

    // A standard input that another program left non-blocking gives the
    // module EAGAIN on a read that would block, which Node's WASI passes on:
    // such a read waits with poll_oneoff and reads again, without spinning.
    // Node 20 to 22 also crash on large inputs when a module calls Node's
    // fd_read itself, and not through a function of the runner's.
    function fd_read(fd, iovs, count, nread) {
        const again = 6; // WASI's EAGAIN
        for (;;) {
            const status = imports.fd_read(fd, iovs, count, nread);
            if (status !== again || !readable(fd)) {
                return status;
            }
        }
    }
    // Waits until fd has input, an end or an error; false if it cannot.
    // The subscription (48 bytes), the event (32) and the count of events
    // are put at the bottom of the module's memory, which is given back as
    // it was: the module waits in its read meanwhile.
    function readable(fd) {
        const size = 48 + 32 + 4;
        const saved = new Uint8Array(memory.buffer, 0, size).slice();
        const view = new DataView(memory.buffer);
        new Uint8Array(memory.buffer, 0, size).fill(0);
        view.setUint8(8, 1); // eventtype fd_read
        view.setUint32(16, fd, true);
        const status = imports.poll_oneoff(0, 48, 1, 80);
        const ok = status === 0 && view.getUint32(80, true) === 1;
        new Uint8Array(memory.buffer, 0, size).set(saved);
        return ok;
    }
});
