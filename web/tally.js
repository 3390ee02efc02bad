// Runs a program's WebAssembly module with the text box as its standard
// input, and shows its standard output, standard error and exit status
// exactly.
import { ConsoleStdout, File, OpenFile, WASI } from './browser_wasi_shim/index.js';

const programs = {
    halving_tally: {
        reads: 'an item count, a first cost, then one item key per item: a key is charged the first cost, then half its last charge each time it comes up again, never less than 1; it prints the sum of the charges',
        example: '5 10 7 7 7 7 7',
    },
    time_budget: {
        reads: 'an item count, a unit count, then one duration in seconds per item: each unit costs 90 seconds, and it prints the minutes and seconds left of 30 minutes, or -1',
        example: '2 10 100 50',
    },
    square_sum: {
        reads: 'three integers, and prints the sum of their squares',
        example: '1 2 3',
    },
};

const input = document.getElementById('input');
const shown = {
    out: document.getElementById('out'),
    err: document.getElementById('err'),
    status: document.getElementById('status'),
};
const modules = new Map();
let runs = 0;

function chosen() {
    return document.querySelector('input[name=program]:checked').value;
}

function choose() {
    const name = chosen();
    document.getElementById('reads').textContent = `${name} reads ${programs[name].reads}.`;
    input.value = programs[name].example;
}

// Any static server serves the module, whatever type it gives it.
function load(name) {
    if (!modules.has(name)) {
        modules.set(name, fetch(`${name}.wasm`).then(response => {
            if (!response.ok)
                throw new Error(`${name}.wasm: ${response.status} ${response.statusText}`);
            return response.arrayBuffer();
        }).then(bytes => WebAssembly.compile(bytes)));
    }
    return modules.get(name);
}

function text(chunks) {
    const decoder = new TextDecoder();
    return chunks.map(chunk => decoder.decode(chunk, { stream: true })).join('') + decoder.decode();
}

async function run() {
    const name = chosen();
    shown.status.textContent = '';
    const out = [];
    const err = [];
    let status;
    try {
        const fds = [
            new OpenFile(new File(new TextEncoder().encode(input.value), { readonly: true })),
            new ConsoleStdout(bytes => out.push(bytes)),
            new ConsoleStdout(bytes => err.push(bytes)),
        ];
        const wasi = new WASI([name], [], fds);
        const instance = await WebAssembly.instantiate(await load(name), {
            wasi_snapshot_preview1: wasi.wasiImport,
        });
        status = String(wasi.start(instance));
    } catch (error) {
        modules.delete(name);
        // A page opened from disk may not fetch its modules.
        const hint = location.protocol === 'file:' ? ': open the page from a web server' : '';
        err.push(new TextEncoder().encode(`${error}${hint}\n`));
        status = 'not run';
    }
    shown.out.textContent = text(out);
    shown.err.textContent = text(err);
    shown.status.textContent = status;
    // Tells a reader, such as the page's tests, that this run has ended.
    shown.status.dataset.runs = String(++runs);
}

for (const radio of document.querySelectorAll('input[name=program]'))
    radio.addEventListener('change', choose);
document.getElementById('run').addEventListener('click', run);
input.addEventListener('keydown', event => {
    if (event.key === 'Enter' && event.ctrlKey) {
        event.preventDefault();
        run();
    }
});
choose();
