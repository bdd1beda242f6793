// What the web tests share: build-web/ served on a free local port, Debian's chromium driven
// headless through puppeteer-core, and page-side probes that read the example's canvas, its
// sound and its frames as a person would see and hear them.
//   ZARN_WEB_BUILD  the built pages (default: build-web/ at the top of the repository)
//   ZARN_CHROMIUM   the browser (default: chromium or chromium-browser found on PATH)
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const buildDir = process.env.ZARN_WEB_BUILD ||
    path.resolve(import.meta.dirname, '../../build-web');

function findChromium() {
    if (process.env.ZARN_CHROMIUM) return process.env.ZARN_CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('which', [name], { encoding: 'utf8' }).trim();
        } catch {
            // not this one
        }
    }
    throw new Error('chromium introuvable : installez-le (tools/install_dependencies.sh --web) ' +
                    'ou donnez son chemin dans ZARN_CHROMIUM');
}

// Serves `dir` (build-web/) on a port that the system chooses; resolves to its address.
export function serve(dir = buildDir) {
    if (!existsSync(path.join(dir, 'index.html'))) {
        throw new Error(`pas de version web dans ${dir} : lancez tools/build_web.sh`);
    }
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'],
                         { cwd: dir, stdio: ['ignore', 'pipe', 'ignore'] });
    return new Promise((resolve, reject) => {
        let seen = '';
        server.stdout.on('data', (chunk) => {
            seen += chunk;
            const port = /port (\d+)/.exec(seen);
            if (port) resolve({ server, url: `http://127.0.0.1:${port[1]}/` });
        });
        server.on('exit', (code) => reject(new Error(`le serveur s'est arrêté (${code})`)));
        setTimeout(() => reject(new Error('le serveur ne dit pas son port')), 10000);
    });
}

// Runs in every page before its own scripts: counts the frames shown on the example's canvas
// and measures the sound that SDL's audio node produces.
function probes() {
    window.zarnProbe = { frames: 0, frameTimes: [], audioPeak: 0, audioBlocks: 0 };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (this.canvas.id === 'canvas') {
            zarnProbe.frames++;
            zarnProbe.frameTimes.push(performance.now());
        }
        return put.apply(this, args);
    };
    const native = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
    const create = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (...args) {
        const node = create.apply(this, args);
        Object.defineProperty(node, 'onaudioprocess', {
            configurable: true,
            get() { return native.get.call(this); },
            set(handler) {
                native.set.call(this, handler && function (event) {
                    const result = handler.call(this, event);
                    const out = event.outputBuffer;
                    for (let c = 0; c < out.numberOfChannels; c++) {
                        for (const v of out.getChannelData(c)) {
                            if (Math.abs(v) > zarnProbe.audioPeak) zarnProbe.audioPeak = Math.abs(v);
                        }
                    }
                    zarnProbe.audioBlocks++;
                    return result;
                });
            },
        });
        return node;
    };
}

export async function start() {
    const { server, url } = await serve();
    // The browser's own rule for sound: none before the user acts on the page. A muted browser
    // would let sound start at once, so puppeteer's --mute-audio is left out.
    const args = ['--autoplay-policy=document-user-activation-required'];
    // Chromium's sandbox refuses to run as root; as anyone else it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    let browser;
    try {
        browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           ignoreDefaultArgs: ['--mute-audio'] });
    } catch (error) {
        server.kill();
        throw error;
    }
    return {
        url,
        browser,
        async open(program) {
            const page = await browser.newPage();
            await page.setViewport({ width: 1280, height: 900 });
            await page.evaluateOnNewDocument(probes);
            page.on('pageerror', (error) => console.error(`${program}: ${error.message}`));
            await page.goto(`${url}${program}.html`);
            return new Example(page);
        },
        async stop() {
            await browser.close();
            server.kill();
        },
    };
}

// One example's page, seen from outside.
export class Example {
    constructor(page) {
        this.page = page;
    }

    // Runs `fn(...args)` in the page and returns its result. Unlike puppeteer's evaluate, it
    // does not count as a gesture of the user, which would let the page start its sound.
    async run(fn, ...args) {
        const session = await this.session();
        const { result, exceptionDetails } = await session.send('Runtime.evaluate', {
            expression: `(${fn})(...${JSON.stringify(args)})`,
            returnByValue: true, awaitPromise: true, userGesture: false,
        });
        if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
        return result.value;
    }

