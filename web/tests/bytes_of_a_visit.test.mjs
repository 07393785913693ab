// The bytes of a visit, from a plain host and from one that serves the site's compressed
// copies: the first one, the service worker's install included, fetches each file of the site
// once (the worker takes what the page has just loaded from the browser's cache, however it
// came); a second, with the worker in control, fetches none.
import { fetchedFiles, kDesktop, scenario, settled, siteFiles, titleScreen } from './helpers.mjs';

async function visits(s, server, url) {
  const page = await s.page(kDesktop, 'visit');
  server.sent.length = 0;
  await page.goto(url);
  if (!(await titleScreen(s, page, 'first'))) return;
  // The worker comes once the content has all arrived; it then fills its cache.
  await settled(page);

  const files = siteFiles();
  const siteBytes = [...files.values()].reduce((sum, size) => sum + size, 0);
  const firstVisit = fetchedFiles(server.sent);
  const sentBytes = firstVisit.reduce((sum, [, , bytes]) => sum + bytes, 0);
  const twice = firstVisit.filter(([, times]) => times > 1).map(([path, times]) => `${path} x${times}`);
  const missed = [...files.keys()].filter(path => !firstVisit.some(([sentPath]) => sentPath === (path === '/index.html' ? '/' : path)));
  s.t.diagnostic(`first visit: ${sentBytes} bytes sent for a site of ${siteBytes} bytes in ${files.size} files`);
  await s.check('the first visit fetches each file of the site once', twice.length === 0 && missed.length === 0,
    `twice: ${twice.join(', ') || 'none'}; never: ${missed.join(' ') || 'none'}`);
  await s.check('the first visit sends at most 1.05 times the site', sentBytes <= 1.05 * siteBytes,
    `${sentBytes} bytes for ${siteBytes}`);

  // A second visit is served by the worker: the network sees the update check alone.
  server.sent.length = 0;
  await page.reload();
  await titleScreen(s, page, 'reload');
  await settled(page);
  const reloaded = fetchedFiles(server.sent).map(([path]) => path).filter(path => path !== '/sw.js');
  await s.check('a reload with the worker in control fetches no file of the site', reloaded.length === 0, reloaded.join(' '));
  await page.context().close();
}

scenario('bytes of a visit', async s => {
  await s.part('plain host', s => visits(s, s.server, s.url));
  await s.part('compressing host', async s => visits(s, ...(await s.host({ precompressed: true }))));
});
