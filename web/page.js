// The page around the game: the screen's layout, the touch controls and fullscreen.
const root = document.documentElement;
const canvas = document.getElementById('canvas');
// The game's screen: the canvas's size in index.html, which web/build.sh writes from the build.
const kWidth = canvas.width, kHeight = canvas.height;
const kGap = 8;  // between the screen, the help line, the controls and the page's edges
const help = document.getElementById('help');
const status = document.getElementById('status');
const pad = document.getElementById('pad');
const buttons = document.getElementById('buttons');
const safe = document.getElementById('safe');

// Whole device pixels per game pixel keep every game pixel the same size and crisp; a
// screen too small even for one device pixel each gets the largest fraction that fits.
function screenScale(width, height) {
  const ratio = window.devicePixelRatio || 1;
  const whole = Math.floor(Math.min(width * ratio / kWidth, height * ratio / kHeight));
  return whole >= 1 ? whole / ratio : Math.min(width / kWidth, height / kHeight);
}

// Positions snapped to device pixels, so the scaled screen's pixel edges stay on the grid.
function snap(v) {
  const ratio = window.devicePixelRatio || 1;
  return Math.round(v * ratio) / ratio;
}

function place(element, left, top) {
  element.style.left = snap(left) + 'px';
  element.style.top = snap(top) + 'px';
}

// Lays out the screen, the help line and, in touch mode, the controls: below the screen when
// the page is taller than wide, beside it otherwise. They never overlap the screen.
function layout() {
  if (document.fullscreenElement === canvas) return;  // the game's own fullscreen
  const inset = getComputedStyle(safe);
  const left = parseFloat(inset.paddingLeft), right = parseFloat(inset.paddingRight);
  const top = parseFloat(inset.paddingTop), bottom = parseFloat(inset.paddingBottom);
  const width = window.innerWidth - left - right, height = window.innerHeight - top - bottom;
  const touch = root.classList.contains('touch');
  const beside = touch && width > height;

  // The column the screen and the help line share.
  let columnLeft = left, columnWidth = width, columnHeight = height;
  if (touch && beside) {
    const side = Math.max(pad.offsetWidth, buttons.offsetWidth) + 2 * kGap;
    columnLeft += side;
    columnWidth -= 2 * side;
    place(pad, left + kGap, top + (height - pad.offsetHeight) / 2);
    place(buttons, left + width - kGap - buttons.offsetWidth, top + (height - buttons.offsetHeight) / 2);
  } else if (touch) {
    const band = Math.max(pad.offsetHeight, buttons.offsetHeight) + 2 * kGap;
    columnHeight -= band;
    const controlsTop = top + height - band + kGap;
    place(pad, left + kGap, controlsTop + (band - 2 * kGap - pad.offsetHeight) / 2);
    place(buttons, left + width - kGap - buttons.offsetWidth,
          controlsTop + (band - 2 * kGap - buttons.offsetHeight) / 2);
  }
  help.style.width = columnWidth + 'px';
  help.style.visibility = '';
  let helpHeight = help.offsetHeight;

  let scale = screenScale(columnWidth, columnHeight - helpHeight - 2 * kGap);
  // On a small touch screen the game's picture matters more than the line naming the controls.
  const alone = screenScale(columnWidth, columnHeight);
  if (touch && alone > scale) {
    scale = alone;
    helpHeight = 0;
    help.style.visibility = 'hidden';
  }
  const w = kWidth * scale, h = kHeight * scale;
  canvas.style.width = w + 'px';
  canvas.style.height = h + 'px';
  const canvasTop = top + (columnHeight - h - (helpHeight ? kGap + helpHeight : 0)) / 2;
  place(canvas, columnLeft + (columnWidth - w) / 2, canvasTop);
  place(help, columnLeft, canvasTop + h + kGap);
}

