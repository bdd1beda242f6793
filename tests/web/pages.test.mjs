// The web version's pages themselves: an example's source shown beside it, coloured, with the
// commands that build it; the index's cards side by side; each page loading its own data.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { start } from './harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');

let web;
before(async () => { web = await start(); });
after(async () => { await web?.stop(); });

test('an example\'s page shows its whole source beside it, coloured, and both commands uncut',
     async () => {
         const example = await web.open('medium_4_events');
         await example.until(() => document.querySelector('#code span'), 'le code en couleurs');
         const shown = await example.run(() => {
             const code = document.querySelector('#code code');
             const spans = (kind) => [...code.querySelectorAll(`.${kind}`)].map((s) => s.textContent);
             const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
             return {
                 text: code.textContent,
                 comment: spans('comment'), string: spans('string'), keyword: spans('keyword'),
                 zarn: spans('zarn'), preprocessor: spans('preprocessor'),
                 nested: code.querySelectorAll('span span').length,
                 commands: [...document.querySelectorAll('#commands dt, #commands dd')]
                     .map((e) => e.textContent),
                 stage: box('stage'), source: box('source'),
             };
         });
         const source = readFileSync(path.join(root, 'medium/4_events.cpp'), 'utf8');
         assert.equal(shown.text, source, 'the source, byte for byte');
         // each kind of word in its colour, and a comment or string kept whole (a name inside
         // a comment is part of the comment)
         const comments = source.match(/\/\/[^\n]*/g);
         assert.deepEqual(shown.comment.filter((c) => c.startsWith('//')), comments);
         assert.ok(comments.some((c) => /ZARN_\w+/.test(c)), 'the fixture has a name in a comment');
         assert.equal(shown.nested, 0);
         assert.ok(shown.string.length > 3 && shown.string.every((s) => /^(".*"|'.*')$/.test(s)),
                   shown.string.join(' '));
         assert.ok(shown.zarn.includes('ZARN_get_event') && shown.zarn.includes('ZARN_create_window'));
         assert.ok(shown.zarn.every((z) => z.startsWith('ZARN_')), shown.zarn.join(' '));
         assert.ok(shown.keyword.includes('int') && shown.keyword.includes('while'));
         assert.ok(shown.preprocessor.some((p) => p.startsWith('#include')));
         assert.deepEqual(shown.commands, [
             'Dans le dépôt :', 'cmake --build build --target medium_4_events && build/bin/medium_4_events',
             'Avec ZARN installé :',
             'c++ medium/4_events.cpp $(pkg-config --cflags --libs zarn-0) -o medium_4_events && ./medium_4_events',
         ]);
         // beside the program at this width, not below it
         assert.ok(shown.source.left >= shown.stage.right && shown.source.top < shown.stage.bottom,
                   `${JSON.stringify(shown.stage)} / ${JSON.stringify(shown.source)}`);
         await example.page.close();
     });

test('the index lays its cards side by side as the width allows, and runs the chosen one',
     async () => {
         const page = await web.browser.newPage();
         const tops = async (width) => {
             await page.setViewport({ width, height: 900 });
             return page.$$eval('#list section:first-of-type .card',
                                (cards) => cards.map((c) => Math.round(c.getBoundingClientRect().top)));
         };
         await page.goto(`${web.url}index.html`);
         // the ten beginner cards: several a row when wide, one a row when narrow
         const wide = await tops(1600), narrow = await tops(420);
         assert.equal(wide.length, 10);
         const perRow = wide.filter((t) => t === wide[0]).length;
         assert.ok(perRow >= 3, `${perRow} cards in the first row at 1600 pixels`);
         assert.equal(new Set(narrow).size, 10, `one a row at 420 pixels: ${narrow}`);
         await page.setViewport({ width: 1280, height: 900 });
         assert.equal(await page.$eval('#runner', (r) => r.hidden), true);
         await page.click('.card[data-program="beginner_2_shapes"]');
         await page.waitForFunction(() => {
             const frame = document.getElementById('frame');
             return !document.getElementById('runner').hidden &&
                 frame.contentDocument?.body?.classList.contains('embedded') &&
                 frame.contentWindow.zarnFirstFrameMs !== undefined;
         }, { timeout: 15000 });
         await page.close();
     });

test('each page loads the data that its example reads, and no other', async () => {
    // program → the data files that examples.tsv lists for it
    const listed = Object.fromEntries(readFileSync(path.join(root, 'examples.tsv'), 'utf8')
        .split('\n').filter((l) => l && !l.startsWith('#') && !l.startsWith('level\t'))
        .map((l) => l.split('\t')).map((f) => [f[2], f[10] === '-' ? [] : f[10].split(',')]));
    for (const [program, size] of [['beginner_1_hello_world', 0], ['advanced_11_animation_book', 4],
                                   ['advanced_6_image', 1]]) {
        assert.equal(listed[program].length, size);
        const example = await web.open(program);
        await example.until(() => zarnProbe.frames > 0, `${program} : une première image`);
        // its own package and program, each fetched once (the page's early requests for them
        // are the ones that the program uses)
        const fetched = await example.run(() => performance.getEntriesByType('resource')
            .map((r) => new URL(r.name).pathname.slice(1)).filter((n) => /\.(data|wasm)$/.test(n)));
        assert.deepEqual(fetched.sort(), [`${program}.data`, `${program}.wasm`]);
        // what the package holds: the listed files and the default font, nothing else
        const held = await example.run(async (name) => {
            const js = await (await fetch(name + '.js')).text();
            return [...js.matchAll(/"filename":\s*"([^"]+)"/g)].map((m) => m[1]).sort();
        }, `${program}.data`);
        assert.deepEqual(held, [...listed[program].map((f) => `/${f}`), '/zarn/default_font.ttf'].sort());
        await example.page.close();
    }
});
