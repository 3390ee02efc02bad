// Opens the web page of DIR in headless Chromium, types each case into the
// text box as a person would, runs it, and compares the output, the error
// stream and the exit status with the native program's in NATIVE. Any
// console error fails too. Usage: node test.mjs DIR NATIVE
import { spawnSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { argv, exit } from 'node:process';
import puppeteer from 'puppeteer-core';

const [dir, native] = argv.slice(2);
const cases = [
    ['halving_tally', '5 10 7 7 7 7 7', 'click'],
    ['halving_tally', '4 6 1 2 1 2', 'ctrl-enter'],
    ['halving_tally', '3 10 12abc 12', 'click'],
    ['halving_tally', '3 0 5 5 5', 'click'],
    ['halving_tally', '2 4294967297 1 1', 'click'],
    ['halving_tally', '', 'click'],
    ['time_budget', '2 10 100 50', 'click'],
    ['time_budget', '1 20 1', 'ctrl-enter'],
    ['time_budget', '1 0 -9223372036854775808', 'click'],
    ['time_budget', '3 0 600', 'click'],
    ['square_sum', '1\n2\n3\n', 'click'],
    ['square_sum', '65535 0 0', 'click'],
    ['square_sum', '0 0 2147483648', 'ctrl-enter'],
    ['square_sum', 'abc', 'click'],
];

// A static server that gives .wasm no particular type.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
const server = createServer(async (request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (path.endsWith('/'))
        path += 'index.html';
    try {
        const body = await readFile(join(dir, path));
        response.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'application/octet-stream' });
        response.end(body);
    } catch {
        response.writeHead(404).end();
    }
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));

const problems = [];
const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--headless=new'],
});
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 740 });
    page.on('console', message => {
        if (message.type() === 'error')
            problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', error => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', request => problems.push(`request failed: ${request.url()}`));
    page.on('response', response => {
        if (response.status() >= 400)
            problems.push(`${response.status()}: ${response.url()}`);
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'networkidle0' });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth);
    if (overflow)
        problems.push('the page is wider than a phone');
    let runs = 0;
    for (const [program, input, how] of cases) {
        await page.click(`#program-${program}`);
        await page.click('#input', { clickCount: 3 });
        await page.keyboard.down('Control');
        await page.keyboard.press('a');
        await page.keyboard.up('Control');
        await page.keyboard.press('Backspace');
        await page.type('#input', input);
        if (how === 'click') {
            await page.click('#run');
        } else {
            await page.keyboard.down('Control');
            await page.keyboard.press('Enter');
            await page.keyboard.up('Control');
        }
        runs += 1;
        await page.waitForFunction(n => document.getElementById('status').dataset.runs === String(n), {}, runs);
        const got = await page.evaluate(() => ['out', 'err', 'status'].map(id => document.getElementById(id).textContent));
        const run = spawnSync(join(native, program), { input });
        const expected = [run.stdout.toString(), run.stderr.toString(), String(run.status)];
        if (JSON.stringify(got) !== JSON.stringify(expected))
            problems.push(`${program} ${JSON.stringify(input)}: the page shows ${JSON.stringify(got)}, natively ${JSON.stringify(expected)}`);
    }
    // Every control can be reached with the keyboard.
    const reached = new Set();
    for (let i = 0; i < 12; i++) {
        await page.keyboard.press('Tab');
        reached.add(await page.evaluate(() => document.activeElement.id));
    }
    // Tab reaches a group of radio buttons at its checked one.
    if (![...reached].some(id => id.startsWith('program-')))
        problems.push('the keyboard does not reach the choice of program');
    for (const id of ['input', 'run'])
        if (!reached.has(id))
            problems.push(`the keyboard does not reach #${id}`);
} finally {
    await browser.close();
    server.close();
}
for (const problem of problems)
    console.error(problem);
console.log(`web page: ${cases.length} cases typed in, ${problems.length} problems`);
exit(problems.length === 0 ? 0 : 1);
