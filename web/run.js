// Runs one program in this worker, off the page's thread: a message
// { module, name, input } with input as text or as a File, answered by
// { out, err, status } (the streams' bytes) or { failure }.
import { ConsoleStdout, File, OpenFile, WASI } from './browser_wasi_shim/index.js';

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
        const bytes = typeof input === 'string' ? new TextEncoder().encode(input).buffer : await input.arrayBuffer();
        const fds = [
            new OpenFile(new File(bytes, { readonly: true })),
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
