// A phone's first visit on a slow link, from a plain host and from one that serves the site's
// compressed copies: the title's picture soon, with a bar that fills with the bytes the title
// needs; keys and taps before the game runs not taken; the game's first frame the same
// picture in the same place, with its prompt; the game answering a key; and what was sent
// before each.
import {
  changedPixels, kHeight, kPhone, kPromptRows, kWidth, inkPixels, poll, requestChains, scenario, titleFiles,
} from './helpers.mjs';

// "Fast 3G" as the browser's developer tools define it: 562 ms added to every request,
// 1440 kbit/s down.
const kLink = { roundTripMs: 562, bytesPerSecond: 1440 * 1000 / 8 };
const kSlowLink = {
  offline: false, latency: kLink.roundTripMs, downloadThroughput: kLink.bytesPerSecond, uploadThroughput: 675 * 1000 / 8,
};
// The budgets are held on a model of that link, not on a clock: on a shared machine the
// seconds also measure how busy it is (the browser's scheduling, decoding, compiling the
// code), and a test that times them fails at random. What the page decides, and the link
// alone then charges for, is how many requests must end one after another before a moment
// (each costs a round trip) and how many bytes must cross before it; the model adds the two
// as if nothing overlapped, so it errs long. The seconds are still measured and printed.
const modelledMs = (roundTrips, bytes) => roundTrips * kLink.roundTripMs + bytes / kLink.bytesPerSecond * 1000;
// Bytes before the title may be drawn, served plainly. The seconds the player waits are held
// below.
const kTitleBudget = 1000 * 1000;
// Modelled milliseconds from asking for the page: the first picture, and the game answering a
// key (which needs nothing the first frame did not: the model of its first frame).
const kHosts = [
  { name: 'plain host', precompressed: false, picture: 2500, answered: 8000, shot: true },
  { name: 'compressing host', precompressed: true, picture: 2000, answered: 4500 },
];

