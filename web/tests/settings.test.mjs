// The player's settings in the browser: the sound switched off and a key moved in the menu are
// still so after a reload (the site's own storage); the touch pad walks after every key of
// "walk up" has been moved, since it presses the game's button, not a key; and a cave shared
// as ?seed=N is the same cave on every visit, its seed shown in the menu.
import { changedPixels, frames, kDesktop, kPhone, kWidth, poll, scenario, standsStill, titleScreen, walk } from './helpers.mjs';

const kSeed = 3141592653;

// One key, given a few frames to reach the game: the menu reads one press a frame.
async function key(page, name) {
  await page.keyboard.press(name);
  await frames(page, 4);
}

// Escape opens the menu; its fifth entry down is Controls, whose first row is "walk up": the
// first key place gets `first`, the second `second`, then back out to the game.
async function moveWalkUp(page, first, second) {
  await key(page, 'Escape');
  for (let i = 0; i < 5; ++i) await key(page, 'ArrowDown');
  await key(page, 'Enter');
  await key(page, 'Enter');
  await key(page, first);
  await key(page, 'ArrowRight');
  await key(page, 'Enter');
  await key(page, second);
  await key(page, 'Escape');
  await key(page, 'Escape');
}

// The settings text the game stored for the site, whatever its name there.
function storedSettings(page) {
  return page.evaluate(() => {
    for (let i = 0; i < localStorage.length; ++i) {
      const name = localStorage.key(i);
      if (name.endsWith('settings.toml')) return localStorage.getItem(name);
    }
    return '';
  });
}

// From the title to the cave standing still; null when the cave never came.
async function intoCave(s, page, title, start) {
  await start();
  const cave = await poll('the cave', async () => {
    const picture = await s.grab(page, 'cave');
    return changedPixels(picture, title) > 0 ? picture : null;
  }, 20000).catch(() => null);
  await s.check('the cave comes', cave !== null);
  return cave && standsStill(s, page, 'cave-still', 30, 30, 'the cave stands still without input');
}

// Where `text` is written in `picture` with the game's font (content/text.png, 8 x 16 cells
// from the space on, 16 a row): the first place where every solid pixel of its letters is
// there, or null.
async function findText(page, picture, text) {
  const glyphs = await page.evaluate(async text => {
    const sheet = await createImageBitmap(await (await fetch('content/text.png')).blob());
    const canvas = document.createElement('canvas');
    canvas.width = 8 * text.length;
    canvas.height = 16;
    const context = canvas.getContext('2d');
    [...text].forEach((c, i) => {
      const code = c.charCodeAt(0) - 32;
      context.drawImage(sheet, 8 * (code % 16), 16 * Math.floor(code / 16), 8, 16, 8 * i, 0, 8, 16);
    });
    return Array.from(context.getImageData(0, 0, canvas.width, 16).data);
  }, text);
  const solid = [];
  for (let i = 0; i < glyphs.length; i += 4) {
    if (glyphs[i + 3] === 255) solid.push([(i / 4) % (8 * text.length), Math.floor(i / 4 / (8 * text.length)), i]);
  }
  const height = picture.length / 3 / kWidth;
  for (let y = 0; y + 16 <= height; ++y) {
    for (let x = 0; x + 8 * text.length <= kWidth; ++x) {
      const here = solid.every(([dx, dy, i]) => {
        const p = ((y + dy) * kWidth + x + dx) * 3;
        return picture[p] === glyphs[i] && picture[p + 1] === glyphs[i + 1] && picture[p + 2] === glyphs[i + 2];
      });
      if (here) return { x, y };
    }
  }
  return null;
}

scenario('settings', async s => {
  await s.part('a reload keeps the sound off and a moved key', async s => {
    const page = await s.page(kDesktop, 'reload');
    await page.goto(s.url);
    if (!(await titleScreen(s, page, 'title'))) return;
    await key(page, 'm');
    await moveWalkUp(page, 'i', 'o');
    const stored = await storedSettings(page);
    await s.check('the settings are stored with the sound off and walk up on I and O',
      /^sound = false$/m.test(stored) && /^up = \[ *"I", *"O" *\]$/m.test(stored), stored);

    await page.reload();
    const title = await titleScreen(s, page, 'title-again');
    if (!title) return;
    const off = await page.evaluate(() => Module._sound_is_off());
    const shown = await page.locator('#sound').getAttribute('aria-pressed');
    await s.check('after the reload the sound is still off', off === 1 && shown === 'true',
      `the game: ${off ? 'off' : 'on'}, the sound button: ${shown}`);
    const still = await intoCave(s, page, title, () => key(page, 'Enter'));
    if (!still) return;
    // W was walk up's first key: now it does nothing, and I walks.
    await page.keyboard.down('w');
    await frames(page, 30);
    await page.keyboard.up('w');
    const after = await s.grab(page, 'w-held');
    await s.check('W no longer walks', changedPixels(after, still) === 0, `${changedPixels(after, still)} pixels changed`);
    const moved = await walk(s, page, still, ['i'], k => page.keyboard.down(k), k => page.keyboard.up(k));
    await s.check('I walks up', moved !== null, moved || 'the picture did not change');
    await page.context().close();
  });

  await s.part('the touch pad walks after walk up lost its keys', async s => {
    const page = await s.page(kPhone, 'phone');
    await page.goto(s.url);
    const title = await titleScreen(s, page, 'title');
    if (!title) return;
    // The arrow key the pad once sent is moved away with the other.
    await moveWalkUp(page, 'i', 'o');
    const cdp = await page.context().newCDPSession(page);
    const touch = async (type, selector) => {
      const b = selector && await page.locator(selector).boundingBox();
      await cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: b ? [{ id: 1, x: b.x + b.width / 2, y: b.y + b.height / 2 }] : [] });
    };
    const still = await intoCave(s, page, title, async () => {
      await touch('touchStart', '#key-start');
      await frames(page, 5);
      await touch('touchEnd', null);
    });
    if (!still) return;
    const moved = await walk(s, page, still, ['up'], () => touch('touchStart', '#pad [data-dir="up"]'),
      () => touch('touchEnd', null));
    await s.check('the pad\'s up arm walks', moved !== null, moved || 'the picture did not change');
    await page.context().close();
  });

  await s.part('?seed=N plays cave N and the menu shows N', async s => {
    const caves = [];
    for (const visit of [1, 2]) {
      const page = await s.page(kDesktop, `seed ${visit}`);
      await page.goto(`${s.url}?seed=${kSeed}`);
      const title = await titleScreen(s, page, `title-${visit}`);
      const still = title && await intoCave(s, page, title, () => key(page, 'Enter'));
      if (!still) return;
      caves.push(still);
      if (visit === 2) {
        await key(page, 'Escape');
        const menu = await s.grab(page, 'menu');
        const note = `Seed of this cave: ${kSeed}`;
        const at = await findText(page, menu, note);
        await s.check(`the menu says "${note}"`, at !== null, at ? `at ${at.x}, ${at.y}` : 'not found');
      }
      await page.context().close();
    }
    await s.check('both visits play the same cave', changedPixels(caves[0], caves[1]) === 0,
      `${changedPixels(caves[0], caves[1])} pixels differ`);
  });
});
