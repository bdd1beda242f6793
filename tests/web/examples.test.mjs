// The web version's examples in a real browser: what they draw, how they take the keyboard
// and the mouse, and how the page ends them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { keys, start } from './harness.mjs';

const MAGENTA = [255, 0, 255], GREEN = [0, 255, 0], RED = [255, 0, 0];

let web;
before(async () => { web = await start(); });
after(async () => { await web?.stop(); });

// The bounds of a list of "x,y" pixels.
function bounds(pixels) {
    const xs = pixels.map((p) => Number(p.split(',')[0]));
    const ys = pixels.map((p) => Number(p.split(',')[1]));
    return { left: Math.min(...xs), top: Math.min(...ys), right: Math.max(...xs), bottom: Math.max(...ys) };
}

describe('drawing', () => {
    test('hello world writes its greeting in magenta at its place, and nothing else', async (t) => {
        const example = await web.open('beginner_1_hello_world');
        await example.until(() => zarnProbe.frames > 0, 'une première image');
        t.diagnostic(`première image après ${Math.round(await example.run(
            () => window.zarnFirstFrameMs))} ms`);
        assert.deepEqual(await example.canvasSize(), [640, 480]);
        const text = await example.pixelsOf(MAGENTA);
        // "Bonjour !" at 12 pixels: a few hundred pixels of its colour near (10, 120)
        assert.ok(text.length > 60, `${text.length} pixels magenta`);
        const b = bounds(text);
        assert.ok(b.left >= 10 && b.left <= 12 && b.top >= 120 && b.bottom < 140 && b.right < 80,
                  JSON.stringify(b));
        // everything else is the black background
        const drawn = bounds(await example.pixelsNot([0, 0, 0]));
        assert.ok(drawn.left >= b.left - 1 && drawn.right <= b.right + 1 && drawn.top >= b.top - 1 &&
                  drawn.bottom <= b.bottom + 1, `drawn: ${JSON.stringify(drawn)}`);
        await example.page.close();
    });
});

describe('keyboard', () => {
    // beginner_6_keyboard waits for one key: k is praised, any other key is not; the answer
    // stays on the page once the program has ended two seconds later.
    for (const [name, short] of [['k', true], ['j', false]]) {
        test(`a key wait answers the key ${name}, and the last frame stays with the exit status`,
             async () => {
                 const example = await web.open('beginner_6_keyboard');
                 await example.until(() => zarnProbe.frames > 0, 'la consigne');
                 assert.equal((await example.pixelsOf(GREEN, { x: 0, y: 28, width: 640, height: 20 })).length, 0);
                 await example.key(keys[name]);
                 await example.until(() => zarnProbe.frames > 1, 'la réponse');
                 assert.match(await example.ended(), /programme terminé \(code de sortie 0\)/);
                 const answer = await example.pixelsOf(GREEN, { x: 0, y: 28, width: 640, height: 20 },
                                                       'last-frame');
                 assert.ok(answer.length > 20, 'the answer kept on the last frame');
                 // "Bien !" is short; "Vous n'avez pas appuyé sur la touche k" is long
                 const right = bounds(answer).right;
                 assert.ok(short ? right < 60 : right > 150, `answer ends at x = ${right}`);
                 await example.page.close();
             });
    }

    test('typed accents reach the program as characters, each its own glyph', async () => {
        const example = await web.open('medium_9_keyboard_accents');
        await example.until(() => zarnProbe.frames > 0, 'la consigne');
        const area = { x: 0, y: 95, width: 100, height: 25 };
        const glyphs = {};
        let previous = '';
        for (const character of ['é', 'e', 'è', 'à', 'a', 'ç', 'ù', 'é']) {
            const frames = (await example.probe()).frames;
            await example.key(keys[character]);
            await example.until((n) => zarnProbe.frames > n, `le caractère ${character}`, 15000, frames);
            // a frame shown meanwhile for another reason may come first: wait for the new glyph,
            // a few seconds at most (each character differs from the one before it)
            let glyph = '';
            for (const since = Date.now(); Date.now() - since < 5000; await sleep(20)) {
                glyph = (await example.pixelsOf(GREEN, area)).join(' ');
                if (glyph.length > 0 && glyph !== previous) break;
            }
            previous = glyph;
            assert.ok(glyph.length > 0, `${character} drawn`);
            if (character in glyphs) assert.equal(glyph, glyphs[character], `${character} again`);
            glyphs[character] = glyph;
        }
        // an accent lost on the way would draw the bare letter, or two letters the same
        const distinct = new Set(Object.values(glyphs));
        assert.equal(distinct.size, Object.keys(glyphs).length, 'each character its own glyph');
        await example.key(keys.Escape);
        assert.match(await example.ended(), /code de sortie 0/);
        await example.page.close();
    });
});

