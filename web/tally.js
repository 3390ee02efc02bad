// Runs a program's WebAssembly module, in a worker, with the text box or a
// file as its standard input, and shows its standard output, standard
// error and exit status exactly. Each program keeps the user's draft.
// Each program's description and example are its radio button's data,
// which the page shows from disk too.
const programs = Object.fromEntries([...document.querySelectorAll('input[name=program]')]
    .map(radio => [radio.value, { ...radio.dataset }]));
// What a link may hold, encoded, to stay well inside what browsers and
// servers take in an address.
const linkLength = 2000;

const $ = id => document.getElementById(id);
const input = $('input');
const shown = { out: $('out'), err: $('err'), status: $('status') };
const modules = new Map();
const failed = new Set();
let runs = 0;
let worker = null;
let running = null;
let file = null;
let output = '';
let linked = false;
let saving = 0;
let current = null;

function chosen() {
    return document.querySelector('input[name=program]:checked').value;
}

function stored(key) {
    try {
        return localStorage.getItem(`tally-tools:${key}`);
    } catch {
        return null;
    }
}

// A draft too large for the browser's storage is kept while the page is
// open, and no older one in its place; false says so.
function store(key, value) {
    try {
        if (value === null)
            localStorage.removeItem(`tally-tools:${key}`);
        else
            localStorage.setItem(`tally-tools:${key}`, value);
        return true;
    } catch {
        try {
            localStorage.removeItem(`tally-tools:${key}`);
        } catch {
            // No storage at all.
        }
        return false;
    }
}

// Past this, writing a draft would hold up the page for a noticeable time.
const draftLength = 1 << 20;

function save() {
    clearTimeout(saving);
    saving = 0;
    if (!current)
        return;
    const kept = input.value.length <= draftLength ? store(`draft:${current}`, input.value) : store(`draft:${current}`, null) && false;
    $('draft-note').hidden = kept;
}

function text(bytes) {
    return new TextDecoder().decode(bytes);
}

// The streams as they are, with a mark shown after a last line end.
function fill(pre, value) {
    const ended = value.endsWith('\n');
    const body = document.createElement('span');
    body.textContent = ended ? value.slice(0, -1) : value;
    if (ended)
        body.className = 'eol';
    pre.replaceChildren(...(value ? [body] : []), ...(ended ? ['\n'] : []));
    // A box with nothing in it is no place to stop at.
    if (value)
        pre.tabIndex = 0;
    else
        pre.removeAttribute('tabindex');
}

function show(out, err, status) {
    output = out;
    fill(shown.out, out);
    fill(shown.err, err);
    shown.status.textContent = status;
    $('copy').disabled = out === '';
    // The error stream only when there is one.
    $('err-box').hidden = err === '';
}

function clear() {
    show('', '', '');
    $('state').textContent = '';
    $('announce').textContent = '';
}

function say(message, retry) {
    const alert = $('alert');
    alert.replaceChildren();
    if (!message)
        return;
    const line = document.createElement('p');
    line.textContent = message;
    alert.append(line);
    if (retry) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = 'Try again';
        button.addEventListener('click', retry);
        alert.append(button);
    }
}

// Any static server serves the module, whatever type it gives it.
function load(name) {
    if (!modules.has(name)) {
        modules.set(name, fetch(`${name}.wasm`).then(response => {
            if (!response.ok)
                throw new Error(`the server answered ${response.status} ${response.statusText}`.trim());
            return response.arrayBuffer();
        }).then(bytes => WebAssembly.compile(bytes)).then(module => {
            failed.delete(name);
            if (failed.size === 0)
                say('');
            return module;
        }, error => {
            modules.delete(name);
            failed.add(name);
            const why = error instanceof TypeError ? `${error.message}; check the connection` : error.message;
            say(`The page could not load ${[...failed].join(', ')} (${why}).`, retry);
            throw error;
        }));
    }
    return modules.get(name);
}

// The button goes with the alert: focus stays on the page, at Run.
function retry() {
    $('run').focus();
    for (const name of failed)
        load(name).catch(() => {});
}

function link() {
    const query = input.value.length <= linkLength ? new URLSearchParams({ program: chosen(), input: input.value }).toString() : '';
    const fits = query !== '' && query.length <= linkLength;
    $('share').hidden = !fits;
    $('share-long').hidden = fits;
    if (fits)
        $('share').href = `#${query}`;
}

function describe(name) {
    $('reads').textContent = programs[name].reads;
    $('ends').textContent = programs[name].ends;
    $('manual').href = `${name}.html`;
    $('manual').textContent = `The manual page of ${name}`;
}

function choose() {
    stop(false);
    linked = false;
    const name = chosen();
    current = name;
    store('program', name);
    describe(name);
    input.value = stored(`draft:${name}`) ?? programs[name].example;
    clear();
    link();
}

// A link's program and input win over the stored draft until the input
// is changed.
function opened() {
    const found = new URLSearchParams(location.hash.slice(1));
    const name = found.get('program');
    if (!Object.hasOwn(programs, name))
        return false;
    $(`program-${name}`).checked = true;
    choose();
    input.value = found.get('input') ?? '';
    linked = true;
    link();
    return true;
}

function busy(state) {
    $('state').textContent = state;
    $('result').setAttribute('aria-busy', String(Boolean(state)));
    $('run').setAttribute('aria-disabled', String(Boolean(state)));
    $('stop').hidden = !state;
}

