// Plays the browser build in headless Chromium and checks what a player would see:
// the title is drawn, a key reaches the cave, the arrow keys move the player, the console
// stays free of errors (security policy reports included) and the sound comes on with the
// first key; a page hidden for over a minute comes back as it was left; with reduced motion
// emulated, an earthquake's warning shows dust on a still picture. Then the same on an
// emulated phone, upright and turned: the screen fits whole, the touch controls play and the
// sound button mutes. Then the phone on a slow link (the bytes before the title), the manifest
// and icons for installing, offline play through the service worker and its cache swaps, and
// gamepads under the names real browsers give them.
//
//   node test.mjs SITE_DIR [SCREENSHOT_DIR]
//
// The site is served on 127.0.0.1 from this process; every wait polls with a deadline.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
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
    '.css': 'text/css',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',  // needed for streaming compilation
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.ogg': 'audio/ogg',
};

// A static file server for the site folder only; anything outside it is not found. It sends
// the files as they are, uncompressed and without caching headers, as the plainest host
// would, and logs every request with the bytes of its body in `server.sent`. A body put in
// `server.replace` under a path is sent in place of the file (a build that changed).
function serve(root) {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = normalize(join(root, path === '/' ? 'index.html' : path));
        let body = server.replace.get(path) ?? null;
        if (body === null && file.startsWith(root + sep)) {
            try {
                if (statSync(file).isFile()) body = readFileSync(file);
            } catch {
                body = null;
            }
        }
        server.sent.push({ path, bytes: body === null ? 0 : body.length });
        if (body === null) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' });
        response.end(body);
    });
    server.sent = [];
    server.replace = new Map();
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

    // The prompt sits on the screen's last rows: a cropped screen would not show it. Looked at
    // first, while the title lasts: on a busy machine the measuring below can outlast it.
    const title = await titleScreen(page, 'title');

    const upright = await measure(page);
    checkFit(upright, 'upright');
    checkControls(upright, 'upright', 'below');
    if (shots) writeFileSync(join(shots, 'phone-page-upright.png'), await page.screenshot());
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
    // A finger holds the button while the page loses the fingers (a call comes in): M is let go
    // with everything else, and the finger's own lift later adds nothing.
    await fingers.put(3, '#sound');
    await frames(page, 3);
    await page.evaluate(() => dispatchEvent(new Event('blur')));
    await frames(page, 3);
    await fingers.lift(3);
    await frames(page, 3);
    const dropped = await page.evaluate(() => heardKeys.splice(0).join(', '));
    check('letting go of everything lets go of the sound button\'s M', dropped === 'keydown KeyM, keyup KeyM', dropped);
}

async function watch(page, name, problems) {
    // A refused file or script is an error in the console too; this names the rule it broke.
    await page.addInitScript(() => document.addEventListener('securitypolicyviolation', event =>
        console.error(`security policy: ${event.violatedDirective} refused ${event.blockedURI}`)));
    page.on('console', message => {
        if (message.type() === 'error') problems.push(`${name} console: ${message.text()} ${message.location().url || ''}`.trim());
    });
    page.on('pageerror', error => problems.push(`${name} page error: ${error.message}`));
    page.on('response', response => {
        if (response.status() >= 400) problems.push(`${name} HTTP ${response.status()}: ${response.url()}`);
    });
}

// ---- A phone on a slow link --------------------------------------------------------------

// "Fast 3G" as the browser's developer tools define it.
const kSlowLink = { offline: false, latency: 562, downloadThroughput: 1440 * 1000 / 8, uploadThroughput: 675 * 1000 / 8 };
const kTitleBudget = 1000 * 1000;  // bytes before the title may be drawn

// The content files the title needs: those index.html asks for with the page.
function titleFiles() {
    const html = readFileSync(join(site, 'index.html'), 'utf8');
    return [...html.matchAll(/<link rel="preload" href="(content\/[^"]+)"/g)].map(match => `/${match[1]}`);
}

