// The web version's figures: for each example, the bytes that its page fetches before its
// first frame (each file counted gzipped, as a server that compresses would send it), and
// the moment of that first frame from the start of the navigation, over a few loads with
// the browser's cache off. Run by tools/web_figures.sh.
//   node figures.mjs [--loads N] [--only TEXT] [--against DIR] [--json FILE]
// --only measures only the examples whose name holds TEXT. --against DIR measures another
// build of the web version as well (an earlier one), its loads taking turns with this one's,
// so that a busy machine slows both alike. --json also writes the figures to FILE.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { buildDir, serve, start } from './harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
};
const loads = Number(option('--loads', 3));
const only = option('--only', '');
const against = option('--against', null);
const jsonOut = option('--json', null);

// The examples timed over several loads: one of each kind of first load.
const timed = ['beginner_1_hello_world', 'beginner_2_shapes', 'medium_4_events',
               'advanced_6_image', 'advanced_2_font', 'advanced_11_animation_book'];

function examples() {
    const lines = readFileSync(path.join(import.meta.dirname, '../../examples.tsv'), 'utf8')
        .split('\n').filter((l) => l && !l.startsWith('#') && !l.startsWith('level\t'));
    return lines.map((l) => {
        const [, , program, , , , shows] = l.split('\t');
        return { program, shows };
    }).filter((x) => x.program.includes(only));
}

const gzipped = new Map();
function gzipSize(file) {
    if (!gzipped.has(file)) gzipped.set(file, gzipSync(readFileSync(file), { level: 9 }).length);
    return gzipped.get(file);
}

// One load of a page of the build served at `site`, cache off: the files fetched until its
// first frame (or, for a program that opens no window, until it runs), and the moment of
// that frame.
async function load(browser, site, program, shows) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(`${site.url}${program}.html`);
    const deadline = Date.now() + 30000;
    let frame;
    for (;;) {
        // a program without a window: until it runs (its files are all in by then)
        frame = await page.evaluate((windowless) => window.zarnFirstFrameMs ??
            (windowless && document.getElementById('status').textContent !== 'Chargement…'
                ? -performance.now() : null), shows !== 'window');
        if (frame !== null || Date.now() > deadline) break;
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
    if (frame === null) throw new Error(`${program} : pas de première image en 30 s`);
    const until = Math.abs(frame);
    const fetched = await page.evaluate((until) => [
        location.href,
        ...performance.getEntriesByType('resource')
            .filter((r) => r.startTime <= until).map((r) => r.name),
    ], until);
    await page.close();
    let bytes = 0;
    const files = [];
    for (const url of fetched) {
        const u = new URL(url);
        if (u.protocol !== 'http:') continue;
        bytes += gzipSize(path.join(site.dir, decodeURIComponent(u.pathname)));
        files.push(u.pathname.slice(1));
    }
    return { bytes, files, frameMs: shows === 'window' && frame > 0 ? frame : null };
}

function summary(runs) {
    const times = runs.map((r) => r.frameMs).filter((t) => t !== null).sort((a, b) => a - b);
    return {
        kib: Math.round(runs[0].bytes / 1024),
        files: runs[0].files,
        frameMs: times.length ? [Math.round(times[0]), Math.round(times[times.length - 1]),
                                 Math.round(times[Math.floor(times.length / 2)])] : null,
    };
}

const web = await start();
const sites = [{ name: 'now', dir: buildDir, url: web.url }];
let other;
if (against) {
    other = await serve(path.resolve(against));
    sites.unshift({ name: 'before', dir: path.resolve(against), url: other.url });
}
const figures = Object.fromEntries(sites.map((s) => [s.name, {}]));
try {
    for (const { program, shows } of examples()) {
        const runs = Object.fromEntries(sites.map((s) => [s.name, []]));
        const n = timed.includes(program) ? loads : 1;
        for (let i = 0; i < n; i++) {
            // the builds in turns, first one then the other, so that neither always goes first
            const order = i % 2 ? [...sites].reverse() : sites;
            for (const site of order) runs[site.name].push(await load(web.browser, site, program, shows));
        }
        for (const site of sites) figures[site.name][program] = summary(runs[site.name]);
        process.stderr.write(`${program}: ${sites.map((s) => figures[s.name][program].kib).join(' / ')} KiB\n`);
    }
} finally {
    other?.server.kill();
    await web.stop();
}

const ms = (f) => {
    if (!f?.frameMs) return '';
    const [shortest, longest, median] = f.frameMs;
    return shortest === longest ? `${shortest} ms` : `${shortest}–${longest} ms (${median})`;
};
const now = figures.now, before = figures.before;
if (before) {
    console.log('| example | KiB gzipped, before | KiB gzipped, now | first frame, before | first frame, now |');
    console.log('|---|---:|---:|---:|---:|');
    for (const [program, f] of Object.entries(now)) {
        console.log(`| ${program} | ${before[program].kib} | ${f.kib} | ${ms(before[program])} | ${ms(f)} |`);
    }
} else {
    console.log('| example | KiB gzipped | first frame | files fetched before it |\n|---|---:|---:|---|');
    for (const [program, f] of Object.entries(now)) {
        console.log(`| ${program} | ${f.kib} | ${ms(f)} | ${f.files.join(' ')} |`);
    }
}
const largest = (set) => Math.max(...Object.values(set).map((f) => f.kib));
console.log(`\nlargest first load: ${largest(now)} KiB gzipped` +
            (before ? ` (before: ${largest(before)} KiB)` : '') +
            `; first frames: shortest–longest (median) of ${loads} loads, one for the examples not timed, ` +
            'from the start of the navigation, cache off');
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(figures, null, 1) + '\n');
