// Opens the web page of DIR in headless Chromium and uses it as people do:
// typed input, run with the button and the keys, compared byte for byte
// with the native programs of NATIVE; a phone's screen, a screen reader's
// live region, drafts kept, a file opened and dropped, a large file, a
// long run stopped, offline after one visit, opened from disk, a module
// that fails to load, dark mode, touch, and axe-core at two widths in both
// colour schemes. Any console error fails too. Each check runs in a fresh
// browser profile; CHECK runs only that one.
// Usage: node test.mjs DIR NATIVE [CHECK]
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm, truncate, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { argv, exit, getuid } from 'node:process';
import puppeteer from 'puppeteer-core';

const [dir, native, only] = argv.slice(2);
const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const temp = await mkdtemp(join(tmpdir(), 'tally-web-'));
// Every wait below only guards against a page that never gets there, and is
// long beside any honest run; a slower machine may raise them all at once.
const patience = Number(process.env.TALLY_TEST_TIMEOUT_SCALE ?? 1) || 1;
const seconds = s => s * 1000 * patience;
const examples = { halving_tally: '5 10 7 7 7 7 7', time_budget: '2 10 100 50', square_sum: '1 2 3' };

// A static server that gives .wasm no particular type; it can fail some
// files, or be down altogether.
const failing = new Set();
let down = false;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
const server = createServer(async (request, response) => {
    if (down)
        return request.socket.destroy();
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (path.endsWith('/'))
        path += 'index.html';
    try {
        if (failing.has(path))
            throw new Error(path);
        const body = await readFile(join(dir, path));
        response.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'application/octet-stream' });
        response.end(body);
    } catch {
        response.writeHead(404).end();
    }
});
await new Promise(done => server.listen(0, '127.0.0.1', done));
const home = `http://127.0.0.1:${server.address().port}/`;

const problems = [];
let check = '';
const problem = text => problems.push(`${check}: ${text}`);

const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
        ...(getuid?.() === 0 ? ['--no-sandbox'] : []),
        '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync',
    ],
});

// A page of its own profile, whose console errors and failed requests are
// problems unless the check expects them.
const contexts = [];
async function fresh({ width = 360, height = 740, touch = false, lenient = false } = {}) {
    const context = await browser.createBrowserContext();
    contexts.push(context);
    const page = await context.newPage();
    page.setDefaultTimeout(seconds(120));
    page.setDefaultNavigationTimeout(seconds(120));
    await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
    page.on('pageerror', error => problem(`page error: ${error.message}`));
    page.on('console', message => {
        if (message.type() === 'error' && !lenient)
            problem(`console error: ${message.text()}`);
    });
    page.on('requestfailed', request => lenient || problem(`request failed: ${request.url()}`));
    page.on('response', response => {
        if (response.status() >= 400 && !lenient)
            problem(`${response.status()}: ${response.url()}`);
    });
    return { context, page };
}

// The largest peak of resident memory of the browser's renderer processes,
// from /proc, in bytes.
async function renderers() {
    let peak = 0;
    for (const pid of await readdir('/proc').then(names => names.filter(name => /^[0-9]+$/.test(name)))) {
        const command = await readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '');
        if (!command.includes('--type=renderer'))
            continue;
        const status = await readFile(`/proc/${pid}/status`, 'utf8').catch(() => '');
        const kb = Number(/^VmHWM:\s+(\d+)/m.exec(status)?.[1] ?? 0);
        peak = Math.max(peak, kb * 1024);
    }
    return peak;
}

function natively(program, input) {
    const run = spawnSync(join(native, program), { input, maxBuffer: 1 << 20 });
    return [run.stdout.toString(), run.stderr.toString(), String(run.status)];
}

const shows = page => page.evaluate(() => ['out', 'err', 'status'].map(id => document.getElementById(id).textContent));
const value = (page, selector, what) => page.$eval(selector, (element, name) => element[name], what);

// The longest task on the page's thread that a run of ELAPSED ms may bring
// without blocking the page: 200 ms, or a quarter of the run on a machine
// so loaded that the run itself takes more than 800 ms. A page that ran the
// module on its own thread would have one task as long as the run.
const blocking = elapsed => Math.max(200, elapsed / 4);