// The page marks the title's first frame; from then on it fetches the rest of the content.
// Everything the server sent before the first of those files is what the title cost.
async function slowLink(browser, server, url, problems) {
    const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    await watch(page, 'slow link', problems);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', kSlowLink);
    server.sent.length = 0;
    await page.goto(url);
    const shown = await poll('the title on the slow link', () =>
        page.evaluate(() => document.documentElement.dataset.title === 'shown'), 120000).catch(() => false);
    const title = shown ? await titleScreen(page, 'slow-title') : null;
    const seconds = await page.evaluate(() =>
        (performance.getEntriesByName('grotmere-title')[0]?.startTime ?? NaN) / 1000);
    const kTitleNeeds = ['/', '/grotmere.js', '/grotmere.wasm', ...titleFiles()];
    const first = server.sent.findIndex(entry => entry.path.startsWith('/content/') && !kTitleNeeds.includes(entry.path));
    const before = first < 0 ? server.sent : server.sent.slice(0, first);
    const bytes = before.reduce((sum, entry) => sum + entry.bytes, 0);
    // Timings are not checked (they vary with the machine); the bytes decide.
    console.log(`# slow link: title after ${seconds.toFixed(1)} s and ${bytes} bytes ` +
        `(${before.map(entry => `${entry.path} ${entry.bytes}`).join(', ')})`);
    check('slow link: the title is drawn', title !== null);
    check('slow link: at most 1 MB before the title', bytes <= kTitleBudget, `${bytes} bytes`);
    // The count covers the code and the title's data, and nothing of the rest came before.
    const paths = before.map(entry => entry.path);
    const kPageFiles = /^\/(page\.css|page\.js|boot\.js|manifest\.webmanifest|icons\/[\w-]+\.png)$/;
    check('slow link: before the title only the page, the code and the title\'s files',
        kTitleNeeds.length > 3 && kTitleNeeds.every(path => paths.includes(path)) &&
        paths.every(path => kTitleNeeds.includes(path) || kPageFiles.test(path)), paths.join(' '));

    // The title answers a key as soon as it shows, while the rest arrives in the background;
    // the cave then has its pictures.
    if (title) {
        await page.evaluate(() => globalThis.Module?.SDL2?.audioContext?.suspend());
        await page.keyboard.press('Enter');
        const cave = await poll('the cave on the slow link', async () => {
            const picture = await grab(page, 'slow-cave');
            return changedPixels(picture, title) > 0 ? picture : null;
        }, 60000).catch(() => null);
        check('slow link: the cave comes while the content is still arriving', cave !== null);
    }
    await context.close();
}

// ---- Installing on a phone ---------------------------------------------------------------

async function installable(browser, url, problems) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await watch(page, 'install', problems);
    await page.goto(url);
    const head = await page.evaluate(() => ({
        manifest: document.querySelector('link[rel="manifest"]')?.href ?? '',
        capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content ?? '',
        statusBar: document.querySelector('meta[name="apple-mobile-web-app-status-bar-style"]')?.content ?? '',
        touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.href ?? '',
    }));
    const response = await page.request.get(head.manifest || `${url}manifest.webmanifest`);
    check('the manifest is served as a manifest', response.ok() &&
        response.headers()['content-type'] === 'application/manifest+json', response.headers()['content-type']);
    let manifest = {};
    try {
        manifest = await response.json();
    } catch (error) {
        check('the manifest is JSON', false, error.message);
    }
    const colour = /^#[0-9a-f]{6}$/i;
    const fields = [
        ['name', manifest.name === 'Grotmere'],
        ['short_name', typeof manifest.short_name === 'string' && manifest.short_name.length > 0 && manifest.short_name.length <= 12],
        ['start_url', new URL(manifest.start_url ?? '', head.manifest).href === url],
        ['display', ['fullscreen', 'standalone'].includes(manifest.display)],
        ['orientation', manifest.orientation === 'any'],
        ['background_color', colour.test(manifest.background_color ?? '')],
        ['theme_color', colour.test(manifest.theme_color ?? '')],
    ].filter(([, ok]) => !ok).map(([field]) => field);
    check('the manifest names, starts and shows the game full screen', fields.length === 0, `wrong: ${fields.join(' ')}`);
    // The browser's own reading of it.
    const cdp = await context.newCDPSession(page);
    const parsed = await cdp.send('Page.getAppManifest');
    check('the browser reads the manifest without complaint', parsed.errors.length === 0,
        parsed.errors.map(error => error.message).join('; '));

    // Every icon is there at the size it claims, and one is for launchers that crop.
    const icons = manifest.icons ?? [];
    const wanted = [['192x192', 'any'], ['512x512', 'any'], [null, 'maskable']];
    const missing = wanted.filter(([sizes, purpose]) => !icons.some(icon =>
        (sizes === null || icon.sizes === sizes) && (icon.purpose ?? 'any').split(' ').includes(purpose)));
    check('the manifest has icons of 192 and 512 pixels and a maskable one', missing.length === 0,
        missing.map(([sizes, purpose]) => `${sizes ?? ''} ${purpose}`).join(', '));
    const measured = await page.evaluate(async list => Promise.all(list.map(async ({ src, sizes }) => {
        const image = new Image();
        image.src = src;
        try {
            await image.decode();
        } catch {
            return `${src} does not load`;
        }
        return `${image.naturalWidth}x${image.naturalHeight}` === sizes ? '' : `${src} is ${image.naturalWidth}x${image.naturalHeight}`;
    })), icons.map(icon => ({ src: new URL(icon.src, head.manifest).href, sizes: icon.sizes })));
    const wrong = measured.filter(Boolean);
    check('every icon of the manifest has its size', icons.length > 0 && wrong.length === 0, wrong.join(', '));
    const touchIcon = head.touchIcon ? await page.request.get(head.touchIcon) : null;
    check("the page has Apple's home-screen tags", head.capable === 'yes' && head.statusBar !== '' &&
        touchIcon !== null && touchIcon.ok(), JSON.stringify(head));
    await context.close();
}