describe('mouse', () => {
    test('a click on the zone map names the country there', async () => {
        const example = await web.open('advanced_8_zone_click');
        // places of data/images/map.png, and the colours of France and Italy there
        const paris = [426, 153], corsica = [623, 424], rome = [727, 426], sea = [500, 516];
        await example.until(([paris, rome]) => {
            const c = document.getElementById('canvas');
            if (c.width !== 960 || c.height !== 720) return false;
            const at = ([x, y]) => Array.from(c.getContext('2d').getImageData(x, y, 1, 1).data).join();
            return at(paris) === '176,150,216,255' && at(rome) === '138,196,116,255';
        }, 'la carte dessinée à sa taille', 15000, [paris, rome]);
        await example.remember('map');
        const nameAt = async ([x, y], what) => {
            const frames = (await example.probe()).frames;
            await example.click(x, y);
            await example.until((n) => zarnProbe.frames > n, what, 15000, frames);
            return example.changedSince('map', { x, y, width: 80, height: 20 });
        };
        const france = await nameAt(paris, 'un nom sur Paris');
        assert.ok(france.length > 30, 'a name written from the click point');
        const b = bounds(france);
        assert.ok(b.left <= 2 && b.top <= 4 && b.right > 25 && b.right < 60, JSON.stringify(b));
        // Corsica is France too: the same word, pixel for pixel; Rome is another word
        assert.deepEqual(await nameAt(corsica, 'un nom sur la Corse'), france);
        assert.notDeepEqual(await nameAt(rome, 'un nom sur Rome'), france);
        // at sea there is no country: no name anywhere
        await nameAt(sea, 'la carte après un clic en mer');
        assert.equal((await example.changedSince('map', { x: 0, y: 0, width: 960, height: 720 })).length, 0);
        await example.page.close();
    });
});

describe('closing', () => {
    test('« Fermer » ends a program whose window closing ends it, at once', async () => {
        const example = await web.open('beginner_1_hello_world');
        await example.until(() => zarnProbe.frames > 0, 'le texte');
        const asked = Date.now();
        await example.page.click('#close');
        assert.match(await example.ended(), /programme terminé \(code de sortie 0\)/);
        assert.ok(Date.now() - asked < 8000, 'before its ten seconds are over');
        assert.ok((await example.pixelsOf(MAGENTA, null, 'last-frame')).length > 60,
                  'the greeting kept on the last frame');
        await example.page.close();
    });

    test('« Fermer » calls the exit function of an example that has one, which says goodbye',
         async () => {
             const example = await web.open('medium_5_exit');
             await example.until(() => zarnProbe.frames > 5, 'la boucle');
             // the goodbye box, red-bordered, is not there before the close request
             const box = { x: 150, y: 290, width: 340, height: 40 };
             assert.equal((await example.pixelsOf(RED, box)).length, 0);
             await example.page.click('#close');
             assert.match(await example.ended(), /programme terminé \(code de sortie 0\)/);
             assert.ok((await example.pixelsOf(RED, box, 'last-frame')).length > 20,
                       'the goodbye box on the last frame');
             await example.page.close();
         });
});

describe('page', () => {
    test('the canvas has the keyboard, and F11 puts it in full screen, scaled in proportion',
         async () => {
             const example = await web.open('beginner_2_shapes');
             await example.until(() => zarnProbe.frames > 0, 'les formes');
             assert.equal(await example.run(() => document.activeElement.id), 'canvas');
             await example.key({ key: 'F11', code: 'F11', keyCode: 122 });
             await example.until(() => document.fullscreenElement?.id === 'stage', 'le plein écran');
             await example.until(() => parseFloat(document.getElementById('canvas').style.width) > 640,
                                 'le cadre agrandi');
             const [w, h, sw, sh] = await example.run(() => {
                 const c = document.getElementById('canvas');
                 return [innerWidth, innerHeight, parseFloat(c.style.width), parseFloat(c.style.height)];
             });
             // as large as the screen allows, 4:3 kept
             assert.ok(Math.abs(sw / sh - 640 / 480) < 0.01, `${sw} x ${sh}`);
             assert.ok(Math.abs(Math.min(w / sw, h / sh) - 1) < 0.01, `${sw} x ${sh} in ${w} x ${h}`);
             await example.page.close();
         });
});
