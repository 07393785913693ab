// What every browser scenario shares: the site served on 127.0.0.1 from the test's own
// process, headless Chromium, the game's picture read back from the page, the waits that
// follow the game's frames, and checks reported as subtests of the scenario.
//
// Each *.test.mjs beside this file is one scenario on Node's test runner, runnable alone:
//   GROTMERE_WEB_SITE=build/web/site node --test web/tests/slow_link.test.mjs
//   GROTMERE_WEB_SITE     the built site (default: build/web/site in the source tree)
//   GROTMERE_WEB_SHOTS    a folder for screenshots, one subfolder a scenario (default: none)
//   GROTMERE_CONTENT_TOOL the desktop build's make_content, which says the screen's size
//                         (default: tools/make_content of the build the site is in)
//   GROTMERE_CHROMIUM     the browser (default: /usr/bin/chromium)
// playwright-core comes from web/package.json, installed by tests/scripts/web_test.sh into
// the folder beside the site's (test/node_modules), or from anywhere Node finds it itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kSourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = resolve(process.env.GROTMERE_WEB_SITE || join(kSourceDir, 'build/web/site'));
const kShots = process.env.GROTMERE_WEB_SHOTS ? resolve(process.env.GROTMERE_WEB_SHOTS) : null;
const kChromium = process.env.GROTMERE_CHROMIUM || '/usr/bin/chromium';
const kContentTool = process.env.GROTMERE_CONTENT_TOOL || resolve(site, '../../tools/make_content');

const { chromium } = await import('playwright-core').catch(() => {
  try {
    return createRequire(join(site, '..', 'test', 'package.json'))('playwright-core');
  } catch {
    throw new Error(`no playwright-core beside ${site}: tests/scripts/web_test.sh installs it there`);
  }
});

// The game's screen, as the content tool gives it ("512x480").
export const [kWidth, kHeight] = execFileSync(kContentTool, ['--screen'], { encoding: 'utf8' })
  .trim().split('x').map(Number);
export const kPromptRows = [kHeight - 32, kHeight - 17];  // the title's "Press any key" line

// The two pages the scenarios play on: a desktop window with room for twice the screen, and
// a phone held upright.
export const kDesktop = { viewport: { width: 1100, height: 1100 } };
export const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The touch controls, shown only in touch mode.
export const kControls = ['#pad', '#key-a', '#key-start', '#key-map', '#fullscreen'];

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',  // needed for streaming compilation
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
};

// The site's compressed copies (web/build.sh), by the encoding a browser names.
const kCopies = [['br', '.br'], ['gzip', '.gz']];