// ---- Offline ------------------------------------------------------------------------------

// The service worker's caches, by name, with the paths each holds.
function cachedSite(page) {
    return page.evaluate(async () => {
        const out = {};
        for (const name of await caches.keys()) {
            out[name] = (await (await caches.open(name)).keys()).map(request => new URL(request.url).pathname);
        }
        return out;
    });
}

// Every file of the site (paths as served) with its size.
function siteFiles(dir = site, prefix = '/') {
    const files = new Map();
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
        const path = join(dir, entry.name);
        if (entry.isDirectory()) for (const [p, size] of siteFiles(path, `${prefix}${entry.name}/`)) files.set(p, size);
        else files.set(`${prefix}${entry.name}`, statSync(path).size);
    }
    return files;
}

// The requests that fetched a body, by path: [path, times, bytes].
function fetchedFiles(sent) {
    const byPath = new Map();
    for (const { path, bytes } of sent.filter(entry => entry.bytes > 0)) {
        const [times, total] = byPath.get(path) ?? [0, 0];
        byPath.set(path, [times + 1, total + bytes]);
    }
    return [...byPath].map(([path, [times, bytes]]) => [path, times, bytes]);
}

function integrity(bytes) {
    return `sha256-${createHash('sha256').update(bytes).digest('base64')}`;
}

// The cache's files whose bytes differ from the digests of a sw.js's list.
function unlike(page, cacheName, swText) {
    const list = JSON.parse(swText.match(/const kFiles = (\[.*\]);/)[1].replaceAll("'", '"'));
    return page.evaluate(async ([name, files]) => {
        const cache = await caches.open(name);
        const wrong = [];
        for (const [path, expected] of files) {
            const response = await cache.match(path);
            const bytes = response ? new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())) : null;
            if (!bytes || `sha256-${btoa(String.fromCharCode(...bytes))}` !== expected) wrong.push(path);
        }
        return wrong;
    }, [cacheName, list]);
}

// Waits until the page has all its content and no worker is installing.
async function settled(page) {
    await poll('the content to arrive', () => page.evaluate(() => document.documentElement.dataset.content === 'arrived'),
        60000).catch(() => {});
    await poll('the worker to settle', () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration?.active?.state === 'activated' && !registration.installing;
    }), 30000).catch(() => {});
}

