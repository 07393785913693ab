// Looking away: the page hidden for more than a minute of what would be play. Headless
// Chromium keeps every page visible (a minimised window or another tab included), so the test
// does what the browser does for a background tab: it says the page is hidden, through the
// document's own visibilitychange event, and freezes the page, so that no frame comes until it
// is shown again. The first earthquake would have struck meanwhile, reshuffling the floor and
// opening its message box; instead the picture comes back as it was left, and play goes on.
import { changedPixels, enterCave, frames, kDesktop, scenario, standsStill, titleScreen, walk } from './helpers.mjs';

const kAwayMs = 63000;  // past the first earthquake's minute

scenario('pause and hidden tab', async s => {
  const page = await s.page(kDesktop, 'hidden tab');
  await page.goto(s.url);
  const title = await titleScreen(s, page, 'title');
  if (!title || !(await enterCave(s, page, title, () => page.keyboard.press('Enter'), 'key'))) return;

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
  const left = await standsStill(s, page, 'before-away', 10, 10, 'the cave stands still before looking away');
  await setHidden(true);
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  await new Promise(resolve => setTimeout(resolve, kAwayMs));
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  await setHidden(false);
  await frames(page, 10);
  const back = await s.grab(page, 'back');
  await s.check(`no earthquake after ${Math.round(kAwayMs / 1000)} s hidden: the picture is as it was left`,
    changedPixels(back, left) === 0, `${changedPixels(back, left)} pixels changed`);
  const moved = await walk(s, page, back, ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'],
    key => page.keyboard.down(key), key => page.keyboard.up(key));
  await s.check('play goes on after the page is shown again', moved !== null, moved || 'no arrow changed the picture');
});
