// Plays the browser build in headless Chromium and checks what a player would see:
// the title is drawn, a key reaches the cave, the arrow keys move the player, the console
// stays free of errors and the sound comes on with the first key.
//
//   node test.mjs SITE_DIR [SCREENSHOT_DIR]
//
// The site is served on 127.0.0.1 from this process; every wait polls with a deadline.
import { createServer } from 'node:http';
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

const kWidth = 512;
const kHeight = 480;
const kPromptRows = [448, 463];  // the "Press any key" line of the title
const kChromium = process.env.GROTMERE_CHROMIUM || '/usr/bin/chromium';

const site = resolve(process.argv[2] || '.');
const shots = process.argv[3] ? resolve(process.argv[3]) : null;

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',  // needed for streaming compilation
    '.data': 'application/octet-stream',
};

// A static file server for the site folder only; anything outside it is not found.
function serve(root) {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = normalize(join(root, path === '/' ? 'index.html' : path));
        let body = null;
        if (file.startsWith(root + sep)) {
            try {
                if (statSync(file).isFile()) body = readFileSync(file);
            } catch {
                body = null;
            }
        }
        if (body === null) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' });
        response.end(body);
    });
    return new Promise(ready => server.listen(0, '127.0.0.1', () => ready(server)));
}

async function poll(what, check, timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const result = await check();
        if (result) return result;
        if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
        await new Promise(r => setTimeout(r, 100));
    }
}

