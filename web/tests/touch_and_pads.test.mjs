// Touch and pads: an emulated phone, upright and turned, where the screen fits whole beside
// thumb-sized touch controls that play (the pad walks, A and Start press, the sound button
// mutes, fullscreen takes the whole page); then gamepads under the names real browsers give
// them, which walk, show the map and hide the touch controls until the next touch.
import {
  changedPixels, clockInPage, enterCave, frames, kControls, kHeight, kPhone, kWidth, litPixels, poll, scenario, standsStill,
  titleScreen, walk,
} from './helpers.mjs';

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

// What the touch controls press: the game's own buttons (numbers as in framework/input.h),
// named here; `heard` on the page lists each press and release in order.
const kButtonNames = { 1: 'Up', 2: 'Down', 3: 'Left', 4: 'Right', 5: 'Start', 6: 'Map', 7: 'A', 18: 'Sound' };
function listenToButtons(page) {
  return page.evaluate(names => {
    if (globalThis.heard) {
      heard.length = 0;
      return;
    }
    globalThis.heard = [];
    for (const [name, what] of [['_press_button', 'press'], ['_release_button', 'release']]) {
      const send = Module[name];
      Module[name] = button => {
        heard.push(`${what} ${names[button] ?? button}`);
        send(button);
      };
    }
  }, kButtonNames);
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
async function checkFit(s, m, how) {
  const canvas = m.boxes['#canvas'];
  const factor = canvas.width * m.ratio / kWidth;
  const whole = Math.round(factor);
  const sizes = `${canvas.width} x ${canvas.height} CSS pixels (${m.cssWidth} x ${m.cssHeight} styled) at ` +
    `${m.ratio} device pixels each, in ${m.width} x ${m.height}, buffer ${m.bufferWidth} x ${m.bufferHeight}`;
  await s.check(`${how}: the whole screen is inside the page`, inside(canvas, m.width, m.height), sizes);
  await s.check(`${how}: the screen is scaled by whole device pixels`,
    whole >= 1 && Math.abs(factor - whole) < 0.01 && Math.abs(canvas.height * m.ratio / kHeight - whole) < 0.01 &&
    Math.abs(m.cssWidth - canvas.width) < 0.01 && Math.abs(m.cssHeight - canvas.height) < 0.01,
    `${factor.toFixed(3)} device pixels per game pixel`);
  await s.check(`${how}: the game draws the screen whole`,
    m.bufferWidth % kWidth === 0 && m.bufferWidth / kWidth === m.bufferHeight / kHeight,
    `buffer ${m.bufferWidth} x ${m.bufferHeight}`);
}

// The controls are shown, thumb-sized, inside the page and off the screen, on the side `where`
// says: 'below' it or 'beside' it (the pad on the left, the buttons on the right).
async function checkControls(s, m, how, where) {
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
  await s.check(`${how}: the touch controls are shown ${where} the screen`, problems.length === 0, problems.join(', '));
}

async function playOnPhone(s, page) {
  await page.goto(s.url);
  const cdp = await page.context().newCDPSession(page);
  const fingers = touchScreen(page, cdp);

  // The prompt sits on the screen's last rows: a cropped screen would not show it. Looked at
  // first, while the title lasts: on a busy machine the measuring below can outlast it.
  const title = await titleScreen(s, page, 'title');

  const upright = await measure(page);
  await checkFit(s, upright, 'upright');
  await checkControls(s, upright, 'upright', 'below');
  await s.shot(page, 'page-upright');
  if (!title) return;
  const still = await enterCave(s, page, title, () => fingers.tap('#key-start'), 'tap on Start');
  if (!still) return;

  const arm = direction => `#pad [data-dir="${direction}"]`;
  const moved = await walk(s, page, still, ['left', 'right', 'up', 'down'],
    direction => fingers.put(1, arm(direction)), () => fingers.lift(1));
  await s.check('holding the pad walks', moved !== null, moved || 'no direction changed the picture');
  // Lifting the finger stops the walk: two pictures a second apart are the same.
  const stoppedLater = await standsStill(s, page, 'stopped', 10, 60, 'lifting the finger stops the walk');
  await s.shot(page, 'page-upright-cave');

  // Turned on its side: the page fits anew, the same picture whole, the controls beside it.
  await page.setViewportSize({ width: 844, height: 390 });
  const turned = await poll('the page to fit the turned phone', async () => {
    const m = await measure(page);
    return m.width === 844 && m.boxes['#canvas'].y + m.boxes['#canvas'].height <= 390 ? m : null;
  }, 5000).catch(() => measure(page));
  await checkFit(s, turned, 'turned');
  await checkControls(s, turned, 'turned', 'beside');
  await frames(page, 5);
  const sideways = await s.grab(page, 'turned');
  await s.check('turned: the same picture is shown', changedPixels(sideways, stoppedLater) === 0,
    `${changedPixels(sideways, stoppedLater)} pixels differ`);
  await s.shot(page, 'page-turned');

  // The buttons the game is given: one thumb holds a direction and slides to another without
  // lifting while the other thumb taps A; each button goes down and up exactly once.
  await listenToButtons(page);
  await fingers.put(1, arm('left'));
  await frames(page, 3);
  await fingers.slide(1, arm('up'));
  await fingers.put(2, '#key-a');
  await frames(page, 3);
  await fingers.lift(2);
  await frames(page, 3);
  await fingers.lift(1);
  const pressed = await page.evaluate(() => heard.splice(0).join(', '));
  const expected = 'press Left, release Left, press Up, press A, release A, release Up';
  await s.check('a held direction slides and stays held while the other thumb taps A', pressed === expected, pressed);
  // A tap on the game picture is A (the title's "Press any key" answers it).
  await fingers.tap('#canvas');
  const tapped = await page.evaluate(() => heard.splice(0).join(', '));
  await s.check('a tap on the picture is A', tapped === 'press A, release A', tapped);

  // The corner button makes the whole page fullscreen, so the controls stay at hand; a second
  // tap comes back.
  const fullscreen = () => page.evaluate(() => document.fullscreenElement?.tagName ?? '');
  await fingers.tap('#fullscreen');
  const entered = await poll('fullscreen', async () => (await fullscreen()) || null, 5000).catch(() => '');
  const inFullscreen = await measure(page);
  await s.shot(page, 'page-fullscreen');
  await fingers.tap('#fullscreen');
  const left = await poll('the end of fullscreen', async () => ((await fullscreen()) ? null : 'left'), 5000)
    .catch(() => '');
  await s.check('the fullscreen button toggles the page', entered === 'HTML' && left === 'left',
    `entered: ${entered || 'no'}, left: ${left || 'no'}`);
  await checkControls(s, inFullscreen, 'fullscreen', 'beside');
}

// The phone's sound button is the game's sound switch: the game says "Sound off" at the bottom right
// (rows the cave leaves black) and the button shows the sound off; a second tap turns it on.
async function soundButton(s, page) {
  const cdp = await page.context().newCDPSession(page);
  const fingers = touchScreen(page, cdp);
  const m = await measure(page);
  const box = await page.locator('#sound').boundingBox();
  await s.check('the sound button is beside the touch controls',
    box !== null && inside(box, m.width, m.height) && !overlap(box, m.boxes['#canvas']),
    box ? `${box.width} x ${box.height} at ${box.x}, ${box.y}` : 'hidden');
  await listenToButtons(page);
  const kNoticeRows = [456, 471];
  for (const [state, muted] of [['off', 'true'], ['on', 'false']]) {
    await frames(page, 100);  // the previous line has faded
    const quiet = litPixels(await s.grab(page, `sound-before-${state}`), ...kNoticeRows);
    // The line shows for a second and a half of the page's clock, which stands still meanwhile:
    // a busy machine's slow frames and screenshots cannot outlast it.
    await page.evaluate(() => testClock.stop());
    await fingers.tap('#sound');
    await frames(page, 5);
    const said = litPixels(await s.grab(page, `sound-${state}`), ...kNoticeRows);
    await page.evaluate(() => testClock.go());
    const pressed = await page.evaluate(() => heard.splice(0).join(', '));
    const shows = await page.locator('#sound').getAttribute('aria-pressed');
    await s.check(`the sound button turns the sound ${state}`,
      quiet === 0 && said > 0 && pressed === 'press Sound, release Sound' && shows === muted,
      `line: ${quiet} -> ${said} lit pixels, buttons: ${pressed}, shown muted: ${shows}`);
  }
  // A finger holds the button while the page loses the fingers (a call comes in): M is let go
  // with everything else, and the finger's own lift later adds nothing.
  await fingers.put(3, '#sound');
  await frames(page, 3);
  await page.evaluate(() => dispatchEvent(new Event('blur')));
  await frames(page, 3);
  await fingers.lift(3);
  await frames(page, 3);
  const dropped = await page.evaluate(() => heard.splice(0).join(', '));
  await s.check('letting go of everything lets go of the sound button', dropped === 'press Sound, release Sound', dropped);
}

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

async function playWithPad(s, label, name) {
  const page = await s.page(kPhone, `pad ${label}`);
  const context = page.context();
  await page.addInitScript(injectPad, name);
  await page.goto(s.url);
  const setPad = (kind, index, value) => page.evaluate(([k, i, v]) => globalThis.padState(k, i, v), [kind, index, value]);
  const press = async button => {
    await setPad('button', button, 1);
    await frames(page, 5);
    await setPad('button', button, 0);
  };
  const touchShown = () => page.locator('#pad').isVisible();

  const title = await titleScreen(s, page, 'title');
  if (!title) return context.close();
  const touchAtFirst = await touchShown();
  await press(kStart);
  const cave = await poll('the cave by Start', async () => {
    const picture = await s.grab(page, 'cave');
    return changedPixels(picture, title) > 0 ? picture : null;
  }, 20000).catch(() => null);
  await s.check(`Start leaves the title`, cave !== null);
  if (!cave) return context.close();
  await s.check(`the touch controls hide while the pad is used`, touchAtFirst && !(await touchShown()),
    `shown at first: ${touchAtFirst}`);

  let still = await standsStill(s, page, 'still', 30, 10, `the cave stands still`);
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
    const moved = await walk(s, page, still, order, hold, release);
    await s.check(`${what} walks`, moved !== null, moved || 'no direction changed the picture');
    const back = kReturn[moved?.split(':')[0]];
    if (back) order = [back, ...kWays.filter(direction => direction !== back)];
    still = await standsStill(s, page, 'still', 10, 10, `letting go of ${what} stops the walk`);
  }

  // Back is Select, as on the desktop: it shows the floor's map and hides it again.
  await press(kBack);
  const map = await poll('the map', async () => {
    const picture = await s.grab(page, 'map');
    return changedPixels(picture, still) > 0 ? picture : null;
  }, 5000).catch(() => null);
  await press(kBack);
  const back = await poll('the cave again', async () =>
    changedPixels(await s.grab(page, 'unmapped'), still) === 0, 5000).catch(() => false);
  await s.check(`Back shows the map and hides it`, map !== null && back);

  // A touch anywhere brings the touch controls back.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 4, y: 4 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const returned = await poll('the touch controls', () => touchShown(), 5000).catch(() => false);
  await s.check(`the next touch brings the touch controls back`, returned);
  await context.close();
}

scenario('touch and pads', async s => {
  await s.part('phone', async s => {
    const page = await s.page(kPhone, 'phone');
    await page.addInitScript(clockInPage);
    await playOnPhone(s, page);
    await soundButton(s, page);
    await page.context().close();
  });
  for (const [label, name] of kPadNames) await s.part(`pad (${label})`, s => playWithPad(s, label, name));
});