async function offline(browser, server, url, problems) {
    const context = await browser.newContext({ viewport: { width: 1100, height: 1100 } });
    const page = await context.newPage();
    await watch(page, 'offline', problems);
    server.sent.length = 0;
    await page.goto(url);
    if (!(await titleScreen(page, 'offline-first'))) return context.close();
    // The worker comes once the content has all arrived; it then fills its cache.
    await settled(page);
    const active = await page.evaluate(async () =>
        (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated');
    check('a service worker is installed after the first visit', active);

    // The first visit, worker included, fetches each file once: the worker takes what the page
    // has just loaded from the browser's cache.
    const files = siteFiles();
    const siteBytes = [...files.values()].reduce((sum, size) => sum + size, 0);
    const firstVisit = fetchedFiles(server.sent);
    const sentBytes = firstVisit.reduce((sum, [, , bytes]) => sum + bytes, 0);
    const twice = firstVisit.filter(([, times]) => times > 1).map(([path, times]) => `${path} x${times}`);
    console.log(`# first visit: ${sentBytes} bytes sent for a site of ${siteBytes} bytes in ${files.size} files`);
    check('the first visit fetches each file at most once', twice.length === 0, twice.join(', '));
    check('the first visit sends at most 1.05 times the site', sentBytes <= 1.05 * siteBytes,
        `${sentBytes} bytes for ${siteBytes}`);

    const cached = await cachedSite(page);
    const names = Object.keys(cached);
    const missing = [...files.keys()].filter(path => path !== '/sw.js' &&
        !(cached[names[0]] ?? []).includes(path === '/index.html' ? '/' : path));
    check('one cache, named by the build, holds every file of the site',
        names.length === 1 && /^grotmere-[0-9a-f]{16}$/.test(names[0]) && missing.length === 0,
        `${names.join(' ')}; not cached: ${missing.join(' ')}`);
    const original = readFileSync(join(site, 'sw.js'), 'utf8');
    const wrongFirst = names.length === 1 ? await unlike(page, names[0], original) : ['no cache'];
    check("every cached file has this build's bytes", wrongFirst.length === 0, wrongFirst.join(' '));

    // A second visit is served by the worker: the network sees the update check alone.
    server.sent.length = 0;
    await page.reload();
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller?.state ?? 'none');
    check('the service worker controls the page after a reload', controlled === 'activated', controlled);
    await titleScreen(page, 'offline-reload');
    await settled(page);
    const reloaded = fetchedFiles(server.sent).map(([path]) => path).filter(path => path !== '/sw.js');
    check('a reload with the worker in control fetches no file of the site', reloaded.length === 0, reloaded.join(' '));
    // The browser's own verdict on installing, now that manifest, icons and worker are all there
    // (the test's private browser profile is the one thing it may hold against the page).
    const verdict = await (await context.newCDPSession(page)).send('Page.getInstallabilityErrors');
    const against = verdict.installabilityErrors.map(error => error.errorId).filter(id => id !== 'in-incognito');
    check('the browser finds the page installable', against.length === 0, against.join(' '));

    await context.setOffline(true);
    await page.reload();
    const title = await titleScreen(page, 'offline-title');
    if (title) {
        await page.keyboard.press('Enter');
        const cave = await poll('the cave offline', async () => {
            const picture = await grab(page, 'offline-cave');
            return changedPixels(picture, title) > 0 ? picture : null;
        }, 20000).catch(() => null);
        check('offline: a key reaches the cave', cave !== null);
        if (cave) await standsStill(page, 'offline-cave-still', 30, 30, 'offline: the cave is drawn and stands still');
    }
    await context.setOffline(false);

    // A new build whose fetch fails leaves the old cache in charge, and none half filled.
    const broken = original.replace(/grotmere-[0-9a-f]{16}/, 'grotmere-0000000000000000')
        .replace('const kFiles = [', "const kFiles = [['content/gone.png', 'sha256-AAAA'], ");
    server.replace.set('/sw.js', Buffer.from(broken));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()).catch(() => {}));
    await poll('the failed install to end', () => page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return !r.installing;
    }), 20000).catch(() => {});
    const afterFailure = Object.keys(await cachedSite(page));
    check('a build that cannot be fetched whole leaves the old cache alone',
        afterFailure.length === 1 && afterFailure[0] === names[0], afterFailure.join(' '));

    // A new build with one file changed: the worker fetches that file alone, keeps the rest
    // from the old build, waits while the old one serves this page, and takes over, alone and
    // whole, once no page of the old one is open.
    const kChanged = '/content/winner.png';  // trailing bytes after the picture's end change nothing drawn
    const changed = Buffer.concat([readFileSync(join(site, kChanged)), Buffer.from('a new build')]);
    const renamed = original.replace(/grotmere-[0-9a-f]{16}/, 'grotmere-1111111111111111')
        .replace(integrity(readFileSync(join(site, kChanged))), integrity(changed));
    server.replace.set(kChanged, changed);
    server.replace.set('/sw.js', Buffer.from(renamed));
    server.sent.length = 0;
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()));
    await poll('the new build to wait', () => page.evaluate(async () =>
        (await navigator.serviceWorker.getRegistration())?.waiting?.state === 'installed'), 30000).catch(() => {});
    const update = fetchedFiles(server.sent).map(([path, times]) => `${path} x${times}`).sort();
    check('a new build fetches only what changed', update.join() === [`${kChanged} x1`, '/sw.js x1'].join(),
        update.join(' '));
    const beside = Object.keys(await cachedSite(page));
    await page.close();
    const next = await context.newPage();
    await watch(next, 'offline', problems);
    server.sent.length = 0;
    await next.goto(url);
    await titleScreen(next, 'offline-next');
    const swapped = await poll('the old cache to go', async () => {
        const now = await cachedSite(next);
        return Object.keys(now).join() === 'grotmere-1111111111111111' ? now : null;
    }, 20000).catch(() => cachedSite(next));
    check('a new build is cached beside the old one and replaces it on the next visit',
        beside.length === 2 && beside.includes('grotmere-1111111111111111') && beside.includes(names[0]) &&
        Object.keys(swapped).join() === 'grotmere-1111111111111111',
        `while waiting: ${beside.join(' ')}; after: ${Object.keys(swapped).join(' ')}`);
    // Whole: every file is the new build's, the changed one included, and the page gets them
    // from the worker.
    const wrongNext = await unlike(next, 'grotmere-1111111111111111', renamed);
    const served = await next.evaluate(async path => (await (await fetch(path)).arrayBuffer()).byteLength, kChanged);
    await settled(next);
    const fromNetwork = fetchedFiles(server.sent).map(([path]) => path).filter(path => path !== '/sw.js');
    check('the next visit plays the new build whole, from the worker',
        wrongNext.length === 0 && served === changed.length && fromNetwork.length === 0,
        `not the new bytes: ${wrongNext.join(' ') || 'none'}; ${kChanged} served ${served} bytes of ${changed.length}; ` +
        `from the network: ${fromNetwork.join(' ') || 'nothing'}`);
    server.replace.clear();
    await context.close();
}

