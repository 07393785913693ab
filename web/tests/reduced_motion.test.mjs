// A system that asks for reduced motion: the three seconds before an earthquake leave the
// picture where it is and show the still cue, dust that thickens as the quake nears; once the
// wish is gone the picture shakes again. The page's clock is the test's here: stopped from the
// title on, so that the countdown stands at a minute until the test moves the clock on, and a
// shaking picture would move with every frame while it stands.
import { changedPixels, clockInPage, enterCave, frames, kDesktop, kWidth, scenario, titleScreen } from './helpers.mjs';

const kRoomRows = 448;  // the room fills the screen's top rows; the bottom line is text

// Pixels of the room far brighter than the cave's rock and light: the dust of the still cue.
function brightPixels(picture) {
  let bright = 0;
  for (let i = 0; i < kWidth * kRoomRows * 3; i += 3) if (picture[i] + picture[i + 1] + picture[i + 2] > 600) ++bright;
  return bright;
}

scenario('reduced motion', async s => {
  const page = await s.page({ ...kDesktop, reducedMotion: 'reduce' }, 'reduced motion');
  await page.addInitScript(clockInPage);
  await page.goto(s.url);
  const title = await titleScreen(s, page, 'title');
  if (title) await page.evaluate(() => testClock.stop());
  const calm = title && await enterCave(s, page, title, () => page.keyboard.press('Enter'), 'key');
  if (!calm) return;
  const dust = picture => brightPixels(picture) - brightPixels(calm);
  const at = async (ms, name) => {
    await page.evaluate(ms => testClock.advance(ms), ms);
    await frames(page, 3);
    const picture = await s.grab(page, name);
    await frames(page, 20);
    return [picture, await s.grab(page, `${name}-again`)];
  };
  // 2.5 s before the quake: 1 pixel of shake.
  const [early, earlyAgain] = await at(57500, 'early');
  await s.check('the warning keeps the picture still and shows dust',
    dust(early) > 60 && changedPixels(early, earlyAgain) === 0,
    `${dust(early)} bright pixels of dust, ${changedPixels(early, earlyAgain)} pixels changed over 20 frames`);
  // 0.5 s before: 9 pixels.
  const [late, lateAgain] = await at(2000, 'late');
  await s.check('the dust thickens as the quake nears, and still nothing moves',
    dust(late) > dust(early) && changedPixels(late, lateAgain) === 0,
    `${dust(early)} -> ${dust(late)} bright pixels, ${changedPixels(late, lateAgain)} pixels changed`);
  // The wish withdrawn in the system's settings: the same moment shakes, without dust.
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  const [shaking, shakingAgain] = await at(0, 'shaking');
  await s.check('without the wish the picture shakes and no dust shows',
    changedPixels(shaking, shakingAgain) > 0 && dust(shaking) < 20,
    `${changedPixels(shaking, shakingAgain)} pixels changed between frames, ${dust(shaking)} bright pixels more than calm`);
});