    async until(predicate, what, timeout = 15000, arg = undefined) {
        const deadline = Date.now() + timeout;
        while (!(await this.run(predicate, arg))) {
            if (Date.now() > deadline) {
                throw new Error(`pas vu : ${what} (état : « ${await this.status()} », ` +
                                `sortie : « ${await this.output()} »)`);
            }
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    }

    status() {
        return this.run(() => document.getElementById('status').textContent);
    }

    output() {
        return this.run(() => document.getElementById('output').textContent);
    }

    probe() {
        return this.run(() => zarnProbe);
    }

    // The pixels of the canvas drawn in `rgb` over black, its antialiased edges included (a
    // pixel that is `rgb` scaled down), within `rect` ({x, y, width, height}; the whole canvas
    // when absent), as a list of "x,y" relative to the rectangle. `which` is 'canvas' (the
    // window) or 'last-frame' (what stays once the program has ended). With `other`, the
    // pixels that are not exactly `rgb` instead.
    pixelsOf(rgb, rect = null, which = 'canvas', other = false) {
        return this.run((rgb, rect, which, other) => {
            const canvas = document.getElementById(which);
            if (!canvas.width || !canvas.height) return [];
            const r = rect || { x: 0, y: 0, width: canvas.width, height: canvas.height };
            const data = canvas.getContext('2d').getImageData(r.x, r.y, r.width, r.height).data;
            const top = Math.max(...rgb);
            const found = [];
            for (let i = 0; i < data.length; i += 4) {
                let match;
                if (other) {
                    match = data[i] !== rgb[0] || data[i + 1] !== rgb[1] || data[i + 2] !== rgb[2];
                } else {
                    const coverage = Math.max(data[i], data[i + 1], data[i + 2]) / top;
                    match = coverage > 0.1 && [0, 1, 2].every(
                        (c) => Math.abs(data[i + c] - rgb[c] * coverage) <= 3);
                }
                if (match) {
                    const p = i / 4;
                    found.push(`${p % r.width},${Math.floor(p / r.width)}`);
                }
            }
            return found;
        }, rgb, rect, which, other);
    }

    // The pixels that are not exactly `rgb`, as pixelsOf lists them.
    pixelsNot(rgb, rect = null, which = 'canvas') {
        return this.pixelsOf(rgb, rect, which, true);
    }

    // Keeps the canvas as it is now under `name`, for changedSince.
    remember(name) {
        return this.run((name) => {
            const c = document.getElementById('canvas');
            (window.zarnSaved ||= {})[name] = c.getContext('2d').getImageData(0, 0, c.width, c.height);
        }, name);
    }

    // The pixels of `rect` that differ from the canvas kept under `name`, listed as pixelsOf does.
    changedSince(name, rect) {
        return this.run((name, r) => {
            const c = document.getElementById('canvas');
            const saved = window.zarnSaved[name];
            const now = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const found = [];
            for (let y = r.y; y < r.y + r.height && y < c.height; y++) {
                for (let x = r.x; x < r.x + r.width && x < c.width; x++) {
                    const i = (y * c.width + x) * 4;
                    if (now[i] !== saved.data[i] || now[i + 1] !== saved.data[i + 1] ||
                        now[i + 2] !== saved.data[i + 2]) {
                        found.push(`${x - r.x},${y - r.y}`);
                    }
                }
            }
            return found;
        }, name, rect);
    }

    // A checksum of the pixels that the canvas shows now.
    frameHash() {
        return this.run(() => {
            const c = document.getElementById('canvas');
            const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let hash = 2166136261;
            for (let i = 0; i < data.length; i++) hash = Math.imul(hash ^ data[i], 16777619);
            return hash >>> 0;
        });
    }

    canvasSize() {
        return this.run(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    }

    // A key pressed and released as a keyboard sends it: keydown, then keypress with the
    // character it types (when it types one), then keyup.
    async key({ key, code, keyCode, text = '' }) {
        const session = await this.session();
        const common = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
        await session.send('Input.dispatchKeyEvent',
                           { type: text ? 'keyDown' : 'rawKeyDown', text, unmodifiedText: text,
                             ...common });
        await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    }

    async session() {
        if (!this.cdp) this.cdp = await this.page.createCDPSession();
        return this.cdp;
    }

    // A left click at (x, y) of the window.
    async click(x, y) {
        const box = await (await this.page.$('#canvas')).boundingBox();
        await this.page.mouse.click(box.x + x, box.y + y);
    }

    async ended() {
        await this.until(() => document.body.classList.contains('finished'), 'la fin du programme');
        return this.run(() => document.getElementById('ended').textContent);
    }
}

// Keys of a French keyboard, as it reports them.
export const keys = {
    k: { key: 'k', code: 'KeyK', keyCode: 75, text: 'k' },
    j: { key: 'j', code: 'KeyJ', keyCode: 74, text: 'j' },
    e: { key: 'e', code: 'KeyE', keyCode: 69, text: 'e' },
    a: { key: 'a', code: 'KeyQ', keyCode: 65, text: 'a' },
    'é': { key: 'é', code: 'Digit2', keyCode: 50, text: 'é' },
    'è': { key: 'è', code: 'Digit7', keyCode: 55, text: 'è' },
    'à': { key: 'à', code: 'Digit0', keyCode: 48, text: 'à' },
    'ç': { key: 'ç', code: 'Digit9', keyCode: 57, text: 'ç' },
    'ù': { key: 'ù', code: 'Quote', keyCode: 192, text: 'ù' },
    Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
};