// ---- Reduced motion ----------------------------------------------------------------------

// Pixels far brighter than the cave's rock and light: the dust of the still cue.
function brightPixels(picture) {
    let bright = 0;
    for (let i = 0; i < kWidth * 448 * 3; i += 3) if (picture[i] + picture[i + 1] + picture[i + 2] > 600) ++bright;
    return bright;
}

// A system that asks for reduced motion: the three seconds before an earthquake leave the
// picture where it is and show the still cue, dust that thickens as the quake nears; once the
// wish is gone the picture shakes again. The page's clock is the test's here: stopped from the
// title on, so that the countdown stands at a minute until the test moves the clock on, and a
// shaking picture would move with every frame while it stands.
async function reducedMotion(browser, url, problems) {
    scope = { check: 'reduced motion: ', shot: 'still-' };
    const context = await browser.newContext({ viewport: { width: 1100, height: 1100 }, reducedMotion: 'reduce' });
    await context.addInitScript(() => {
        const real = performance.now.bind(performance);
        let stopped = null, ahead = 0;
        performance.now = () => (stopped ?? real()) + ahead;
        globalThis.testClock = { stop: () => { stopped = real(); }, advance: ms => { ahead += ms; } };
    });
    const page = await context.newPage();
    await watch(page, 'reduced motion', problems);
    await page.goto(url);
    const title = await titleScreen(page, 'title');
    if (title) await page.evaluate(() => testClock.stop());
    const calm = title && await enterCave(page, title, () => page.keyboard.press('Enter'), 'key');
    if (calm) {
        const dust = picture => brightPixels(picture) - brightPixels(calm);
        const at = async (ms, name) => {
            await page.evaluate(ms => testClock.advance(ms), ms);
            await frames(page, 3);
            const picture = await grab(page, name);
            await frames(page, 20);
            return [picture, await grab(page, `${name}-again`)];
        };
        // 2.5 s before the quake: 1 pixel of shake.
        const [early, earlyAgain] = await at(57500, 'early');
        check('the warning keeps the picture still and shows dust',
            dust(early) > 60 && changedPixels(early, earlyAgain) === 0,
            `${dust(early)} bright pixels of dust, ${changedPixels(early, earlyAgain)} pixels changed over 20 frames`);
        // 0.5 s before: 9 pixels.
        const [late, lateAgain] = await at(2000, 'late');
        check('the dust thickens as the quake nears, and still nothing moves',
            dust(late) > dust(early) && changedPixels(late, lateAgain) === 0,
            `${dust(early)} -> ${dust(late)} bright pixels, ${changedPixels(late, lateAgain)} pixels changed`);
        // The wish withdrawn in the system's settings: the same moment shakes, without dust.
        await page.emulateMedia({ reducedMotion: 'no-preference' });
        const [shaking, shakingAgain] = await at(0, 'shaking');
        check('without the wish the picture shakes and no dust shows',
            changedPixels(shaking, shakingAgain) > 0 && dust(shaking) < 20,
            `${changedPixels(shaking, shakingAgain)} pixels changed between frames, ${dust(shaking)} bright pixels more than calm`);
    }
    await context.close();
    scope = kDesktop;
}