// The game's window takes the canvas's size on a resize, and draws the screen at a whole
// factor of that size, cropped if it is smaller than one game pixel per CSS pixel. So it
// only hears of sizes that are whole multiples of its screen; otherwise it keeps drawing
// at its own size and the browser does the (whole device pixel) scaling.
window.addEventListener('resize', event => {
  if (document.fullscreenElement === canvas) return;  // the game sizes itself there
  layout();
  const box = canvas.getBoundingClientRect();
  const factor = box.width / kWidth;
  if (factor < 1 || !Number.isInteger(factor) || box.height !== kHeight * factor) {
    event.stopImmediatePropagation();
  }
}, true);
// Leaving fullscreen restores the canvas after the game has already sized its window; a
// resize once the browser has settled makes the game take the page's size again.
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement) requestAnimationFrame(() => window.dispatchEvent(new Event('resize')));
});

// The touch controls press the game's own buttons, not keys, so that a key the player moves
// in the menu never takes a control away. The numbers are the game's (framework/input.h).
const kButtons = { up: 1, down: 2, left: 3, right: 4, start: 5, map: 6, a: 7, sound: 18 };
const holds = new Map();  // button name -> number of fingers holding it

// The game's own functions, once it runs (before, they exist but cannot be called).
function game() {
  return globalThis.Module?.calledRun ? Module : null;
}

// Before the game runs there is nobody to press for; the press is dropped.
function sendButton(down, name) {
  const running = game();
  if (running) (down ? running._press_button : running._release_button)(kButtons[name]);
}

function hold(name) {
  const count = holds.get(name) || 0;
  holds.set(name, count + 1);
  if (count === 0) sendButton(true, name);
}

function letGo(name) {
  const count = holds.get(name) || 0;
  if (count === 0) return;
  holds.set(name, count - 1);
  if (count === 1) sendButton(false, name);
}