// Watches the game's frames from inside the page, where they can be read before the browser
// shows them (a WebGL canvas cannot be read back later). At the first one it keeps the frame
// and the page's picture under it (as logical pixels) and the bar's state, and presses Return,
// as a player waiting for the title would; then it notes the first frame whose prompt line
// differs: the game's answer.
function watchFrames([width, height, promptRow]) {
  const frames = globalThis.frameWatch = { first: null, answered: null };
  let module = null;
  const read = (gl, x, y, w, h) => {
    const pixels = new Uint8Array(w * h * 4);
    const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.readPixels(x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
    return pixels;
  };
  let promptLine = null;
  const key = type => dispatchEvent(new KeyboardEvent(type, {
    key: 'Enter', code: 'Enter', keyCode: 13, which: 13, bubbles: true, cancelable: true,
  }));
  const look = () => {
    const canvas = module.canvas;
    const gl = canvas.getContext('webgl2') ?? canvas.getContext('webgl');
    const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    const row = h - 1 - Math.floor((promptRow + 0.5) * h / height);
    if (!frames.first) {
      // Logical pixels, sampled at each one's centre, rows from the top.
      const all = read(gl, 0, 0, w, h);
      const out = new Uint8Array(width * height * 3);
      for (let y = 0; y < height; ++y) {
        const by = h - 1 - Math.floor((y + 0.5) * h / height);
        for (let x = 0; x < width; ++x) {
          const i = (by * w + Math.floor((x + 0.5) * w / width)) * 4;
          out.set(all.subarray(i, i + 3), (y * width + x) * 3);
        }
      }
      const base64 = bytes => {
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(text);
      };
      // The page's picture, still there until the page's own handler of this frame runs.
      const first = document.getElementById('first');
      let picture = null;
      if (first) {
        const rgba = first.getContext('2d').getImageData(0, 0, width, height).data;
        picture = new Uint8Array(width * height * 3);
        for (let i = 0; i < width * height; ++i) picture.set(rgba.subarray(i * 4, i * 4 + 3), i * 3);
      }
      const progress = document.getElementById('progress');
      frames.first = {
        at: performance.now(), frame: base64(out), picture: picture && base64(picture),
        bar: progress && { value: progress.value, max: progress.max },
      };
      promptLine = read(gl, 0, row, w, 1);
      key('keydown');
      requestAnimationFrame(() => requestAnimationFrame(() => key('keyup')));
      return;
    }
    if (frames.answered) return;
    const line = read(gl, 0, row, w, 1);
    if (line.some((value, i) => value !== promptLine[i])) {
      frames.answered = { at: performance.now(), contentArrived: document.documentElement.dataset.content === 'arrived' };
    }
  };
  // boot.js sets Module, and grotmere.js sets it again to the same object.
  Object.defineProperty(globalThis, 'Module', {
    configurable: true,
    get: () => module,
    set: value => {
      if (value === module) return;
      module = value;
      const after = value.postMainLoop;
      value.postMainLoop = () => {
        look();
        after?.();
      };
    },
  });
}

// Bytes of the responses that had ended by `ms` after the page was asked for, as the browser
// counts them (compressed where they came compressed).
function bytesBy(page, ms) {
  return page.evaluate(end => performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
    .filter(entry => entry.responseEnd <= end).reduce((sum, entry) => sum + entry.transferSize, 0), ms);
}

const inPage = (page, ms) => page.waitForFunction(end => performance.now() >= end, ms, { polling: 50, timeout: 60000 });

async function visit(s, host) {
  const [server, url] = await s.host({ precompressed: host.precompressed });
  const page = await s.page(kPhone, host.name);
  await page.addInitScript(watchFrames, [kWidth, kHeight, Math.floor((kPromptRows[0] + kPromptRows[1]) / 2)]);
  const cdp = await page.context().newCDPSession(page);
  const chains = await requestChains(cdp);
  await cdp.send('Network.emulateNetworkConditions', kSlowLink);
  await page.goto(url, { waitUntil: 'commit' });

  // The page at 2 s, for people to look at.
  if (host.shot) {
    await inPage(page, 2000);
    await s.shot(page, '2s');
  }

  const mark = name => page.evaluate(n => performance.getEntriesByName(n)[0]?.startTime ?? null, name);
  const pictureAt = await poll('the first picture', () => mark('grotmere-picture'), 60000).catch(() => null);
  const running = () => page.evaluate(() => document.documentElement.dataset.title === 'shown');
  // A key and a tap on Start while the picture shows and the game does not run yet.
  const early = pictureAt !== null && !(await running());
  if (early) {
    await page.keyboard.press('Enter');
    const start = await page.locator('#key-start').boundingBox();
    const point = { x: start.x + start.width / 2, y: start.y + start.height / 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  const pressedEarly = early && !(await running());
  const bar = page.getByRole('progressbar', { name: 'Loading the cave…' });
  const barValue = () => page.evaluate(() => document.getElementById('progress')?.value ?? null);
  const barAtPicture = early ? await barValue() : null;
  const barShown = early && await bar.isVisible();
  const boxes = await page.evaluate(() => ['first', 'canvas'].map(id => {
    const element = document.getElementById(id);
    return element && JSON.stringify([element.getBoundingClientRect(), getComputedStyle(element).imageRendering]);
  }));
  const barLater = pressedEarly ? await barValue() : null;

  const watched = await poll('the game to answer', () => page.evaluate(() => frameWatch.answered && frameWatch), 60000)
    .catch(() => page.evaluate(() => frameWatch));
  const first = watched.first && Buffer.from(watched.first.frame, 'base64');
  const picture = watched.first?.picture ? Buffer.from(watched.first.picture, 'base64') : null;
  const answeredAt = watched.answered?.at ?? null;
  const barGone = await page.locator('#progress, #first').count() === 0;

  const sent = server.sent;
  const kTitleNeeds = ['/', '/grotmere.js', '/grotmere.wasm', ...titleFiles()];
  const later = sent.findIndex(entry => entry.path.startsWith('/content/') && !kTitleNeeds.includes(entry.path));
  const beforeTitle = later < 0 ? sent : sent.slice(0, later);
  const titleBytes = beforeTitle.reduce((sum, entry) => sum + entry.bytes, 0);
  const seconds = ms => (ms === null ? 'never' : `${(ms / 1000).toFixed(2)} s`);
  s.t.diagnostic(`measured: first picture at ${seconds(pictureAt)} after ${pictureAt && await bytesBy(page, pictureAt)} bytes ` +
    `received; first frame at ${seconds(watched.first?.at ?? null)}, a key answered at ${seconds(answeredAt)}; ` +
    `${titleBytes} bytes sent before the title (${beforeTitle.map(e => `${e.path} ${e.bytes}${e.encoding ? ` ${e.encoding}` : ''}`).join(', ')})`);

  // The picture waits for its own chain of requests and for every byte asked for no later in
  // a chain than it, or by an unknown asker (they share the link with it); the game's first
  // frame, for the code and all the title's files.
  const pictureChain = chains.chain('/content/title.png');  // the picture boot.js draws
  const depth = path => chains.chain(path)?.length ?? null;
  const pictureBytes = pictureChain && beforeTitle.filter(entry => (depth(entry.path) ?? 0) <= pictureChain.length)
    .reduce((sum, entry) => sum + entry.bytes, 0);
  const titleChains = kTitleNeeds.map(path => chains.chain(path));
  const titleChain = titleChains.every(Boolean) ? titleChains.reduce((a, b) => (b.length > a.length ? b : a)) : null;
  const model = (chain, bytes) => {
    const ms = chain && modelledMs(chain.length, bytes);
    return [ms, `${chain ? chain.join(' → ') : 'an unknown chain'}: ${chain?.length} round trips and ${bytes} bytes, ` +
      `${seconds(ms)} modelled`];
  };
  const [pictureMs, pictureDetail] = model(pictureChain, pictureBytes);
  const [titleMs, titleDetail] = model(titleChain, titleBytes);
  await s.check(`the title's picture shows before the game runs, within ${host.picture / 1000} s on the link's model`,
    early && pictureChain !== null && pictureMs <= host.picture, `${pictureDetail} (measured ${seconds(pictureAt)})`);
  await s.check('the picture has the game canvas\'s box and scaling', early && boxes[0] === boxes[1], boxes.join(' / '));
  await s.check('a bar named as loading fills with the bytes and is full when the game draws, then gone',
    barShown && barAtPicture > 0 && barLater >= barAtPicture && watched.first?.bar?.value === watched.first?.bar?.max &&
    barAtPicture < watched.first.bar.max && barGone,
    `at the picture ${barAtPicture}, later ${barLater}, at the first frame ${JSON.stringify(watched.first?.bar)}, ` +
    `gone after: ${barGone}`);
  await s.check('keys and taps before the game runs are not taken: its first frame is the title with its prompt',
    pressedEarly && first !== null && inkPixels(first, ...kPromptRows) > 0,
    `pressed before the game ran: ${pressedEarly}; ${first ? inkPixels(first, ...kPromptRows) : 0} pixels of the prompt`);
  // The prompt is the game's: the picture shows none, and nothing else differs.
  const above = (a, b) => changedPixels(a.subarray(0, kPromptRows[0] * kWidth * 3), b.subarray(0, kPromptRows[0] * kWidth * 3));
  const prompt = (a, b) => changedPixels(a.subarray(kPromptRows[0] * kWidth * 3, (kPromptRows[1] + 1) * kWidth * 3),
    b.subarray(kPromptRows[0] * kWidth * 3, (kPromptRows[1] + 1) * kWidth * 3));
  await s.check('the game\'s first frame is the picture, pixel for pixel, with the prompt added',
    picture !== null && first !== null && above(picture, first) === 0 && prompt(picture, first) > 0,
    picture && first ? `${above(picture, first)} pixels differ above the prompt, ${prompt(picture, first)} on its line` : 'no picture');
  await s.check(`the game answers a key within ${host.answered / 1000} s on the link's model, while the rest of the ` +
    'content still arrives', answeredAt !== null && !watched.answered.contentArrived && titleChain !== null &&
    titleMs <= host.answered, `${titleDetail} (measured: first frame at ${seconds(watched.first?.at ?? null)}, ` +
    `answered at ${seconds(answeredAt)})`);
  await s.check(`at most ${kTitleBudget} bytes before the title`, titleBytes <= kTitleBudget, `${titleBytes} bytes`);
  // The count covers the code and the title's data, and nothing of the rest came before.
  const paths = beforeTitle.map(entry => entry.path);
  const kPageFiles = /^\/(page\.css|page\.js|boot\.js|manifest\.webmanifest|icons\/[\w-]+\.png)$/;
  await s.check('before the title only the page, the code and the title\'s files',
    kTitleNeeds.length > 3 && kTitleNeeds.every(path => paths.includes(path)) &&
    paths.every(path => kTitleNeeds.includes(path) || kPageFiles.test(path)), paths.join(' '));
  if (host.precompressed) {
    const plain = beforeTitle.filter(entry => !entry.encoding && !entry.path.startsWith('/content/')).map(entry => entry.path);
    await s.check('the compressing host sends the code compressed', plain.length === 0, plain.join(' '));
  }
  await page.context().close();
}

scenario('the slow link', async s => {
  for (const host of kHosts) await s.part(host.name, s => visit(s, host));
});