// ---- Gamepads ---------------------------------------------------------------------------

// Names real browsers give pads that they lay out in the standard mapping. SDL makes a pad's
// identity (GUID) from the first letters of its name, so each must still get the one standard
// layout, whatever row of the mapping list those letters happen to match.
const kPadNames = [
    ['Chromium, Xbox 360', 'Xbox 360 Controller (STANDARD GAMEPAD Vendor: 045e Product: 028e)'],
    // Its first 11 letters are those of a Linux driver's pad with another layout in the mapping list.
    ['Chromium, Xbox 360 wireless', 'Xbox 360 Wireless Controller (STANDARD GAMEPAD Vendor: 045e Product: 0719)'],
    ['Firefox, Xbox 360', '045e-028e-Microsoft X-Box 360 pad'],
    ['generic, with a comma', 'Generic, USB Gamepad (Vendor: 0079 Product: 0011)'],
    ['DualShock 4', 'Wireless Controller (STANDARD GAMEPAD Vendor: 054c Product: 09cc)'],
];
// The standard mapping: buttons 8 Back, 9 Start, 12 to 15 the d-pad; axes 0 and 1 the left
// stick, 2 and 3 the right one.
const kBack = 8, kStart = 9;
const kDpad = { up: 12, down: 13, left: 14, right: 15 };
const kStick = { left: [0, -1], right: [0, 1], up: [1, -1], down: [1, 1] };

// Before the page loads: a pad the browser reports as present from the start, and its
// gamepadconnected event once the page is there. `padState` changes it as a hand would, with
// the timestamp the browser moves on with every change.
function injectPad(name) {
    const pad = {
        id: name, index: 0, connected: true, mapping: 'standard', timestamp: 1,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [pad, null, null, null] });
    globalThis.padState = (kind, index, value) => {
        if (kind === 'button') pad.buttons[index] = { pressed: value !== 0, touched: value !== 0, value };
        else pad.axes[index] = value;
        pad.timestamp += 1;
    };
    addEventListener('load', () => {
        const event = new Event('gamepadconnected');
        event.gamepad = pad;
        dispatchEvent(event);
    });
}