// Keeps the longest task on the page's thread from now on in window.longest.
const watchTasks = page => page.evaluate(() => {
            window.longest = 0;
            new PerformanceObserver(list => {
                for (const entry of list.getEntries())
                    window.longest = Math.max(window.longest, entry.duration);
            }).observe({ type: 'longtask' });
});

// What the page shows once ACTION has ended a run.
async function ran(page, action, timeout = seconds(60)) {
    const runs = () => Number(document.getElementById('status').dataset.runs ?? 0);
    const before = await page.evaluate(runs);
    await action();
    await page.waitForFunction(`(${runs})() > ${before}`, { timeout }).catch(() => {
        throw new Error(`no run ended within ${timeout / 1000} s`);
    });
    return shows(page);
}

async function typed(page, program, input) {
    await page.click(`#program-${program}`);
    await page.click('#input');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    await page.type('#input', input);
}

async function chord(page, modifier, key) {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
}

function same(what, got, expected) {
    if (JSON.stringify(got) !== JSON.stringify(expected))
        problem(`${what}: the page shows ${JSON.stringify(got).slice(0, 200)}, natively ${JSON.stringify(expected).slice(0, 200)}`);
}

const checks = {
    // Typed in, run with the button, Ctrl-Enter or Cmd-Enter.
    async answers() {
        const cases = [
            ['halving_tally', '5 10 7 7 7 7 7', 'click'],
            ['halving_tally', '4 6 1 2 1 2', 'Control'],
            ['halving_tally', '3 10 12abc 12', 'click'],
            ['halving_tally', '3 0 5 5 5', 'click'],
            ['halving_tally', '2 4294967297 1 1', 'Meta'],
            ['halving_tally', '', 'click'],
            ['time_budget', '2 10 100 50', 'click'],
            ['time_budget', '1 20 1', 'Control'],
            ['time_budget', '1 0 -9223372036854775808', 'click'],
            ['time_budget', '3 0 600', 'Meta'],
            ['square_sum', '1\n2\n3\n', 'click'],
            ['square_sum', '65535 0 0', 'click'],
            ['square_sum', '0 0 2147483648', 'Control'],
            ['square_sum', 'abc', 'Meta'],
        ];
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        for (const [program, input, how] of cases) {
            await typed(page, program, input);
            const got = await ran(page, () => how === 'click' ? page.click('#run') : chord(page, how, 'Enter'));
            same(`${program} ${JSON.stringify(input)} (${how})`, got, natively(program, input));
        }
    },
    // The live region says the output and the status together.
    async announce() {
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        for (const [program, input] of [['square_sum', '1 2 3'], ['time_budget', '2 10 100 50']]) {
            await typed(page, program, input);
            await ran(page, () => page.click('#run'));
            const [out, , status] = natively(program, input);
            const heard = await page.$eval('#announce', element => [element.getAttribute('role'), element.textContent]);
            same(`${program}'s live region`, heard, ['status', `Output ${out.replace(/\n$/, '')}, exit status ${status}`]);
        }
    },
    // After Run, the output and the status are on the screen.
    async view() {
        // A phone held upright and on its side, and a laptop: the first
        // screen holds the input and Run where it has the height for both.
        for (const [width, height] of [[360, 740], [740, 360], [1366, 768]]) {
            const { page } = await fresh({ width, height });
            await page.goto(home, { waitUntil: 'networkidle0' });
            if (await page.evaluate(() => document.documentElement.scrollWidth > innerWidth))
                problem(`the page is wider than ${width} pixels`);
            await page.evaluate(() => scrollTo(0, 0));
            for (const id of height < 500 ? [] : ['input', 'run']) {
                const bottom = await page.$eval(`#${id}`, element => element.getBoundingClientRect().bottom);
                if (bottom > height)
                    problem(`at ${width}×${height}, #${id} ends at y=${bottom}, below the first screen`);
            }
            await ran(page, () => page.$eval('#run', button => button.click()));
            const sizes = await page.evaluate(() => [...document.querySelectorAll('#result *, main > *')]
                .filter(element => !element.closest('#out') && element.checkVisibility())
                .map(element => parseFloat(getComputedStyle(element).fontSize)));
            const answer = await page.$eval('#out', element => parseFloat(getComputedStyle(element).fontSize));
            if (answer <= Math.max(...sizes))
                problem(`at ${width}×${height}, the answer's type (${answer}px) is no larger than the rest`);
            if (await page.$eval('#err-box', element => element.checkVisibility()))
                problem('an empty standard error is shown');
            await new Promise(done => setTimeout(done, 500));
            for (const id of ['out', 'status']) {
                const box = await page.$eval(`#${id}`, element => {
                    const { top, bottom } = element.getBoundingClientRect();
                    return { top, bottom, height: innerHeight };
                });
                if (box.top < 0 || box.bottom > box.height)
                    problem(`at ${width}×${height}, #${id} is at y=${box.top}–${box.bottom} after Run, off the screen`);
            }
        }
    },
    // A run and a change of program clear the last result.
    async stale() {
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        await typed(page, 'square_sum', '1 2 3');
        await ran(page, () => page.click('#run'));
        await page.evaluate(() => {
            window.seen = [];
            new MutationObserver(() => window.seen.push(document.getElementById('out').textContent))
                .observe(document.getElementById('result'), { subtree: true, childList: true, characterData: true, attributes: true });
        });
        await ran(page, () => page.click('#run'));
        if (!(await page.evaluate(() => window.seen.includes(''))))
            problem('a new run shows the last output until it ends');
        await page.type('#input', ' 4');
        same('after the input is edited', await shows(page), ['', '', '']);
        await ran(page, () => page.click('#run'));
        await page.click('#program-time_budget');
        same('after a change of program', await shows(page), ['', '', '']);
        same('the live region after a change of program', await value(page, '#announce', 'textContent'), '');
    },
    // Each program's draft, across a change of program and a reload; the
    // example again; a link to an input, over the draft.
    async drafts() {
        const { context, page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        const box = () => value(page, '#input', 'value');
        await typed(page, 'halving_tally', '9 9 9');
        await page.click('#program-square_sum');
        same('square_sum, untouched', await box(), examples.square_sum);
        await typed(page, 'square_sum', '4 5 6');
        await page.click('#program-halving_tally');
        same('halving_tally, chosen again', await box(), '9 9 9');
        await page.click('#program-square_sum');
        await page.type('#input', ' 7');
        await page.reload({ waitUntil: 'networkidle0' });
        same('the program after a reload', await value(page, 'input[name=program]:checked', 'value'), 'square_sum');
        same('square_sum after a reload', await box(), '4 5 6 7');
        await page.click('#program-halving_tally');
        same('halving_tally after a reload', await box(), '9 9 9');
        await page.click('#example');
        same('halving_tally after Example', await box(), examples.halving_tally);
        const href = await page.$eval('#share', link => link.href);
        if (!href.includes('#program=halving_tally&input=5+10+7+7+7+7+7'))
            problem(`the link to the input is ${href}`);
        await page.$eval('#input', element => {
            element.value = '1 '.repeat(600000);
            element.dispatchEvent(new Event('input'));
        });
        await page.waitForFunction(() => !document.getElementById('draft-note').hidden, { timeout: seconds(30) })
            .catch(() => problem('a draft too large to keep is dropped without a word'));
        await typed(page, 'time_budget', '1 1 1');
        const link = await page.$eval('#share', element => element.href);
        await page.type('#input', ' 2');
        await new Promise(done => setTimeout(done, 500));
        const other = await context.newPage();
        await other.goto(link, { waitUntil: 'networkidle0' });
        same('a link opened over a draft', [await value(other, 'input[name=program]:checked', 'value'), await value(other, '#input', 'value')], ['time_budget', '1 1 1']);
        same('what the link runs', await ran(other, () => other.click('#run')), natively('time_budget', '1 1 1'));
        await other.close();
    },
    // Copy takes the output's bytes, line end and all.
    async copy() {
        const { context, page } = await fresh();
        await context.overridePermissions(home, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        await page.goto(home, { waitUntil: 'networkidle0' });
        await typed(page, 'square_sum', '1 2 3');
        await ran(page, () => page.click('#run'));
        await page.click('#copy');
        same('the output copied', await page.evaluate(() => navigator.clipboard.readText()), natively('square_sum', '1 2 3')[0]);
    },
    // A file opened or dropped is the standard input, and the box keeps
    // what was typed.
    async file() {
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        const path = join(temp, 'keys.txt');
        await writeFile(path, '4 6 1 2 1 2\n');
        await typed(page, 'halving_tally', '1 1 1');
        const [control] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
        await control.accept([path]);
        same('a file opened', await ran(page, () => page.click('#run')), natively('halving_tally', '4 6 1 2 1 2\n'));
        if (await page.$eval('#hint', element => element.checkVisibility()))
            problem('the Ctrl-Enter hint shows while a file is the input');
        await page.click('#example');
        same('Example while a file is the input', [await value(page, '#input', 'value'), await page.$eval('#input', element => element.checkVisibility())], [examples.halving_tally, true]);
        await typed(page, 'halving_tally', '1 1 1');
        await page.click('#program-square_sum');
        await page.evaluate(() => {
            const data = new DataTransfer();
            data.items.add(new File(['3 4 5'], 'dropped.txt'));
            document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        });
        same('a file dropped', await ran(page, () => page.click('#run')), natively('square_sum', '3 4 5'));
    },
    // A large file, while Run is off and Stop on, with no task on the
    // page's thread longer than 200 ms; a run stopped, and one after it.
    async large() {
        const keys = Number(process.env.LARGE_KEYS ?? 1e7);
        const path = join(temp, 'large.txt');
        const numbers = [keys, 1000];
        // Random 31-bit keys, by xorshift.
        let seed = 1;
        for (let i = 0; i < keys; i++) {
            seed ^= seed << 13;
            seed ^= seed >>> 17;
            seed ^= seed << 5;
            numbers.push(seed >>> 1);
        }
        const input = Buffer.from(numbers.join('\n') + '\n');
        numbers.length = 0;
        await writeFile(path, input);
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        await page.click('#program-halving_tally');
        await watchTasks(page);
        await page.evaluate(() => {
            window.states = [];
            new MutationObserver(() => window.states.push(document.getElementById('state').textContent))
                .observe(document.getElementById('state'), { subtree: true, childList: true, characterData: true });
        });
        const handle = await page.$('#file');
        await handle.uploadFile(path);
        const start = Date.now();
        const got = await ran(page, async () => {
            await page.click('#run');
            const state = await page.evaluate(() => [document.getElementById('run').getAttribute('aria-disabled'),
                document.getElementById('stop').hidden, /^(Loading|Running) halving_tally…$/.test(document.getElementById('state').textContent)]);
            same('Run, Stop and what the page says while it runs', state, ['true', false, true]);
        }, seconds(600));
        const elapsed = Date.now() - start;
        same(`${input.length} bytes from a file`, got, natively('halving_tally', input));
        const longest = await page.evaluate(() => window.longest);
        if (longest > blocking(elapsed))
            problem(`a task of ${Math.round(longest)} ms blocked the page while ${input.length} bytes ran for ${elapsed} ms`);
        console.log(`${input.length} bytes from a file: the longest task ${Math.round(longest)} ms`);
        if (!(await page.evaluate(() => window.states.some(state => /% of the file read/.test(state)))))
            problem('no progress line while a large file runs');
        await ran(page, async () => {
            await page.click('#run');
            await page.click('#stop');
        });
        same('a stopped run', [await value(page, '#status', 'textContent'), await value(page, '#run', 'ariaDisabled')], ['none: stopped', 'false']);
        same('the focus after Stop', await page.evaluate(() => document.activeElement.id), 'run');
        await page.click('#unfile');
        await typed(page, 'square_sum', '1 2 3');
        same('a run after a stopped one', await ran(page, () => page.click('#run')), natively('square_sum', '1 2 3'));
        await rm(path);
    },
    // 11 MB in the text box, kept as a draft (or not) and run, with no task
    // on the page's thread longer than 200 ms; the browser's own layout of
    // the text, before, is not the page's.
    async box() {
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        await page.click('#program-square_sum');
        const input = '1 2 3 ' + '4 '.repeat(5.5e6);
        await page.$eval('#input', (element, text) => {
            element.value = text;
            element.getBoundingClientRect();
        }, input);
        await new Promise(done => setTimeout(done, 1000));
        await watchTasks(page);
        await page.evaluate(() => document.getElementById('input').dispatchEvent(new Event('input')));
        // The draft is kept 300 ms after the last change.
        await new Promise(done => setTimeout(done, 1000));
        const start = Date.now();
        same('11 MB from the text box', await ran(page, () => page.click('#run'), seconds(120)), natively('square_sum', input));
        const elapsed = Date.now() - start;
        await new Promise(done => setTimeout(done, 500));
        const longest = await page.evaluate(() => window.longest);
        if (longest > blocking(elapsed))
            problem(`a task of ${Math.round(longest)} ms blocked the page while 11 MB ran from the text box for ${elapsed} ms`);
        console.log(`11 MB from the text box: the longest task ${Math.round(longest)} ms`);
    },
    // A file larger than 2 GiB, most of it a hole, with the renderer's
    // memory bounded by a slice and not the file.
    async sparse() {
        const path = join(temp, 'sparse.txt');
        await writeFile(path, '2 10 7 7\n');
        await truncate(path, 3e9);
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        await page.click('#program-halving_tally');
        const handle = await page.$('#file');
        await handle.uploadFile(path);
        same('a 3 GB file', await ran(page, () => page.click('#run'), seconds(120)), natively('halving_tally', '2 10 7 7\n'));
        const peak = await renderers();
        if (peak > 300 << 20)
            problem(`a renderer's resident memory peaked at ${peak >> 20} MB`);
        console.log(`a 3 GB file: the renderers' largest peak of resident memory ${peak >> 20} MB`);
        await rm(path);
    },
    // Offline after one visit, a reload shows the page and every program runs.
    async offline() {
        const { page } = await fresh({ lenient: true });
        await page.goto(home, { waitUntil: 'networkidle0' });
        await page.waitForFunction(() => navigator.serviceWorker?.controller, { timeout: seconds(30) }).catch(() => {});
        down = true;
        try {
            await page.reload({ waitUntil: 'load' }).catch(error => problem(`offline, the reload fails: ${error.message}`));
            for (const program of Object.keys(examples)) {
                await typed(page, program, examples[program]);
                same(`${program} offline`, await ran(page, () => page.click('#run'), seconds(60)).catch(error => [error.message]), natively(program, examples[program]));
            }
        } finally {
            down = false;
        }
    },
    // Opened from disk, the page says in one line how to serve it; served,
    // it says nothing of the kind.
    async disk() {
        const { page } = await fresh({ lenient: true });
        const line = () => page.$eval('#disk', element => getComputedStyle(element).display !== 'none' && element.textContent);
        await page.goto(home, { waitUntil: 'networkidle0' });
        if (await line())
            problem('served, the page says it must be served');
        await page.goto(`file://${resolve(dir)}/index.html`, { waitUntil: 'load' });
        const said = await line();
        if (!said || !said.includes('python3 -m http.server'))
            problem(`opened from disk, the page says ${JSON.stringify(said)}`);
        same('from disk, Run, Example and Open file', await page.evaluate(() => ['run', 'example', 'open'].map(id => document.getElementById(id).disabled)), [true, true, true]);
        if (!(await value(page, '#reads', 'textContent')).startsWith('halving_tally reads'))
            problem('from disk, the program is not described');
    },
    // A module that cannot be fetched is the page's alert, with a retry,
    // never the program's error stream.
    async alert() {
        // A phone on its side, scrolled down to the result, where the alert
        // at the top is off the screen until the page brings it into view.
        const { page } = await fresh({ width: 740, height: 360, lenient: true });
        failing.add('/time_budget.wasm');
        try {
            await page.goto(home, { waitUntil: 'networkidle0' });
            await page.waitForFunction(() => document.getElementById('alert').textContent.includes('time_budget'), { timeout: seconds(30) })
                .catch(() => problem('no alert names the module that failed to load'));
            await typed(page, 'time_budget', '2 10 100 50');
            await page.evaluate(() => scrollTo(0, document.documentElement.scrollHeight));
            same('a module not loaded', await ran(page, () => page.$eval('#run', button => button.click())), ['', '', 'not run']);
        } finally {
            failing.clear();
        }
        if (!(await page.evaluate(() => document.getElementById('alert').textContent.includes('404'))) ||
            await page.evaluate(() => document.getElementById('alert').textContent.includes('connection')))
            problem(`a 404 is said as: ${await value(page, '#alert', 'textContent')}`);
        const inView = await page.$eval('#alert', element => {
            const { top, bottom } = element.getBoundingClientRect();
            return top > -1 && bottom < innerHeight + 1;
        });
        if (!inView)
            problem(`after a failed run the alert is off the screen: ${JSON.stringify(await page.$eval('#alert', element => [element.getBoundingClientRect().top, element.getBoundingClientRect().bottom, innerHeight, scrollY]))}`);
        const retry = await page.$('#alert button');
        if (!retry)
            return problem('the alert has no retry');
        await retry.click();
        same('the focus after Try again', await page.evaluate(() => document.activeElement.id), 'run');
        await page.waitForFunction(() => document.getElementById('alert').textContent === '', { timeout: seconds(30) })
            .catch(() => problem('the alert stays after a retry that loads the module'));
        same('after the retry', await ran(page, () => page.click('#run')), natively('time_budget', '2 10 100 50'));
    },
    // Dark when the system is, light when it is light.
    async dark() {
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        const light = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
        for (const [scheme, wanted] of [['dark', 'rgb(18, 18, 18)'], ['light', 'rgb(255, 255, 255)']]) {
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            const [background, colour, scheme2] = await page.evaluate(() => [
                getComputedStyle(document.body).backgroundColor, getComputedStyle(document.body).color,
                getComputedStyle(document.documentElement).colorScheme]);
            if (background !== wanted || scheme2 !== 'light dark')
                problem(`in ${scheme} mode the background is ${background}, the colour ${colour}, the scheme ${scheme2}`);
        }
        if (light !== 'rgb(255, 255, 255)')
            problem(`by default the background is ${light}`);
    },
    // No key hint on a touch screen; no tab stop on an empty box; a mark
    // after a last line end, and none without.
    async details() {
        for (const touch of [false, true]) {
            const { page } = await fresh({ touch });
            await page.goto(home, { waitUntil: 'networkidle0' });
            const hint = await page.$eval('.hint', element => getComputedStyle(element).display !== 'none');
            if (hint === touch)
                problem(`the key hint is ${hint ? 'shown' : 'hidden'} on a ${touch ? 'touch' : 'mouse'} device`);
        }
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        for (const [program, mark] of [['square_sum', true], ['time_budget', false]]) {
            await page.click(`#program-${program}`);
            await ran(page, () => page.click('#run'));
            const got = await page.evaluate(() => {
                const end = document.querySelector('#out .eol');
                return [Boolean(end && getComputedStyle(end, '::after').content.includes('↵')),
                    document.getElementById('out').tabIndex, document.getElementById('err').tabIndex];
            });
            same(`${program}'s line-end mark and tab stops`, got, [mark, 0, -1]);
        }
    },
    // What ends the reading, and the manual page, for each program.
    async manual() {
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        const described = await page.$eval('#input', element => element.getAttribute('aria-describedby'));
        if (!/\breads\b/.test(described ?? '') || !/\bends\b/.test(described ?? ''))
            problem(`the box is described by ${described}`);
        for (const program of Object.keys(examples)) {
            await page.click(`#program-${program}`);
            const [ends, href] = await page.evaluate(() => [document.getElementById('ends').textContent, document.getElementById('manual').href]);
            if (!ends.includes('comma') || !ends.includes('decimal point'))
                problem(`${program}: what ends the reading: ${ends}`);
            const manual = await fetch(href).then(response => response.ok ? response.text() : response.status);
            if (typeof manual !== 'string' || !manual.includes(`<title>${program.toUpperCase()}(1)</title>`))
                problem(`${program}: its manual page ${href}: ${String(manual).slice(0, 80)}`);
        }
        // Each page: in English, a main landmark, a link back, no wider than
        // a phone, axe clean light and dark; a failed request (an icon's) fails.
        for (const [program, width] of Object.keys(examples).flatMap(name => [[name, 360], [name, 1366]])) {
            for (const scheme of ['light', 'dark']) {
                const { page: manual } = await fresh({ width, height: 740 });
                await manual.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
                await manual.goto(`${home}${program}.html`, { waitUntil: 'networkidle0' });
                const [lang, main, back, wide] = await manual.evaluate(() => [document.documentElement.lang,
                    document.querySelectorAll('main').length, document.querySelector('a[href="./"]')?.textContent ?? '',
                    document.documentElement.scrollWidth]);
                same(`${program}'s page: lang, main landmarks, a link back`, [lang, main, back !== ''], ['en', 1, true]);
                if (wide > width)
                    problem(`${program}'s page is ${wide} pixels wide at ${width}`);
                await manual.addScriptTag({ path: axe });
                const violations = await manual.evaluate(async () =>
                    (await window.axe.run(document, { resultTypes: ["violations"] })).violations.map(({ id, nodes }) => `${id} (${nodes.map(node => node.target.join(" ")).join(", ")})`));
                for (const violation of violations)
                    problem(`axe on ${program}'s page at ${width} pixels, ${scheme}: ${violation}`);
            }
        }
    },
    // Every control can be reached with the keyboard.
    async keyboard() {
        const { page } = await fresh();
        await page.goto(home, { waitUntil: 'networkidle0' });
        const reached = new Set();
        for (let i = 0; i < 16; i++) {
            await page.keyboard.press('Tab');
            reached.add(await page.evaluate(() => document.activeElement.id));
        }
        // Tab reaches a group of radio buttons at its checked one.
        if (![...reached].some(id => id.startsWith('program-')))
            problem('the keyboard does not reach the choice of program');
        for (const id of ['input', 'run', 'example', 'open'])
            if (!reached.has(id))
                problem(`the keyboard does not reach #${id}`);
    },
    // No violation at a phone's and a desktop's width, light and dark,
    // with a result shown.
    async axe() {
        for (const width of [360, 1366]) {
            for (const scheme of ['light', 'dark']) {
                const { page } = await fresh({ width, height: 800 });
                await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
                await page.goto(home, { waitUntil: 'networkidle0' });
                await ran(page, () => page.click('#run'));
                await page.addScriptTag({ path: axe });
                const violations = await page.evaluate(async () =>
                    (await window.axe.run(document, { resultTypes: ['violations'] })).violations
                        .map(({ id, nodes }) => `${id} (${nodes.map(node => node.target.join(' ')).join(', ')})`));
                for (const violation of violations)
                    problem(`axe at ${width} pixels, ${scheme}: ${violation}`);
            }
        }
    },
};

let status = 0;
try {
    if (only && !checks[only])
        throw new Error(`no check ${only}`);
    for (const [name, run] of Object.entries(checks)) {
        if (only && name !== only)
            continue;
        check = name;
        const started = Date.now();
        await run().catch(error => problem(`${error.message}`));
        await Promise.all(contexts.splice(0).map(context => context.close()));
        console.log(`${name} took ${((Date.now() - started) / 1000).toFixed(1)} s`);
    }
} finally {
    await browser.close();
    server.close();
    await rm(temp, { recursive: true, force: true });
}
for (const found of problems)
    console.error(found);
console.log(`web page: ${only ?? 'every check'}: ${problems.length} problems`);
status = problems.length === 0 ? 0 : 1;
exit(status);
