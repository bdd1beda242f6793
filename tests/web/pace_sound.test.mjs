// The web version's clocks and sound in a real browser: the animation keeps its pace while
// the page goes on, and sound waits for the user's permission, then plays.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { keys, start } from './harness.mjs';

let web;
before(async () => { web = await start(); });
after(async () => { await web?.stop(); });

test('the animation shows about 24 frames a second, by the page\'s own clock', async (t) => {
    const example = await web.open('advanced_9_animation');
    await example.until(() => zarnProbe.frames > 10, 'l\'animation');
    const first = (await example.probe()).frames;
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const { frameTimes } = await example.probe();
    // the frames shown during the wait, timed by the page
    const shown = frameTimes.slice(first);
    const rate = (shown.length - 1) * 1000 / (shown[shown.length - 1] - shown[0]);
    t.diagnostic(`${rate.toFixed(1)} images par seconde`);
    // unpaced, a pass per turn of the page's loop gives hundreds; frozen, none
    assert.ok(rate > 14 && rate < 30, `${rate} frames a second`);
    // and the creature moves: the frames differ
    const a = await example.frameHash();
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.notEqual(await example.frameHash(), a, 'the picture changes');
    await example.page.close();
});

// The browser allows no sound before a gesture on the page (autoplay stays off): the page
// says so, and once clicked the example's sounds come out.
test('sound waits for a click, which the page asks for; then a key plays the gallop',
     async () => {
         const example = await web.open('advanced_4_sound');
         await example.until(() => !document.getElementById('sound').hidden,
                             'l\'invitation à activer le son');
         assert.match(await example.run(() => document.getElementById('sound').textContent),
                      /Cliquez pour activer le son/);
         assert.equal(await example.run(() => Module.SDL2.audioContext.state), 'suspended');
         await example.page.click('#sound');
         await example.until(() => Module.SDL2.audioContext.state === 'running', 'le son activé');
         await example.until(() => document.getElementById('sound').hidden, 'l\'invitation retirée');
         // silence until a key is pressed
         await example.until(() => zarnProbe.audioBlocks > 5, 'le son qui tourne');
         assert.equal((await example.probe()).audioPeak, 0);
         await example.key(keys.k);
         await example.until(() => zarnProbe.audioPeak > 0.01, 'le galop entendu', 10000);
         await example.key(keys.Escape);
         assert.match(await example.ended(), /code de sortie 0/);
         await example.page.close();
     });