// A static file server for the site folder only; anything outside it is not found. It sends
// the files without caching headers and, as the plainest host would, uncompressed; a
// `precompressed` one, like a host set up as the README says, sends the site's compressed
// copy instead when the browser accepts its encoding. It logs every request with the bytes of
// its body in `server.sent`. A body put in `server.replace` under a path is sent in place of
// the file (a build that changed).
export function serve(root, { precompressed = false } = {}) {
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
    const headers = { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' };
    if (precompressed && body !== null && !server.replace.has(path)) {
      headers.Vary = 'Accept-Encoding';
      const accepted = (request.headers['accept-encoding'] ?? '').split(',').map(coding => coding.trim().split(';')[0]);
      const [encoding, suffix] = kCopies.find(([name, ext]) => accepted.includes(name) && existsSync(file + ext)) ?? [];
      if (encoding) {
        body = readFileSync(file + suffix);
        headers['Content-Encoding'] = encoding;
      }
    }
    server.sent.push({ path, bytes: body === null ? 0 : body.length, encoding: headers['Content-Encoding'] ?? null });
    if (body === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  server.sent = [];
  server.replace = new Map();
  return new Promise(ready => server.listen(0, '127.0.0.1', () => ready(server)));
}

function launch() {
  return chromium.launch({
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
}

// One scenario: a test of its own with a fresh server and browser, handed to `body` as a
// Session. Whatever the pages it opened wrote to the console as an error fails it at the end.
export function scenario(name, body) {
  test(name, async t => {
    const servers = [await serve(site)];
    const browser = await launch();
    const session = new Session(t, servers, browser, [], kShots && join(kShots, slug(name)));
    try {
      await body(session);
    } finally {
      await browser.close();
      for (const server of servers) server.close();
    }
    await session.check('no error in the console', session.problems.length === 0, session.problems.join('; '));
  });
}

function slug(name) {
  return name.toLowerCase().replace(/\W+/g, '-');
}

function address(server) {
  return `http://127.0.0.1:${server.address().port}/`;
}

class Session {
  constructor(t, servers, browser, problems, shots) {
    this.t = t;
    this.servers = servers;
    this.server = servers[0];
    this.browser = browser;
    this.url = address(this.server);
    this.problems = problems;
    this.shots = shots;
    if (shots) mkdirSync(shots, { recursive: true });
  }

  // A part of the scenario with checks of its own (a subtest), on the same server and browser,
  // its screenshots in a subfolder.
  part(name, body) {
    return this.t.test(name, t =>
      body(new Session(t, this.servers, this.browser, this.problems, this.shots && join(this.shots, slug(name)))));
  }

  // Another host of the same site (see serve), until the scenario ends: [server, its URL].
  async host(options) {
    const server = await serve(site, options);
    this.servers.push(server);
    return [server, address(server)];
  }

  // One named check, a subtest of the scenario; `detail` says what was seen, pass or fail.
  async check(name, ok, detail = '') {
    await this.t.test(name, t => {
      if (detail) t.diagnostic(detail);
      assert.ok(ok, detail || name);
    });
  }

  // A page in a new browser context, watched for errors under `label`.
  async page(options, label) {
    const context = await this.browser.newContext(options);
    const page = await context.newPage();
    await this.watch(page, label);
    return page;
  }

  async watch(page, label) {
    // A refused file or script is an error in the console too; this names the rule it broke.
    await page.addInitScript(() => document.addEventListener('securitypolicyviolation', event =>
      console.error(`security policy: ${event.violatedDirective} refused ${event.blockedURI}`)));
    page.on('console', message => {
      if (message.type() === 'error') this.problems.push(`${label} console: ${message.text()} ${message.location().url || ''}`.trim());
    });
    page.on('pageerror', error => this.problems.push(`${label} page error: ${error.message}`));
    page.on('response', response => {
      if (response.status() >= 400) this.problems.push(`${label} HTTP ${response.status()}: ${response.url()}`);
    });
  }

  // A screenshot of the whole page, kept when screenshots are asked for.
  async shot(page, name) {
    if (this.shots) writeFileSync(join(this.shots, `${name}.png`), await page.screenshot());
  }

  // The canvas as logical pixels (RGB, kWidth x kHeight), sampled at the centre of each
  // scaled pixel of a screenshot: WebGL canvases cannot be read back after presenting.
  async grab(page, name) {
    const png = await page.locator('#canvas').screenshot();
    if (this.shots) writeFileSync(join(this.shots, `${name}.png`), png);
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
}

// Before the page loads: the page's clock, which the game's timers follow, made the test's.
// `testClock.stop()` holds it (the game's frames go on, with no time passing), `go()` lets it
// run again from where it stood, `advance(ms)` moves it on.
export function clockInPage() {
  const real = performance.now.bind(performance);
  let stopped = null, behind = 0, ahead = 0;
  performance.now = () => (stopped ?? real() - behind) + ahead;
  globalThis.testClock = {
    stop: () => { stopped ??= real() - behind; },
    go: () => {
      if (stopped === null) return;
      behind = real() - stopped;
      stopped = null;
    },
    advance: ms => { ahead += ms; },
  };
}

export async function poll(what, check, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise(r => setTimeout(r, 100));
  }
}

// Resolves after the browser has shown `count` more frames, so a wait follows the game's pace.
export function frames(page, count) {
  return page.evaluate(n => new Promise(done => {
    const tick = () => (--n <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), count);
}

export function litPixels(picture, firstRow, lastRow) {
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
export function inkPixels(picture, firstRow, lastRow) {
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

export function changedPixels(a, b) {
  let changed = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++changed;
  }
  return changed;
}

// Waits for the title with its prompt and checks it; null when it never came.
export async function titleScreen(s, page, name) {
  let title;
  try {
    title = await poll('the title screen', async () => {
      const picture = await s.grab(page, name);
      return litPixels(picture, kPromptRows[0], kPromptRows[1]) > 0 ? picture : null;
    }, 60000);
  } catch (error) {
    await s.check('the title screen is drawn', false, error.message);
    return null;
  }
  await s.check('the title screen is drawn', true,
    `${litPixels(title, kPromptRows[0], kPromptRows[1])} lit pixels on the prompt line`);
  await s.check('the prompt is written on the title', inkPixels(title, kPromptRows[0], kPromptRows[1]) > 0,
    `${inkPixels(title, kPromptRows[0], kPromptRows[1])} pixels of text`);
  return title;
}

// Holds each direction in turn (one may be blocked by rock) until the picture changes from
// `still`; returns what moved, or null.
export async function walk(s, page, still, directions, hold, release) {
  for (const direction of directions) {
    await hold(direction);
    let moved;
    try {
      moved = await poll(`the player to walk (${direction})`, async () => {
        const picture = await s.grab(page, `walk-${direction}`);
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

// Sends `start`, then checks that the sound comes on and the cave replaces `title`, and that
// the cave then stands still. Returns the standing picture, or null when the cave never came.
export async function enterCave(s, page, title, start, what) {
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
  await s.check(`the sound is on after the first ${what}`, before === 'suspended' && after === 'running',
    `${before} -> ${after}`);

  let cave;
  try {
    cave = await poll('the cave', async () => {
      const picture = await s.grab(page, 'cave');
      return changedPixels(picture, title) > 0 ? picture : null;
    }, 20000);
  } catch (error) {
    await s.check(`a ${what} reaches the cave`, false, error.message);
    return null;
  }
  await s.check(`a ${what} reaches the cave`, true, `${changedPixels(cave, title)} pixels changed`);

  // A standing player in a quiet cave draws the same picture frame after frame, so any
  // change while a direction is held is the player's doing. Let the music fade settle first.
  return standsStill(s, page, 'cave-still', 30, 30, 'the cave stands still without input');
}

// Two pictures `apart` frames apart after `settle` frames: checks that they are the same and
// returns the later one.
export async function standsStill(s, page, name, settle, apart, what) {
  await frames(page, settle);
  const first = await s.grab(page, name);
  await frames(page, apart);
  const later = await s.grab(page, `${name}-again`);
  await s.check(what, changedPixels(first, later) === 0, `${changedPixels(first, later)} pixels changed`);
  return later;
}

// Waits until the game has drawn the title (the page marks its first frame) and then the
// prompt, and checks it; the picture, or null when it never came within `timeoutMs`.
export async function titleAfterLoad(s, page, name, timeoutMs) {
  const shown = await poll('the first frame', () =>
    page.evaluate(() => document.documentElement.dataset.title === 'shown'), timeoutMs).catch(() => false);
  return shown ? titleScreen(s, page, name) : null;
}

// The content files the title needs, as the game lists them (the page's own list is made from
// this one, so a page that fails to ask for one early is caught).
export function titleFiles() {
  return execFileSync(kContentTool, ['--list', 'title'], { encoding: 'utf8' }).split('\n').filter(Boolean)
    .map(name => `/content/${name}`);
}

// Every file of the site (paths as served) with its size; the compressed copies are other
// forms of the same files.
export function siteFiles(dir = site, prefix = '/') {
  const files = new Map();
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (kCopies.some(([, ext]) => entry.name.endsWith(ext))) continue;
    const path = join(dir, entry.name);
    if (entry.isDirectory()) for (const [p, size] of siteFiles(path, `${prefix}${entry.name}/`)) files.set(p, size);
    else files.set(`${prefix}${entry.name}`, statSync(path).size);
  }
  return files;
}

// The requests that fetched a body, by path: [path, times, bytes].
export function fetchedFiles(sent) {
  const byPath = new Map();
  for (const { path, bytes } of sent.filter(entry => entry.bytes > 0)) {
    const [times, total] = byPath.get(path) ?? [0, 0];
    byPath.set(path, [times + 1, total + bytes]);
  }
  return [...byPath].map(([path, [times, bytes]]) => [path, times, bytes]);
}

// Records what asked for each request of a page, as the browser says (its initiator: the page's
// parser or a script's call), from the moment the page's CDP session is enabled here. `chain(path)`
// gives the requests that had to end one after another before `path` could be asked for, the
// page first and `path` last; null for a path never asked for or one whose asker is unknown.
export async function requestChains(cdp) {
  const askedBy = new Map();  // path -> the path of what asked for it; '' for the page itself
  const pathOf = url => (/^https?:/.test(url ?? '') ? new URL(url).pathname : null);
  const caller = stack => {
    for (let at = stack; at; at = at.parent) {
      const frame = at.callFrames.find(f => pathOf(f.url));
      if (frame) return frame.url;
    }
    return null;
  };
  cdp.on('Network.requestWillBeSent', ({ request, initiator, type }) => {
    const path = pathOf(request.url);
    if (path === null || askedBy.has(path)) return;
    askedBy.set(path, type === 'Document' ? '' : pathOf(initiator.url ?? caller(initiator.stack)));
  });
  await cdp.send('Network.enable');
  return {
    chain(path) {
      const out = [];
      for (let at = path; at !== ''; at = askedBy.get(at)) {
        if (at === null || at === undefined || out.includes(at)) return null;
        out.unshift(at);
      }
      return out;
    },
  };
}

// The service worker's caches, by name, with the paths each holds.
export function cachedSite(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      out[name] = (await (await caches.open(name)).keys()).map(request => new URL(request.url).pathname);
    }
    return out;
  });
}

// Waits until the page has all its content and no worker is installing.
export async function settled(page) {
  await poll('the content to arrive', () => page.evaluate(() => document.documentElement.dataset.content === 'arrived'),
    60000).catch(() => {});
  await poll('the worker to settle', () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated' && !registration.installing;
  }), 30000).catch(() => {});
}
