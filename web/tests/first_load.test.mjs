// The first load on a desktop: the screen at a whole scale without touch controls, the title
// with its prompt, a key into the cave with the sound coming on, the arrow keys walking, and
// F into fullscreen and back to the same picture.
import {
  changedPixels, enterCave, frames, kControls, kDesktop, kHeight, kWidth, poll, scenario, titleScreen, walk,
} from './helpers.mjs';

scenario('first load and title', async s => {
  const page = await s.page(kDesktop, 'desktop');
  await page.goto(s.url);

  // The page scales by a whole factor: 1100 x 1100 leaves room for twice the screen.
  const box = await page.locator('#canvas').boundingBox();
  await s.check('the canvas is scaled by a whole factor', box.width === 2 * kWidth && box.height === 2 * kHeight,
    `${box.width} x ${box.height}`);
  const shown = [];
  for (const control of kControls) if (await page.locator(control).isVisible()) shown.push(control);
  await s.check('no touch controls with a mouse', shown.length === 0, shown.join(' '));

  const title = await titleScreen(s, page, 'title');
  if (!title) return;
  // Return is Start: it leaves the title phase and the story pages alike.
  const stillAgain = await enterCave(s, page, title, () => page.keyboard.press('Enter'), 'key');
  if (!stillAgain) return;

  const moved = await walk(s, page, stillAgain, ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'],
    key => page.keyboard.down(key), key => page.keyboard.up(key));
  await s.check('the arrow keys move the player', moved !== null, moved || 'no arrow changed the picture');

  // F goes through the browser's fullscreen API, and a second F comes back. The browser
  // grants fullscreen only inside a key handler, so the game's request waits for the key's
  // release: hold it for a few frames, as a hand would.
  await frames(page, 10);
  const standing = await s.grab(page, 'standing');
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
  await s.check('F toggles fullscreen', entered === 'canvas' && left === 'left',
    `entered: ${entered || 'no'}, left: ${left || 'no'}`);
  // The player stands still throughout, so the same picture must come back at the same scale.
  let difference = -1;
  const back = await poll('the picture after fullscreen', async () => {
    const b = await page.locator('#canvas').boundingBox();
    difference = changedPixels(await s.grab(page, 'after-fullscreen'), standing);
    return b.width === 2 * kWidth && b.height === 2 * kHeight && difference === 0 ? b : null;
  }, 5000).catch(() => page.locator('#canvas').boundingBox());
  await s.check('the picture comes back after fullscreen',
    back.width === 2 * kWidth && back.height === 2 * kHeight && difference === 0,
    `${back.width} x ${back.height}, ${difference} pixels differ`);
  await s.shot(page, 'page');
});
