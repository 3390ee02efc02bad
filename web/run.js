// Runs one program in this worker, off the page's thread: a message
// { module, name, input } with input as text or as a File, answered by
// { progress, size } now and then while a file is read, then by
// { out, err, status } (the streams' bytes) or { failure }.
import { ConsoleStdout, Fd, File, OpenFile, WASI } from './browser_wasi_shim/index.js';
import * as wasi from './browser_wasi_shim/wasi_defs.js';

// A slice at a time, so that a file of any size that the browser opens is
// read with no more memory than a slice.
const sliceSize = 1 << 20;

class SlicedFile extends Fd {
    constructor(file) {
        super();
        this.file = file;
        this.reader = new FileReaderSync();
        this.position = 0;
        this.slice = new Uint8Array(0);
        this.sliceAt = 0;
        this.told = -Infinity;
    }
    fd_fdstat_get() {
        return { ret: 0, fdstat: new wasi.Fdstat(wasi.FILETYPE_REGULAR_FILE, 0) };
    }
    fd_filestat_get() {
        return { ret: 0, filestat: new wasi.Filestat(0n, wasi.FILETYPE_REGULAR_FILE, BigInt(this.file.size)) };
    }
    fd_read(size) {
        const offset = this.position - this.sliceAt;
        if (offset < 0 || offset >= this.slice.length) {
            if (this.position >= this.file.size)
                return { ret: 0, data: new Uint8Array(0) };
            try {
                this.slice = new Uint8Array(this.reader.readAsArrayBuffer(this.file.slice(this.position, this.position + sliceSize)));
            } catch {
                return { ret: wasi.ERRNO_IO, data: new Uint8Array(0) };
            }
            this.sliceAt = this.position;
            this.progress();
            return this.fd_read(size);
        }
        const data = this.slice.subarray(offset, offset + Number(size));
        this.position += data.length;
        return { ret: 0, data };
    }
    fd_seek(offset, whence) {
        const base = whence === wasi.WHENCE_CUR ? this.position : whence === wasi.WHENCE_END ? this.file.size : 0;
        const to = base + Number(offset);
        if (whence > wasi.WHENCE_END || to < 0)
            return { ret: wasi.ERRNO_INVAL, offset: 0n };
        this.position = to;
        return { ret: 0, offset: BigInt(to) };
    }
    fd_tell() {
        return { ret: 0, offset: BigInt(this.position) };
    }
    // How far the reading has come: at the first slice, then some five
    // times a second.
    progress() {
        const now = performance.now();
        if (now - this.told >= 200) {
            this.told = now;
            postMessage({ progress: this.position, size: this.file.size });
        }
    }
}

function joined(chunks) {
    const all = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
        all.set(chunk, at);
        at += chunk.length;
    }
    return all;
}

onmessage = async ({ data: { module, name, input } }) => {
    const out = [];
    const err = [];
    try {
        const stdin = typeof input === 'string'
            ? new OpenFile(new File(new TextEncoder().encode(input), { readonly: true }))
            : new SlicedFile(input);
        const fds = [
            stdin,
            new ConsoleStdout(chunk => out.push(chunk.slice())),
            new ConsoleStdout(chunk => err.push(chunk.slice())),
        ];
        const wasi = new WASI([name], [], fds);
        const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
        const status = wasi.start(instance);
        postMessage({ out: joined(out), err: joined(err), status });
    } catch (error) {
        postMessage({ failure: `${name} stopped: ${error}`, out: joined(out), err: joined(err) });
    }
};
