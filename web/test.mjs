// Plays the browser build in headless Chromium and checks what a player would see:
// the title is drawn, a key reaches the cave, the arrow keys move the player, the console
// stays free of errors and the sound comes on with the first key; a page hidden for over a
// minute comes back as it was left. Then the same on an emulated phone, upright and turned:
// the screen fits whole, the touch controls play and the sound button mutes.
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
    if (shots) writeFileSync(join(shots, `${scope.shot}${name}.png`), png);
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

// Waits for the title with its prompt and checks it; null when it never came.
async function titleScreen(page, name) {
    let title;
    try {
        title = await poll('the title screen', async () => {
            const picture = await grab(page, name);
            return litPixels(picture, kPromptRows[0], kPromptRows[1]) > 0 ? picture : null;
        }, 60000);
    } catch (error) {
        check('the title screen is drawn', false, error.message);
        return null;
    }
    check('the title screen is drawn', true,
        `${litPixels(title, kPromptRows[0], kPromptRows[1])} lit pixels on the prompt line`);
    check('the prompt is written on the title', inkPixels(title, kPromptRows[0], kPromptRows[1]) > 0,
        `${inkPixels(title, kPromptRows[0], kPromptRows[1])} pixels of text`);
    return title;
}

// Holds each direction in turn (one may be blocked by rock) until the picture changes from
// `still`; returns what moved, or null.
async function walk(page, still, directions, hold, release) {
    for (const direction of directions) {
        await hold(direction);
        let moved;
        try {
            moved = await poll(`the player to walk (${direction})`, async () => {
                const picture = await grab(page, `walk-${direction}`);
                const changed = changedPixels(picture, still);
                return changed > 0 ? `${direction}: ${changed} pixels changed` : null;
            }, 3000);
        } catch {
            moved = null;
        }
        await release(direction);
        if (moved) return moved;
    }
    return null;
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
// The case being played names every check and screenshot.
const kDesktop = { check: '', shot: '' };
const kPhone = { check: 'phone: ', shot: 'phone-' };
let scope = kDesktop;
function check(name, ok, detail) {
    results.push({ name: scope.check + name, ok });
    console.log(`${ok ? 'ok' : 'not ok'} - ${scope.check}${name}${detail ? ` (${detail})` : ''}`);
}

// Sends `start`, then checks that the sound comes on and the cave replaces `title`, and that
// the cave then stands still. Returns the standing picture, or null when the cave never came.
async function enterCave(page, title, start, what) {
    const audioState = () => page.evaluate(() => globalThis.Module?.SDL2?.audioContext?.state ?? 'none');
    // Headless Chromium may let the sound start before any gesture: stop it, as a phone's
    // browser would hold it, so that only the gesture can bring it back.
    await page.evaluate(() => globalThis.Module?.SDL2?.audioContext?.suspend());
    const before = await audioState();
    await start();
    const after = await poll('the sound to come on', async () => {
        const state = await audioState();
        return state === 'running' ? state : null;
    }, 10000).catch(() => audioState());
    check(`the sound is on after the first ${what}`, before === 'suspended' && after === 'running',
        `${before} -> ${after}`);

    let cave;
    try {
        cave = await poll('the cave', async () => {
            const picture = await grab(page, 'cave');
            return changedPixels(picture, title) > 0 ? picture : null;
        }, 20000);
    } catch (error) {
        check(`a ${what} reaches the cave`, false, error.message);
        return null;
    }
    check(`a ${what} reaches the cave`, true, `${changedPixels(cave, title)} pixels changed`);

    // A standing player in a quiet cave draws the same picture frame after frame, so any
    // change while a direction is held is the player's doing. Let the music fade settle first.
    return standsStill(page, 'cave-still', 30, 30, 'the cave stands still without input');
}

// Two pictures `apart` frames apart after `settle` frames: checks that they are the same and
// returns the later one.
async function standsStill(page, name, settle, apart, what) {
    await frames(page, settle);
    const first = await grab(page, name);
    await frames(page, apart);
    const later = await grab(page, `${name}-again`);
    check(what, changedPixels(first, later) === 0, `${changedPixels(first, later)} pixels changed`);
    return later;
}

const kControls = ['#pad', '#key-a', '#key-start', '#key-map', '#fullscreen'];

async function play(page, url) {
    await page.goto(url);

    // The page scales by a whole factor: 1100 x 1100 leaves room for twice the screen.
    const box = await page.locator('#canvas').boundingBox();
    check('the canvas is scaled by a whole factor', box.width === 2 * kWidth && box.height === 2 * kHeight,
        `${box.width} x ${box.height}`);
    const shown = [];
    for (const control of kControls) if (await page.locator(control).isVisible()) shown.push(control);
    check('no touch controls with a mouse', shown.length === 0, shown.join(' '));

    const title = await titleScreen(page, 'title');
    if (!title) return;
    // Return is Start: it leaves the title phase and the story pages alike.
    const stillAgain = await enterCave(page, title, () => page.keyboard.press('Enter'), 'key');
    if (!stillAgain) return;

    const moved = await walk(page, stillAgain, ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'],
        key => page.keyboard.down(key), key => page.keyboard.up(key));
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
}

// Fingers on the emulated touch screen, through the browser's own input pipeline, so the page
// gets trusted touch and pointer events. Several fingers may be down at once.
function touchScreen(page, cdp) {
    const down = new Map();
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const centre = async selector => {
        const b = await page.locator(selector).boundingBox();
        return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
    };
    const fingers = {
        async put(id, selector) {
            down.set(id, { id, ...(await centre(selector)) });
            await send('touchStart', [...down.values()]);
        },
        async slide(id, selector) {
            down.set(id, { id, ...(await centre(selector)) });
            await send('touchMove', [...down.values()]);
        },
        async lift(id) {
            const point = down.get(id);
            down.delete(id);
            await send('touchEnd', [point]);
        },
        // A tap lasts a few frames, as a finger's does.
        async tap(selector) {
            await fingers.put(9, selector);
            await frames(page, 5);
            await fingers.lift(9);
        },
    };
    return fingers;
}

// Where the screen and the controls are, in CSS pixels, with the page's device pixel ratio.
async function measure(page) {
    const boxes = {};
    for (const control of ['#canvas', ...kControls]) {
        boxes[control] = (await page.locator(control).isVisible()) ? await page.locator(control).boundingBox() : null;
    }
    const sizes = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const style = getComputedStyle(canvas);
        return {
            width: innerWidth, height: innerHeight, ratio: devicePixelRatio,
            cssWidth: parseFloat(style.width), cssHeight: parseFloat(style.height),
            bufferWidth: canvas.width, bufferHeight: canvas.height,
        };
    });
    return { boxes, ...sizes };
}

