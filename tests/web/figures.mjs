// The web version's figures: for each example, the bytes that its page fetches before its
// first frame (each file counted gzipped, as a server that compresses would send it), and
// the moment of that first frame from the start of the navigation, over a few loads with
// the browser's cache off. Run by tools/web_figures.sh.
//   node figures.mjs [--loads N] [--json FILE] [--before FILE]
// With --json the figures are also written to FILE; with --before FILE (an earlier --json)
// they are shown beside those of FILE.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { buildDir, start } from './harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
};
const loads = Number(option('--loads', 3));
const jsonOut = option('--json', null);
const beforeFile = option('--before', null);

// The examples timed over several loads: one of each kind of first load.
const timed = ['beginner_1_hello_world', 'beginner_2_shapes', 'medium_4_events',
               'advanced_6_image', 'advanced_2_font', 'advanced_11_animation_book'];

function examples() {
    const lines = readFileSync(path.join(import.meta.dirname, '../../examples.tsv'), 'utf8')
        .split('\n').filter((l) => l && !l.startsWith('#') && !l.startsWith('level\t'));
    return lines.map((l) => {
        const [, , program, , , , shows] = l.split('\t');
        return { program, shows };
    });
}

const gzipped = new Map();
function gzipSize(file) {
    if (!gzipped.has(file)) gzipped.set(file, gzipSync(readFileSync(file), { level: 9 }).length);
    return gzipped.get(file);
}

// One load of a page, cache off: the files fetched until its first frame (or, for a program
// that opens no window, until it runs), and the moment of that frame.
async function load(web, program, shows) {
    const page = await web.browser.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(`${web.url}${program}.html`);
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
        const file = path.join(buildDir, decodeURIComponent(u.pathname));
        bytes += gzipSize(file);
        files.push(path.basename(file));
    }
    return { bytes, files, frameMs: shows === 'window' && frame > 0 ? frame : null };
}

const web = await start();
const figures = {};
try {
    for (const { program, shows } of examples()) {
        const n = timed.includes(program) ? loads : 1;
        const runs = [];
        for (let i = 0; i < n; i++) runs.push(await load(web, program, shows));
        const times = runs.map((r) => r.frameMs).filter((t) => t !== null);
        figures[program] = {
            kib: Math.round(runs[0].bytes / 1024),
            files: runs[0].files,
            frameMs: times.length ? [Math.round(Math.min(...times)), Math.round(Math.max(...times))]
                : null,
        };
        process.stderr.write(`${program}: ${figures[program].kib} KiB\n`);
    }
} finally {
    await web.stop();
}

const before = beforeFile ? JSON.parse(readFileSync(beforeFile, 'utf8')) : null;
const ms = (f) => (f?.frameMs ? `${f.frameMs[0]}–${f.frameMs[1]} ms` : '');
const header = before
    ? '| example | KiB gzipped, before | KiB gzipped, now | first frame, before | first frame, now |\n|---|---:|---:|---:|---:|'
    : '| example | KiB gzipped | first frame | files fetched first |\n|---|---:|---:|---|';
console.log(header);
for (const [program, f] of Object.entries(figures)) {
    if (before) {
        const b = before[program];
        console.log(`| ${program} | ${b?.kib ?? ''} | ${f.kib} | ${ms(b)} | ${ms(f)} |`);
    } else {
        console.log(`| ${program} | ${f.kib} | ${ms(f)} | ${f.files.join(' ')} |`);
    }
}
const largest = Math.max(...Object.values(figures).map((f) => f.kib));
console.log(`\nlargest first load: ${largest} KiB gzipped; first frames over ${loads} loads, ` +
            `from the start of the navigation, cache off`);
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(figures, null, 1) + '\n');