// Wires one control: `press` when a finger goes down on it (and `accept` takes it), `release`
// with every event that may end a finger (lifted, cancelled, or lost to the page), which
// `release` matches against the fingers it holds. The control keeps its fingers while they
// slide off it.
function wire(element, press, release, accept = () => true) {
  element.addEventListener('pointerdown', event => {
    if (!accept(event)) return;
    event.preventDefault();
    element.setPointerCapture(event.pointerId);
    press(event);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) element.addEventListener(type, release);
}

// A control that holds a button of kButtons while any of its fingers is down, marked 'down' meanwhile.
function keyControl(element, name, accept) {
  const fingers = new Set();
  wire(element, event => {
    fingers.add(event.pointerId);
    element.classList.add('down');
    hold(name);
  }, event => {
    if (!fingers.delete(event.pointerId)) return;
    if (fingers.size === 0) element.classList.remove('down');
    letGo(name);
  }, accept);
}

// Browsers let sound start only inside a gesture; a touch's end counts as one.
function wakeSound() {
  const context = globalThis.Module?.SDL2?.audioContext;
  if (context && context.state === 'suspended') context.resume();
}

// The pad follows one finger: sliding between arms changes direction without lifting, the
// middle and anywhere off the pad hold nothing.
let padFinger = null, padDirection = null;

function directionAt(x, y) {
  const box = pad.getBoundingClientRect();
  const radius = box.width / 2;
  const dx = x - (box.left + radius), dy = y - (box.top + radius);
  const distance = Math.hypot(dx, dy);
  if (distance < radius * 0.15 || distance > radius * 1.1) return null;
  if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? 'left' : 'right';
  return dy < 0 ? 'up' : 'down';
}

function steer(direction) {
  if (direction === padDirection) return;
  if (padDirection) {
    letGo(padDirection);
    pad.querySelector(`[data-dir="${padDirection}"]`).classList.remove('down');
  }
  padDirection = direction;
  if (padDirection) {
    hold(padDirection);
    pad.querySelector(`[data-dir="${padDirection}"]`).classList.add('down');
  }
}

wire(pad, event => {
  padFinger = event.pointerId;  // a new finger on the pad takes it over
  steer(directionAt(event.clientX, event.clientY));
}, event => {
  if (event.pointerId !== padFinger) return;
  padFinger = null;
  steer(null);
});
pad.addEventListener('pointermove', event => {
  if (event.pointerId === padFinger) steer(directionAt(event.clientX, event.clientY));
});

// A button is one press while a finger is down and one release when the last lifts. The sound
// button is the game's own sound switch: the game itself says "Sound off" or "Sound on".
for (const button of buttons.querySelectorAll('[data-key]')) keyControl(button, button.dataset.key);

// A finger on the game picture is A: the title's and the ending's "Press any key" answer a
// tap where the player looks, and in the cave it inspects, as the A button does.
keyControl(canvas, 'a', event => event.pointerType === 'touch');

// The whole page goes fullscreen, not the game's canvas alone (as F does), which would hide
// the controls. Phones without the fullscreen API (iPhone) get no button.
const fullscreenButton = document.getElementById('fullscreen');
const requestFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
if (!requestFullscreen || document.fullscreenEnabled === false) fullscreenButton.remove();
// It switches when the finger lifts on it, a gesture in which browsers allow fullscreen.
wire(fullscreenButton, () => fullscreenButton.classList.add('down'), event => {
  if (!fullscreenButton.classList.contains('down')) return;
  fullscreenButton.classList.remove('down');
  if (event.type !== 'pointerup') return;
  if (!fullscreenButton.contains(document.elementFromPoint(event.clientX, event.clientY))) return;
  if (document.fullscreenElement || document.webkitFullscreenElement) {
    (document.exitFullscreen || document.webkitExitFullscreen).call(document);
  } else {
    Promise.resolve(requestFullscreen.call(root, { navigationUI: 'hide' })).catch(() => {});
  }
});

// Nothing may stay held when the page loses the fingers (a call comes in, the tab changes).
function letGoOfEverything() {
  steer(null);
  padFinger = null;
  for (const button of buttons.querySelectorAll('.down')) button.classList.remove('down');
  for (const [name, count] of holds) if (count > 0) { holds.set(name, 1); letGo(name); }
}
window.addEventListener('blur', letGoOfEverything);
document.addEventListener('visibilitychange', () => { if (document.hidden) letGoOfEverything(); });

// Touch mode: a coarse pointer, or the first touch anywhere (a laptop with a touch screen).
function useTouch() {
  if (root.classList.contains('touch')) return;
  root.classList.add('touch');
  layout();
}
const coarse = window.matchMedia('(pointer: coarse)');
if (coarse.matches) useTouch();
coarse.addEventListener('change', () => { if (coarse.matches) useTouch(); });
document.addEventListener('pointerdown', event => { if (event.pointerType === 'touch') useTouch(); }, true);
document.addEventListener('pointerup', wakeSound, true);
document.addEventListener('touchend', wakeSound, true);
document.addEventListener('contextmenu', event => event.preventDefault());

// A gamepad in use hides the touch controls (the game reads the pad itself), and the next
// touch brings them back. The browser tells of pads only through polling.
function padInUse() {
  for (const pad of navigator.getGamepads?.() ?? []) {
    if (pad && (pad.buttons.some(button => button.pressed) || pad.axes.some(axis => Math.abs(axis) > 0.5))) return true;
  }
  return false;
}
function watchPads() {
  if (root.classList.contains('touch') && padInUse()) {
    letGoOfEverything();
    root.classList.remove('touch');
    layout();
  }
  requestAnimationFrame(watchPads);
}
let watchingPads = false;
window.addEventListener('gamepadconnected', () => {
  if (!watchingPads) requestAnimationFrame(watchPads);
  watchingPads = true;
});
layout();

// The sound button shows what the game plays, however it was switched (the button, a key,
// the menu, or the player's settings when the game starts).
(() => {
  const sound = document.getElementById('sound');
  function show() {
    requestAnimationFrame(show);
    const off = game()?._sound_is_off() === 1;
    if (sound.classList.contains('muted') !== off) {
      sound.classList.toggle('muted', off);
      sound.setAttribute('aria-pressed', String(off));
    }
  }
  requestAnimationFrame(show);
})();

// Players who asked their system for less motion get a still picture: the game reads this in
// every frame (game/main.cpp), so a change of the setting shows at once.
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
globalThis.grotmereReduceMotion = reducedMotion.matches;
reducedMotion.addEventListener('change', () => { globalThis.grotmereReduceMotion = reducedMotion.matches; });

// A cave to share: ?seed=N in the address starts every game from cave N. The game checks the
// number itself (game/main.cpp), as it does on its command line.
globalThis.grotmereSeed = new URLSearchParams(location.search).get('seed');