function inside(box, width, height) {
    const e = 0.01;
    return box.x >= -e && box.y >= -e && box.x + box.width <= width + e && box.y + box.height <= height + e;
}

function overlap(a, b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The whole screen is inside the page at a whole number of device pixels per game pixel, and
// the game draws it whole (its drawing buffer holds the screen at a whole factor, not a crop).
function checkFit(m, how) {
    const canvas = m.boxes['#canvas'];
    const factor = canvas.width * m.ratio / kWidth;
    const whole = Math.round(factor);
    const sizes = `${canvas.width} x ${canvas.height} CSS pixels (${m.cssWidth} x ${m.cssHeight} styled) at ` +
        `${m.ratio} device pixels each, in ${m.width} x ${m.height}, buffer ${m.bufferWidth} x ${m.bufferHeight}`;
    check(`${how}: the whole screen is inside the page`, inside(canvas, m.width, m.height), sizes);
    check(`${how}: the screen is scaled by whole device pixels`,
        whole >= 1 && Math.abs(factor - whole) < 0.01 && Math.abs(canvas.height * m.ratio / kHeight - whole) < 0.01 &&
        Math.abs(m.cssWidth - canvas.width) < 0.01 && Math.abs(m.cssHeight - canvas.height) < 0.01,
        `${factor.toFixed(3)} device pixels per game pixel`);
    check(`${how}: the game draws the screen whole`,
        m.bufferWidth % kWidth === 0 && m.bufferWidth / kWidth === m.bufferHeight / kHeight,
        `buffer ${m.bufferWidth} x ${m.bufferHeight}`);
}

// The controls are shown, thumb-sized, inside the page and off the screen, on the side `where`
// says: 'below' it or 'beside' it (the pad on the left, the buttons on the right).
function checkControls(m, how, where) {
    const canvas = m.boxes['#canvas'];
    const problems = [];
    for (const control of kControls) {
        const b = m.boxes[control];
        if (!b) {
            problems.push(`${control} hidden`);
            continue;
        }
        if (Math.min(b.width, b.height) < 44) problems.push(`${control} is ${b.width} x ${b.height}`);
        if (!inside(b, m.width, m.height)) problems.push(`${control} leaves the page`);
        if (overlap(b, canvas)) problems.push(`${control} covers the screen`);
        const placed = where === 'below' ? b.y >= canvas.y + canvas.height
            : control === '#pad' ? b.x + b.width <= canvas.x : b.x >= canvas.x + canvas.width;
        if (!placed) problems.push(`${control} is not ${where} the screen`);
    }
    check(`${how}: the touch controls are shown ${where} the screen`, problems.length === 0, problems.join(', '));
}

async function playOnPhone(page, url) {
    await page.goto(url);
    const cdp = await page.context().newCDPSession(page);
    const fingers = touchScreen(page, cdp);

    const upright = await measure(page);
    checkFit(upright, 'upright');
    checkControls(upright, 'upright', 'below');
    if (shots) writeFileSync(join(shots, 'phone-page-upright.png'), await page.screenshot());

    // The prompt sits on the screen's last rows: a cropped screen would not show it.
    const title = await titleScreen(page, 'title');
    if (!title) return;
    const still = await enterCave(page, title, () => fingers.tap('#key-start'), 'tap on Start');
    if (!still) return;

    const arm = direction => `#pad [data-dir="${direction}"]`;
    const moved = await walk(page, still, ['left', 'right', 'up', 'down'],
        direction => fingers.put(1, arm(direction)), () => fingers.lift(1));
    check('holding the pad walks', moved !== null, moved || 'no direction changed the picture');
    // Lifting the finger stops the walk: two pictures a second apart are the same.
    const stoppedLater = await standsStill(page, 'stopped', 10, 60, 'lifting the finger stops the walk');
    if (shots) writeFileSync(join(shots, 'phone-page-upright-cave.png'), await page.screenshot());

    // Turned on its side: the page fits anew, the same picture whole, the controls beside it.
    await page.setViewportSize({ width: 844, height: 390 });
    const turned = await poll('the page to fit the turned phone', async () => {
        const m = await measure(page);
        return m.width === 844 && m.boxes['#canvas'].y + m.boxes['#canvas'].height <= 390 ? m : null;
    }, 5000).catch(() => measure(page));
    checkFit(turned, 'turned');
    checkControls(turned, 'turned', 'beside');
    await frames(page, 5);
    const sideways = await grab(page, 'turned');
    check('turned: the same picture is shown', changedPixels(sideways, stoppedLater) === 0,
        `${changedPixels(sideways, stoppedLater)} pixels differ`);
    if (shots) writeFileSync(join(shots, 'phone-page-turned.png'), await page.screenshot());

    // The keys the game hears: one thumb holds a direction and slides to another without
    // lifting while the other thumb taps A; each key goes down and up exactly once.
    await page.evaluate(() => {
        globalThis.heardKeys = [];
        for (const type of ['keydown', 'keyup']) addEventListener(type, e => heardKeys.push(`${type} ${e.code}`));
    });
    await fingers.put(1, arm('left'));
    await frames(page, 3);
    await fingers.slide(1, arm('up'));
    await fingers.put(2, '#key-a');
    await frames(page, 3);
    await fingers.lift(2);
    await frames(page, 3);
    await fingers.lift(1);
    const heard = await page.evaluate(() => heardKeys.splice(0).join(', '));
    const expected = 'keydown ArrowLeft, keyup ArrowLeft, keydown ArrowUp, keydown Space, keyup Space, keyup ArrowUp';
    check('a held direction slides and stays held while the other thumb taps A', heard === expected, heard);
    // A tap on the game picture is A (the title's "Press any key" answers it).
    await fingers.tap('#canvas');
    const tapped = await page.evaluate(() => heardKeys.splice(0).join(', '));
    check('a tap on the picture is A', tapped === 'keydown Space, keyup Space', tapped);

    // The corner button makes the whole page fullscreen, so the controls stay at hand; a second
    // tap comes back.
    const fullscreen = () => page.evaluate(() => document.fullscreenElement?.tagName ?? '');
    await fingers.tap('#fullscreen');
    const entered = await poll('fullscreen', async () => (await fullscreen()) || null, 5000).catch(() => '');
    const inFullscreen = await measure(page);
    if (shots) writeFileSync(join(shots, 'phone-page-fullscreen.png'), await page.screenshot());
    await fingers.tap('#fullscreen');
    const left = await poll('the end of fullscreen', async () => ((await fullscreen()) ? null : 'left'), 5000)
        .catch(() => '');
    check('the fullscreen button toggles the page', entered === 'HTML' && left === 'left',
        `entered: ${entered || 'no'}, left: ${left || 'no'}`);
    checkControls(inFullscreen, 'fullscreen', 'beside');
}

// Looking away: the page hidden for more than a minute of what would be play. Headless
// Chromium keeps every page visible (a minimised window or another tab included), so the test
// does what the browser does for a background tab: it says the page is hidden, through the
// document's own visibilitychange event, and freezes the page, so that no frame comes until it
// is shown again. The first earthquake would have struck meanwhile, reshuffling the floor and
// opening its message box; instead the picture comes back as it was left, and play goes on.
async function awayAndBack(page, awayMs) {
    const cdp = await page.context().newCDPSession(page);
    const setHidden = hidden => page.evaluate(h => {
        if (h) {
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        } else {
            delete document.hidden;
            delete document.visibilityState;
        }
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const left = await standsStill(page, 'before-away', 10, 10, 'the cave stands still before looking away');
    await setHidden(true);
    await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    await new Promise(resolve => setTimeout(resolve, awayMs));
    await cdp.send('Page.setWebLifecycleState', { state: 'active' });
    await setHidden(false);
    await frames(page, 10);
    const back = await grab(page, 'back');
    check(`no earthquake after ${Math.round(awayMs / 1000)} s hidden: the picture is as it was left`,
        changedPixels(back, left) === 0, `${changedPixels(back, left)} pixels changed`);
    const moved = await walk(page, back, ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'],
        key => page.keyboard.down(key), key => page.keyboard.up(key));
    check('play goes on after the page is shown again', moved !== null, moved || 'no arrow changed the picture');
}

// The phone's sound button is the game's M: the game says "Sound off" at the bottom right
// (rows the cave leaves black) and the button shows the sound off; a second tap turns it on.
async function soundButton(page) {
    const cdp = await page.context().newCDPSession(page);
    const fingers = touchScreen(page, cdp);
    const m = await measure(page);
    const box = await page.locator('#sound').boundingBox();
    check('the sound button is beside the touch controls',
        box !== null && inside(box, m.width, m.height) && !overlap(box, m.boxes['#canvas']),
        box ? `${box.width} x ${box.height} at ${box.x}, ${box.y}` : 'hidden');
    await page.evaluate(() => {
        if (globalThis.heardKeys) {
            heardKeys.length = 0;
            return;
        }
        globalThis.heardKeys = [];
        for (const type of ['keydown', 'keyup']) addEventListener(type, e => heardKeys.push(`${type} ${e.code}`));
    });
    const kNoticeRows = [456, 471];
    for (const [state, pressed] of [['off', 'true'], ['on', 'false']]) {
        await frames(page, 100);  // the previous line has faded
        const quiet = litPixels(await grab(page, `sound-before-${state}`), ...kNoticeRows);
        await fingers.tap('#sound');
        await frames(page, 5);
        const said = litPixels(await grab(page, `sound-${state}`), ...kNoticeRows);
        const heard = await page.evaluate(() => heardKeys.splice(0).join(', '));
        const shows = await page.locator('#sound').getAttribute('aria-pressed');
        check(`the sound button turns the sound ${state}`,
            quiet === 0 && said > 0 && heard === 'keydown KeyM, keyup KeyM' && shows === pressed,
            `line: ${quiet} -> ${said} lit pixels, keys: ${heard}, shown muted: ${shows}`);
    }
}

function watch(page, name, problems) {
    page.on('console', message => {
        if (message.type() === 'error') problems.push(`${name} console: ${message.text()} ${message.location().url || ''}`.trim());
    });
    page.on('pageerror', error => problems.push(`${name} page error: ${error.message}`));
    page.on('response', response => {
        if (response.status() >= 400) problems.push(`${name} HTTP ${response.status()}: ${response.url()}`);
    });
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
        watch(page, 'desktop', problems);
        await play(page, url);
        if (shots) writeFileSync(join(shots, 'page.png'), await page.screenshot());
        await awayAndBack(page, 63000);
        await page.close();

        scope = kPhone;
        const phone = await browser.newContext({
            viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
        });
        const phonePage = await phone.newPage();
        watch(phonePage, 'phone', problems);
        await playOnPhone(phonePage, url);
        await soundButton(phonePage);
        await phone.close();
        scope = kDesktop;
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
