// A phone on a slow link: what the first visit sends before the title, and the title answering
// a key while the rest of the content still arrives.
import {
  changedPixels, kPhone, poll, scenario, titleAfterLoad, titleFiles,
} from './helpers.mjs';

// "Fast 3G" as the browser's developer tools define it.
const kSlowLink = { offline: false, latency: 562, downloadThroughput: 1440 * 1000 / 8, uploadThroughput: 675 * 1000 / 8 };
const kTitleBudget = 1000 * 1000;  // bytes before the title may be drawn

// The page marks the title's first frame; from then on it fetches the rest of the content.
// Everything the server sent before the first of those files is what the title cost.
scenario('the slow link', async s => {
  const page = await s.page(kPhone, 'slow link');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kSlowLink);
  s.server.sent.length = 0;
  await page.goto(s.url);
  const title = await titleAfterLoad(s, page, 'title', 120000);
  const seconds = await page.evaluate(() =>
    (performance.getEntriesByName('grotmere-title')[0]?.startTime ?? NaN) / 1000);
  const kTitleNeeds = ['/', '/grotmere.js', '/grotmere.wasm', ...titleFiles()];
  const sent = s.server.sent;
  const first = sent.findIndex(entry => entry.path.startsWith('/content/') && !kTitleNeeds.includes(entry.path));
  const before = first < 0 ? sent : sent.slice(0, first);
  const bytes = before.reduce((sum, entry) => sum + entry.bytes, 0);
  // Timings are not checked (they vary with the machine); the bytes decide.
  s.t.diagnostic(`title after ${seconds.toFixed(1)} s and ${bytes} bytes ` +
    `(${before.map(entry => `${entry.path} ${entry.bytes}`).join(', ')})`);
  await s.check('the title is drawn', title !== null);
  await s.check('at most 1 MB before the title', bytes <= kTitleBudget, `${bytes} bytes`);
  // The count covers the code and the title's data, and nothing of the rest came before.
  const paths = before.map(entry => entry.path);
  const kPageFiles = /^\/(page\.css|page\.js|boot\.js|manifest\.webmanifest|icons\/[\w-]+\.png)$/;
  await s.check('before the title only the page, the code and the title\'s files',
    kTitleNeeds.length > 3 && kTitleNeeds.every(path => paths.includes(path)) &&
    paths.every(path => kTitleNeeds.includes(path) || kPageFiles.test(path)), paths.join(' '));

  // The title answers a key as soon as it shows, while the rest arrives in the background;
  // the cave then has its pictures.
  if (title) {
    await page.evaluate(() => globalThis.Module?.SDL2?.audioContext?.suspend());
    await page.keyboard.press('Enter');
    const cave = await poll('the cave on the slow link', async () => {
      const picture = await s.grab(page, 'cave');
      return changedPixels(picture, title) > 0 ? picture : null;
    }, 60000).catch(() => null);
    await s.check('the cave comes while the content is still arriving', cave !== null);
  }
});