function heard(out, err, status) {
    const spoken = value => value.replace(/\n$/, '');
    const parts = [out ? `Output ${spoken(out)}` : 'No output'];
    if (err)
        parts.push(`error ${spoken(err)}`);
    parts.push(`exit status ${status}`);
    return parts.join(', ').slice(0, 300);
}

// Tells a reader, such as the page's tests, that this run has ended.
function ended() {
    shown.status.dataset.runs = String(++runs);
}

function stop(announced) {
    if (!running)
        return;
    worker?.terminate();
    worker = null;
    running = null;
    busy('');
    if (announced) {
        shown.status.textContent = 'none: stopped';
        $('announce').textContent = 'Stopped';
        // Stop is hidden now.
        $('run').focus();
        ended();
    }
}

function start() {
    if (worker)
        return worker;
    worker = new Worker('run.js', { type: 'module' });
    worker.addEventListener('error', () => {
        say('The page could not start the program; check the connection.', run);
        stop(false);
        worker = null;
        shown.status.textContent = 'not run';
        ended();
    });
    return worker;
}

async function run() {
    if (running)
        return;
    const name = chosen();
    const job = {};
    running = job;
    clear();
    if (failed.size === 0)
        say('');
    busy(`Loading ${name}…`);
    let module;
    try {
        module = await load(name);
    } catch {
        running = null;
        busy('');
        shown.status.textContent = 'not run';
        $('alert').scrollIntoView({ block: 'nearest' });
        ended();
        return;
    }
    if (running !== job)
        return;
    busy(`Running ${name}…`);
    const runner = start();
    runner.onmessage = ({ data }) => {
        if (running !== job)
            return;
        if (data.progress !== undefined) {
            const part = Math.floor((100 * data.progress) / data.size);
            busy(`Running ${name}… ${part}% of the file read (${data.progress.toLocaleString('en')} bytes)`);
            return;
        }
        running = null;
        busy('');
        const out = text(data.out);
        const err = text(data.err);
        if (data.failure) {
            say(data.failure);
            show(out, err, 'none');
            $('alert').scrollIntoView({ block: 'nearest' });
        } else {
            show(out, err, String(data.status));
            $('announce').textContent = heard(out, err, shown.status.textContent);
            $('result').scrollIntoView({ block: 'nearest' });
        }
        ended();
    };
    runner.postMessage({ module, name, input: file ?? input.value });
}

function use(chosenFile) {
    file = chosenFile;
    $('from-file').hidden = !file;
    input.hidden = Boolean(file);
    document.querySelector('label[for=input]').hidden = Boolean(file);
    $('share-line').hidden = Boolean(file);
    // Ctrl-Enter is a key of the text box.
    $('hint').hidden = Boolean(file);
    if (file)
        $('file-name').textContent = `${file.name} (${file.size.toLocaleString('en')} bytes)`;
    clear();
}

for (const radio of document.querySelectorAll('input[name=program]'))
    radio.addEventListener('change', () => {
        save();
        choose();
    });
$('run').addEventListener('click', run);
$('stop').addEventListener('click', () => stop(true));
$('example').addEventListener('click', () => {
    if (file) {
        $('file').value = '';
        use(null);
    }
    input.value = programs[chosen()].example;
    store(`draft:${chosen()}`, null);
    $('draft-note').hidden = true;
    clear();
    link();
});
$('open').addEventListener('click', () => $('file').click());
$('file').addEventListener('change', () => use($('file').files[0] ?? null));
$('unfile').addEventListener('click', () => {
    $('file').value = '';
    use(null);
    input.focus();
});
$('copy').addEventListener('click', async () => {
    try {
        await navigator.clipboard.writeText(output);
    } catch {
        // Outside a secure context there is no clipboard API.
        const area = document.createElement('textarea');
        area.value = output;
        document.body.append(area);
        area.select();
        document.execCommand('copy');
        area.remove();
    }
    $('announce').textContent = 'Output copied';
});
input.addEventListener('input', () => {
    if (linked) {
        linked = false;
        history.replaceState(null, '', location.pathname + location.search);
    }
    clearTimeout(saving);
    saving = setTimeout(save, 300);
    link();
    // An answer is to the input it was given.
    if (!running)
        clear();
});
input.addEventListener('keydown', event => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        run();
    }
});
addEventListener('pagehide', () => {
    if (saving)
        save();
});
addEventListener('hashchange', opened);
addEventListener('dragover', event => {
    if (event.dataTransfer.types.includes('Files')) {
        event.preventDefault();
        document.documentElement.classList.add('dropping');
    }
});
addEventListener('dragleave', () => document.documentElement.classList.remove('dropping'));
addEventListener('drop', event => {
    document.documentElement.classList.remove('dropping');
    if (event.dataTransfer.files.length > 0) {
        event.preventDefault();
        use(event.dataTransfer.files[0]);
    }
});
if (/Mac|iPhone|iPad/.test(navigator.platform))
    $('key').textContent = 'Cmd';

const last = stored('program');
if (Object.hasOwn(programs, last))
    $(`program-${last}`).checked = true;
if (!opened())
    choose();
// Every module is fetched now, so that the page runs offline once loaded.
for (const name of Object.keys(programs))
    load(name).catch(() => {});
if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('sw.js').catch(() => {});