async function playWithPad(browser, url, label, name, problems) {
    const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    await watch(page, `pad ${label}`, problems);
    await page.addInitScript(injectPad, name);
    await page.goto(url);
    const setPad = (kind, index, value) => page.evaluate(([k, i, v]) => globalThis.padState(k, i, v), [kind, index, value]);
    const press = async button => {
        await setPad('button', button, 1);
        await frames(page, 5);
        await setPad('button', button, 0);
    };
    const touchShown = () => page.locator('#pad').isVisible();

    const title = await titleScreen(page, `pad-title`);
    if (!title) return context.close();
    const touchAtFirst = await touchShown();
    await press(kStart);
    const cave = await poll('the cave by Start', async () => {
        const picture = await grab(page, 'pad-cave');
        return changedPixels(picture, title) > 0 ? picture : null;
    }, 20000).catch(() => null);
    check(`pad (${label}): Start leaves the title`, cave !== null);
    if (!cave) return context.close();
    check(`pad (${label}): the touch controls hide while the pad is used`, touchAtFirst && !(await touchShown()),
        `shown at first: ${touchAtFirst}`);

    let still = await standsStill(page, 'pad-still', 30, 10, `pad (${label}): the cave stands still`);
    const ways = [
        ['the d-pad', direction => setPad('button', kDpad[direction], 1), direction => setPad('button', kDpad[direction], 0)],
        ['the left stick', direction => setPad('axis', kStick[direction][0], kStick[direction][1]),
            direction => setPad('axis', kStick[direction][0], 0)],
        ['the right stick', direction => setPad('axis', kStick[direction][0] + 2, kStick[direction][1]),
            direction => setPad('axis', kStick[direction][0] + 2, 0)],
        ['the d-pad after the sticks', direction => setPad('button', kDpad[direction], 1),
            direction => setPad('button', kDpad[direction], 0)],
    ];
    // Never down: the explorer starts at the cave's mouth, and stepping out of it on the first
    // floor opens a message that holds play still. Each walk first tries going back the way the
    // last one went, so the explorer stays near the start rather than end up in a dead end.
    const kWays = ['left', 'right', 'up'];
    const kReturn = { left: 'right', right: 'left', up: 'up' };
    let order = kWays;
    for (const [what, hold, release] of ways) {
        const moved = await walk(page, still, order, hold, release);
        check(`pad (${label}): ${what} walks`, moved !== null, moved || 'no direction changed the picture');
        const back = kReturn[moved?.split(':')[0]];
        if (back) order = [back, ...kWays.filter(direction => direction !== back)];
        still = await standsStill(page, 'pad-still', 10, 10, `pad (${label}): letting go of ${what} stops the walk`);
    }

    // Back is Select, as on the desktop: it shows the floor's map and hides it again.
    await press(kBack);
    const map = await poll('the map', async () => {
        const picture = await grab(page, 'pad-map');
        return changedPixels(picture, still) > 0 ? picture : null;
    }, 5000).catch(() => null);
    await press(kBack);
    const back = await poll('the cave again', async () =>
        changedPixels(await grab(page, 'pad-unmapped'), still) === 0, 5000).catch(() => false);
    check(`pad (${label}): Back shows the map and hides it`, map !== null && back);

    // A touch anywhere brings the touch controls back.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 4, y: 4 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const returned = await poll('the touch controls', () => touchShown(), 5000).catch(() => false);
    check(`pad (${label}): the next touch brings the touch controls back`, returned);
    await context.close();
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
        await watch(page, 'desktop', problems);
        await play(page, url);
        if (shots) writeFileSync(join(shots, 'page.png'), await page.screenshot());
        await awayAndBack(page, 63000);
        await page.close();
        await reducedMotion(browser, url, problems);

        scope = kPhone;
        const phone = await browser.newContext({
            viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
        });
        const phonePage = await phone.newPage();
        await watch(phonePage, 'phone', problems);
        await playOnPhone(phonePage, url);
        await soundButton(phonePage);
        await phone.close();
        scope = kDesktop;

        await slowLink(browser, server, url, problems);
        await installable(browser, url, problems);
        await offline(browser, server, url, problems);
        for (const [index, [label, name]] of kPadNames.entries()) {
            scope = { check: '', shot: `pad${index}-` };
            await playWithPad(browser, url, label, name, problems);
        }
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
