// Installing and offline play: the manifest and icons a phone installs the game with, then the
// service worker: one cache named by the build holding every file with this build's bytes,
// play with the network gone, a new build that cannot be fetched whole leaving the old cache
// alone, and a new build fetching only what changed and taking over whole on the next visit.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  cachedSite, changedPixels, fetchedFiles, kDesktop, poll, scenario, settled, site, siteFiles, standsStill,
  titleScreen,
} from './helpers.mjs';

async function installable(s) {
  const page = await s.page({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true }, 'install');
  const context = page.context();
  await page.goto(s.url);
  const head = await page.evaluate(() => ({
    manifest: document.querySelector('link[rel="manifest"]')?.href ?? '',
    capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content ?? '',
    statusBar: document.querySelector('meta[name="apple-mobile-web-app-status-bar-style"]')?.content ?? '',
    touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.href ?? '',
  }));
  const response = await page.request.get(head.manifest || `${s.url}manifest.webmanifest`);
  await s.check('the manifest is served as a manifest', response.ok() &&
    response.headers()['content-type'] === 'application/manifest+json', response.headers()['content-type']);
  let manifest = {};
  try {
    manifest = await response.json();
  } catch (error) {
    await s.check('the manifest is JSON', false, error.message);
  }
  const colour = /^#[0-9a-f]{6}$/i;
  const fields = [
    ['name', manifest.name === 'Grotmere'],
    ['short_name', typeof manifest.short_name === 'string' && manifest.short_name.length > 0 && manifest.short_name.length <= 12],
    ['start_url', new URL(manifest.start_url ?? '', head.manifest).href === s.url],
    ['display', ['fullscreen', 'standalone'].includes(manifest.display)],
    ['orientation', manifest.orientation === 'any'],
    ['background_color', colour.test(manifest.background_color ?? '')],
    ['theme_color', colour.test(manifest.theme_color ?? '')],
  ].filter(([, ok]) => !ok).map(([field]) => field);
  await s.check('the manifest names, starts and shows the game full screen', fields.length === 0, `wrong: ${fields.join(' ')}`);
  // The browser's own reading of it.
  const cdp = await context.newCDPSession(page);
  const parsed = await cdp.send('Page.getAppManifest');
  await s.check('the browser reads the manifest without complaint', parsed.errors.length === 0,
    parsed.errors.map(error => error.message).join('; '));

  // Every icon is there at the size it claims, and one is for launchers that crop.
  const icons = manifest.icons ?? [];
  const wanted = [['192x192', 'any'], ['512x512', 'any'], [null, 'maskable']];
  const missing = wanted.filter(([sizes, purpose]) => !icons.some(icon =>
    (sizes === null || icon.sizes === sizes) && (icon.purpose ?? 'any').split(' ').includes(purpose)));
  await s.check('the manifest has icons of 192 and 512 pixels and a maskable one', missing.length === 0,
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
  await s.check('every icon of the manifest has its size', icons.length > 0 && wrong.length === 0, wrong.join(', '));
  const touchIcon = head.touchIcon ? await page.request.get(head.touchIcon) : null;
  await s.check("the page has Apple's home-screen tags", head.capable === 'yes' && head.statusBar !== '' &&
    touchIcon !== null && touchIcon.ok(), JSON.stringify(head));
  await context.close();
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

async function offline(s) {
  const page = await s.page(kDesktop, 'offline');
  const context = page.context();
  await page.goto(s.url);
  if (!(await titleScreen(s, page, 'first'))) return;
  // The worker comes once the content has all arrived; it then fills its cache.
  await settled(page);
  const active = await page.evaluate(async () =>
    (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated');
  await s.check('a service worker is installed after the first visit', active);

  const files = siteFiles();
  const cached = await cachedSite(page);
  const names = Object.keys(cached);
  const missing = [...files.keys()].filter(path => path !== '/sw.js' &&
    !(cached[names[0]] ?? []).includes(path === '/index.html' ? '/' : path));
  await s.check('one cache, named by the build, holds every file of the site',
    names.length === 1 && /^grotmere-[0-9a-f]{16}$/.test(names[0]) && missing.length === 0,
    `${names.join(' ')}; not cached: ${missing.join(' ')}`);
  const original = readFileSync(join(site, 'sw.js'), 'utf8');
  const wrongFirst = names.length === 1 ? await unlike(page, names[0], original) : ['no cache'];
  await s.check("every cached file has this build's bytes", wrongFirst.length === 0, wrongFirst.join(' '));

  // A second visit is served by the worker.
  await page.reload();
  const controlled = await page.evaluate(() => navigator.serviceWorker.controller?.state ?? 'none');
  await s.check('the service worker controls the page after a reload', controlled === 'activated', controlled);
  await titleScreen(s, page, 'reload');
  await settled(page);
  // The browser's own verdict on installing, now that manifest, icons and worker are all there
  // (the test's private browser profile is the one thing it may hold against the page).
  const verdict = await (await context.newCDPSession(page)).send('Page.getInstallabilityErrors');
  const against = verdict.installabilityErrors.map(error => error.errorId).filter(id => id !== 'in-incognito');
  await s.check('the browser finds the page installable', against.length === 0, against.join(' '));

  await context.setOffline(true);
  await page.reload();
  const title = await titleScreen(s, page, 'title');
  if (title) {
    await page.keyboard.press('Enter');
    const cave = await poll('the cave offline', async () => {
      const picture = await s.grab(page, 'cave');
      return changedPixels(picture, title) > 0 ? picture : null;
    }, 20000).catch(() => null);
    await s.check('offline: a key reaches the cave', cave !== null);
    if (cave) await standsStill(s, page, 'cave-still', 30, 30, 'offline: the cave is drawn and stands still');
  }
  await context.setOffline(false);

  // A new build whose fetch fails leaves the old cache in charge, and none half filled.
  const broken = original.replace(/grotmere-[0-9a-f]{16}/, 'grotmere-0000000000000000')
    .replace('const kFiles = [', "const kFiles = [['content/gone.png', 'sha256-AAAA'], ");
  s.server.replace.set('/sw.js', Buffer.from(broken));
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()).catch(() => {}));
  await poll('the failed install to end', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !r.installing;
  }), 20000).catch(() => {});
  const afterFailure = Object.keys(await cachedSite(page));
  await s.check('a build that cannot be fetched whole leaves the old cache alone',
    afterFailure.length === 1 && afterFailure[0] === names[0], afterFailure.join(' '));

  // A new build with one file changed: the worker fetches that file alone, keeps the rest
  // from the old build, waits while the old one serves this page, and takes over, alone and
  // whole, once no page of the old one is open.
  const kChanged = '/content/winner.png';  // trailing bytes after the picture's end change nothing drawn
  const changed = Buffer.concat([readFileSync(join(site, kChanged)), Buffer.from('a new build')]);
  const renamed = original.replace(/grotmere-[0-9a-f]{16}/, 'grotmere-1111111111111111')
    .replace(integrity(readFileSync(join(site, kChanged))), integrity(changed));
  s.server.replace.set(kChanged, changed);
  s.server.replace.set('/sw.js', Buffer.from(renamed));
  s.server.sent.length = 0;
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()));
  await poll('the new build to wait', () => page.evaluate(async () =>
    (await navigator.serviceWorker.getRegistration())?.waiting?.state === 'installed'), 30000).catch(() => {});
  const update = fetchedFiles(s.server.sent).map(([path, times]) => `${path} x${times}`).sort();
  await s.check('a new build fetches only what changed', update.join() === [`${kChanged} x1`, '/sw.js x1'].join(),
    update.join(' '));
  const beside = Object.keys(await cachedSite(page));
  await page.close();
  const next = await context.newPage();
  await s.watch(next, 'offline');
  s.server.sent.length = 0;
  await next.goto(s.url);
  await titleScreen(s, next, 'next');
  const swapped = await poll('the old cache to go', async () => {
    const now = await cachedSite(next);
    return Object.keys(now).join() === 'grotmere-1111111111111111' ? now : null;
  }, 20000).catch(() => cachedSite(next));
  await s.check('a new build is cached beside the old one and replaces it on the next visit',
    beside.length === 2 && beside.includes('grotmere-1111111111111111') && beside.includes(names[0]) &&
    Object.keys(swapped).join() === 'grotmere-1111111111111111',
    `while waiting: ${beside.join(' ')}; after: ${Object.keys(swapped).join(' ')}`);
  // Whole: every file is the new build's, the changed one included, and the page gets them
  // from the worker.
  const wrongNext = await unlike(next, 'grotmere-1111111111111111', renamed);
  const served = await next.evaluate(async path => (await (await fetch(path)).arrayBuffer()).byteLength, kChanged);
  await settled(next);
  const fromNetwork = fetchedFiles(s.server.sent).map(([path]) => path).filter(path => path !== '/sw.js');
  await s.check('the next visit plays the new build whole, from the worker',
    wrongNext.length === 0 && served === changed.length && fromNetwork.length === 0,
    `not the new bytes: ${wrongNext.join(' ') || 'none'}; ${kChanged} served ${served} bytes of ${changed.length}; ` +
    `from the network: ${fromNetwork.join(' ') || 'nothing'}`);
  s.server.replace.clear();
  await context.close();
}

scenario('offline and install', async s => {
  await s.part('install', installable);
  await s.part('offline', offline);
});