// The canvas as logical pixels (RGB, kWidth x kHeight), sampled at the centre of each
// scaled pixel of a screenshot: WebGL canvases cannot be read back after presenting.
async function grab(page, name) {
    const png = await page.locator('#canvas').screenshot();
    if (shots) writeFileSync(join(shots, `${name}.png`), png);
    const base64 = await page.evaluate(async ([data, width, height]) => {
        const bytes = Uint8Array.from(atob(data), c => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const scratch = document.createElement('canvas');
        scratch.width = bitmap.width;
        scratch.height = bitmap.height;
        const context = scratch.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const image = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const sx = bitmap.width / width, sy = bitmap.height / height;
        const out = new Uint8Array(width * height * 3);
        for (let y = 0; y < height; ++y) {
            for (let x = 0; x < width; ++x) {
                const i = (Math.floor((y + 0.5) * sy) * bitmap.width + Math.floor((x + 0.5) * sx)) * 4;
                out.set(image.subarray(i, i + 3), (y * width + x) * 3);
            }
        }
        let text = '';
        for (let i = 0; i < out.length; i += 0x8000) text += String.fromCharCode(...out.subarray(i, i + 0x8000));
        return btoa(text);
    }, [png.toString('base64'), kWidth, kHeight]);
    return Buffer.from(base64, 'base64');
}

function litPixels(picture, firstRow, lastRow) {
    let lit = 0;
    for (let y = firstRow; y <= lastRow; ++y) {
        for (let x = 0; x < kWidth; ++x) {
            const i = (y * kWidth + x) * 3;
            if (picture[i] || picture[i + 1] || picture[i + 2]) ++lit;
        }
    }
    return lit;
}

// Pixels of the rows far brighter than the rows' median: light letters on a dark band.
// Without the font the band stays plain, whatever shading it has.
function inkPixels(picture, firstRow, lastRow) {
    const light = [];
    for (let y = firstRow; y <= lastRow; ++y) {
        for (let x = 0; x < kWidth; ++x) {
            const i = (y * kWidth + x) * 3;
            light.push(picture[i] + picture[i + 1] + picture[i + 2]);
        }
    }
    const median = [...light].sort((p, q) => p - q)[light.length >> 1];
    return light.filter(l => l > median + 3 * 80).length;
}

function changedPixels(a, b) {
    let changed = 0;
    for (let i = 0; i < a.length; i += 3) {
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++changed;
    }
    return changed;
}

// Resolves after the browser has shown `count` more frames, so a wait follows the game's pace.
function frames(page, count) {
    return page.evaluate(n => new Promise(done => {
        const tick = () => (--n <= 0 ? done() : requestAnimationFrame(tick));
        requestAnimationFrame(tick);
    }), count);
}

const results = [];
function check(name, ok, detail) {
    results.push({ name, ok });
    console.log(`${ok ? 'ok' : 'not ok'} - ${name}${detail ? ` (${detail})` : ''}`);
}

async function play(page, url, problems) {
    await page.goto(url);

    // The page scales by a whole factor: 1100 x 1100 leaves room for twice the screen.
    const box = await page.locator('#canvas').boundingBox();
    check('the canvas is scaled by a whole factor', box.width === 2 * kWidth && box.height === 2 * kHeight,
        `${box.width} x ${box.height}`);

    let title;
    try {
        title = await poll('the title screen', async () => {
            const picture = await grab(page, 'title');
            return litPixels(picture, kPromptRows[0], kPromptRows[1]) > 0 ? picture : null;
        }, 60000);
    } catch (error) {
        check('the title screen is drawn', false, error.message);
        return;
    }
    check('the title screen is drawn', true,
        `${litPixels(title, kPromptRows[0], kPromptRows[1])} lit pixels on the prompt line`);
    check('the prompt is written on the title', inkPixels(title, kPromptRows[0], kPromptRows[1]) > 0,
        `${inkPixels(title, kPromptRows[0], kPromptRows[1])} pixels of text`);
    const audioState = () => page.evaluate(() => globalThis.Module?.SDL2?.audioContext?.state ?? 'none');
    const before = await audioState();

    // Return is Start: it leaves the title phase and the story pages alike.
    await page.keyboard.press('Enter');
    const after = await poll('the sound to come on', async () => {
        const state = await audioState();
        return state === 'running' ? state : null;
    }, 10000).catch(() => audioState());
    // Headless Chromium may already allow sound before the gesture; what counts is that it plays after.
    check('the sound is on after the first key', after === 'running', `${before} -> ${after}`);

    let cave;
    try {
        cave = await poll('the cave', async () => {
            const picture = await grab(page, 'cave');
            return changedPixels(picture, title) > 0 ? picture : null;
        }, 20000);
    } catch (error) {
        check('a key press reaches the cave', false, error.message);
        return;
    }
    check('a key press reaches the cave', true, `${changedPixels(cave, title)} pixels changed`);

    // A standing player in a quiet cave draws the same picture frame after frame, so any
    // change while an arrow is held is the player's doing. Let the music fade settle first.
    await frames(page, 30);
    const still = await grab(page, 'cave-still');
    await frames(page, 30);
    const stillAgain = await grab(page, 'cave-still-again');
    check('the cave stands still without input', changedPixels(still, stillAgain) === 0,
        `${changedPixels(still, stillAgain)} pixels changed`);

    // One direction may be blocked by rock, so try each until one moves the player.
    let moved = null;
    for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) {
        await page.keyboard.down(key);
        try {
            moved = await poll(`the player to walk (${key})`, async () => {
                const picture = await grab(page, `walk-${key}`);
                const changed = changedPixels(picture, stillAgain);
                return changed > 0 ? `${key}: ${changed} pixels changed` : null;
            }, 3000);
        } catch {
            moved = null;
        }
        await page.keyboard.up(key);
        if (moved) break;
    }
    check('the arrow keys move the player', moved !== null, moved || 'no arrow changed the picture');

    // F goes through the browser's fullscreen API, and a second F comes back. The browser
    // grants fullscreen only inside a key handler, so the game's request waits for the key's
    // release: hold it for a few frames, as a hand would.
    await frames(page, 10);
    const standing = await grab(page, 'standing');
    const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? '');
    const tap = async key => {
        await page.keyboard.down(key);
        await frames(page, 5);
        await page.keyboard.up(key);
    };
    await tap('f');
    const entered = await poll('fullscreen', async () => (await fullscreen()) || null, 5000).catch(() => '');
    await tap('f');
    const left = await poll('the end of fullscreen', async () => ((await fullscreen()) ? null : 'left'), 5000)
        .catch(() => '');
    check('F toggles fullscreen', entered === 'canvas' && left === 'left',
        `entered: ${entered || 'no'}, left: ${left || 'no'}`);
    // The player stands still throughout, so the same picture must come back at the same scale.
    let difference = -1;
    const back = await poll('the picture after fullscreen', async () => {
        const b = await page.locator('#canvas').boundingBox();
        difference = changedPixels(await grab(page, 'after-fullscreen'), standing);
        return b.width === 2 * kWidth && b.height === 2 * kHeight && difference === 0 ? b : null;
    }, 5000).catch(() => page.locator('#canvas').boundingBox());
    check('the picture comes back after fullscreen',
        back.width === 2 * kWidth && back.height === 2 * kHeight && difference === 0,
        `${back.width} x ${back.height}, ${difference} pixels differ`);
    void problems;
}

async function main() {
    if (shots) mkdirSync(shots, { recursive: true });
    const server = await serve(site);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await chromium.launch({
        executablePath: kChromium,
        headless: true,
        // Keep the browser's real rule that sound waits for a gesture.
        ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
        args: [
            '--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic',
            '--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync', '--autoplay-policy=user-gesture-required',
        ],
    });
    const problems = [];
    try {
        const page = await browser.newPage({ viewport: { width: 1100, height: 1100 } });
        page.on('console', message => {
            if (message.type() === 'error') problems.push(`console: ${message.text()} ${message.location().url || ''}`.trim());
        });
        page.on('pageerror', error => problems.push(`page error: ${error.message}`));
        page.on('response', response => {
            if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
        });
        await play(page, url, problems);
        if (shots) writeFileSync(join(shots, 'page.png'), await page.screenshot());
    } finally {
        await browser.close();
        server.close();
    }
    check('no error in the console', problems.length === 0, problems.join('; '));
    const failed = results.filter(r => !r.ok).length;
    console.log(`${results.length - failed} passed, ${failed} failed`);
    process.exitCode = failed === 0 ? 0 : 1;
}

main().catch(error => {
    console.error(error);
    process.exitCode = 1;
});
