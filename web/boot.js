// Starts the game with only what the title needs, fetches the other content files once the
// title is on the screen, in the order play needs them, and then offers the site to the
// service worker for offline play. Until the game draws, the page shows the title's picture
// where the game will draw it, over a bar that fills with the bytes the title needs; keys and
// taps meanwhile go nowhere, and the page says it is loading. web/build.sh writes the lists
// and sizes below.
(() => {
  const kTitle = ['@TITLE@'];
  const kLater = ['@LATER@'];
  // Bytes of grotmere.js, grotmere.wasm and the title's files together.
  const kBytes = '@BYTES@';
  const kPicture = 'title.png';  // the title's picture: the game's first frame but for its prompt

  const root = document.documentElement;
  const canvas = document.getElementById('canvas');
  const first = document.getElementById('first');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');
  let titleShown = false;

  progress.max = kBytes.script + kBytes.wasm + kBytes.title;

  // Tells the game about one content file (see framework/arrivals.cpp).
  function tell(what, name) {
    Module.ccall(what, null, ['string'], [name]);
  }

  function fetchOk(path) {
    return fetch(path).then(response => {
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      return response;
    });
  }

  function fetchBytes(name) {
    return fetchOk(`content/${name}`).then(response => response.arrayBuffer());
  }

  // The same response, its body passing each piece to `heard` (and the bar) as it arrives.
  function counted(response, heard = () => {}) {
    const counter = new TransformStream({
      transform(chunk, controller) {
        progress.value += chunk.byteLength;
        heard(chunk.byteLength);
        controller.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(counter),
      { status: response.status, statusText: response.statusText, headers: response.headers });
  }

  // The code is asked for once what is left of the title's files would take about one round
  // trip at the pace they come: its first bytes then follow their last ones, the link never
  // idles, and until then the title's picture has the link to itself. The page's own exchange
  // (a round trip and its few bytes) is the measure; a link that answers at once asks when the
  // files are in.
  const navigation = performance.getEntriesByType('navigation')[0];
  const roundTrip = navigation ? Math.max(0, navigation.responseEnd - navigation.requestStart) : 0;
  let wasm = null;
  let titleLeft = kBytes.title;
  const recent = [];  // [time, bytes] of the title's pieces within the last round trip

  function askForCode() {
    if (wasm) return;
    wasm = fetchOk('grotmere.wasm');
    wasm.catch(() => {});  // reported when the game asks for it
    const script = document.createElement('script');
    script.src = 'grotmere.js';
    script.addEventListener('load', () => { progress.value += kBytes.script; });
    document.body.appendChild(script);
  }

  function titlePiece(bytes) {
    const now = performance.now();
    titleLeft -= bytes;
    recent.push([now, bytes]);
    while (recent[0][0] < now - roundTrip) recent.shift();
    if (recent.reduce((sum, [, b]) => sum + b, 0) >= titleLeft) askForCode();
  }

  // The title's picture where the game will draw it: on a canvas of the game's screen size that
  // keeps the game canvas's box (page.js lays that out) and its pixel-sharp scaling, so that the
  // game's first frame, the same picture with the prompt, replaces it without a jump. Its PNG
  // is decoded as the game decodes it, without colour conversion.
  function follow() {
    for (const side of ['left', 'top', 'width', 'height']) first.style[side] = canvas.style[side];
  }
  const layout = new MutationObserver(follow);
  layout.observe(canvas, { attributes: true, attributeFilter: ['style'] });
  follow();

  async function showPicture(bytes) {
    try {
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), { colorSpaceConversion: 'none' });
      if (titleShown) return;
      first.getContext('2d').drawImage(bitmap, 0, 0);
      performance.mark('grotmere-picture');
    } catch (error) {
      console.warn(`Grotmere: the title's picture did not show: ${error.message}`);
    }
  }

  // The title's files are asked for at once (index.html preloads the same requests, so these
  // pick up what is already on its way); the code follows them, as above.
  const titleFiles = kTitle.map(name => fetchOk(`content/${name}`)
    .then(response => counted(response, titlePiece).arrayBuffer())
    .then(bytes => {
      if (name === kPicture) showPicture(bytes);
      return bytes;
    })
    .catch(error => {
      askForCode();
      return error;
    }));
  Promise.all(titleFiles).then(askForCode);

  // Written before main, where the game looks for them; one that did not come is left out, and
  // the game then reports it as it would a missing file on the desktop.
  function writeTitleFiles() {
    Module.FS.mkdir('content');
    Module.addRunDependency('title files');
    Promise.all(titleFiles).then(files => {
      files.forEach((bytes, i) => {
        if (bytes instanceof Error) console.warn(`Grotmere: content/${kTitle[i]} did not arrive: ${bytes.message}`);
        else Module.FS.writeFile(`content/${kTitle[i]}`, new Uint8Array(bytes));
      });
      Module.removeRunDependency('title files');
    });
  }

  // Streaming compiles while the bytes arrive; a server that sends another type than
  // application/wasm gets the plain way.
  async function instantiate(imports) {
    const response = counted(await wasm);
    if (WebAssembly.instantiateStreaming) {
      const copy = response.clone();
      try {
        return await WebAssembly.instantiateStreaming(response, imports);
      } catch (error) {
        console.warn(`Grotmere: compiling the game as it arrives failed (${error.message}); compiling it whole`);
        return WebAssembly.instantiate(await copy.arrayBuffer(), imports);
      }
    }
    return WebAssembly.instantiate(await response.arrayBuffer(), imports);
  }

  // Two files in flight: the next one's round trip overlaps this one's transfer, and they still
  // arrive about in order. A file that cannot be fetched is handed over as missing: the game
  // then reports it, as it would a missing file on the desktop.
  async function fetchLater() {
    let next = kLater.length ? fetchBytes(kLater[0]) : null;
    for (let i = 0; i < kLater.length; ++i) {
      const current = next;
      next = i + 1 < kLater.length ? fetchBytes(kLater[i + 1]) : null;
      next?.catch(() => {});  // its failure is reported in its own turn
      try {
        Module.FS.writeFile(`content/${kLater[i]}`, new Uint8Array(await current));
      } catch (error) {
        console.warn(`Grotmere: content/${kLater[i]} did not arrive: ${error.message}`);
      }
      tell('content_arrived', kLater[i]);
    }
  }

  // The tab's icon comes last: the title's bytes go first, and the browser fetches it in a way
  // that leaves nothing the worker could use, so it waits until the worker serves it.
  function showIcon() {
    const icon = document.querySelector('link[rel="icon"]');
    icon.type = 'image/png';
    icon.sizes = '192x192';
    icon.href = 'icons/grotmere-192.png';
  }

  // The service worker keeps every file of the site. It comes once the game has everything
  // it needs, so that it finds the files in the browser's cache rather than fetch them again.
  async function offerOffline() {
    try {
      if (!('serviceWorker' in navigator)) return;
      await navigator.serviceWorker.register('sw.js');
      if (!navigator.serviceWorker.controller) {
        await new Promise(resolve => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      }
    } catch (error) {
      console.warn(`Grotmere: no offline play: ${error.message}`);
    } finally {
      showIcon();
    }
  }

  window.Module = {
    canvas,
    print: text => console.log(text),
    // The game only writes to stderr when something went wrong (an asset that did not load).
    printErr: text => console.error(text),
    // The game reads PNG and Ogg itself; the browser's decoders would only cost time (and need
    // blob: URLs that the page's security policy refuses).
    noImageDecoding: true,
    noAudioDecoding: true,
    preRun: [writeTitleFiles],
    instantiateWasm: (imports, done) => {
      instantiate(imports).then(result => done(result.instance, result.module), error => {
        status.textContent = `The game did not load: ${error.message}`;
        console.error(`Grotmere: grotmere.wasm: ${error.message}`);
      });
      return {};
    },
    // Before main: the game must know from its first frame what is still to come.
    onRuntimeInitialized: () => {
      for (const name of kLater) tell('content_expected', name);
    },
    // After each frame of the game: the first one shows the title, which is when the picture and
    // the bar make way (in the same frame, so nothing flashes) and the rest may come.
    postMainLoop: () => {
      if (titleShown) return;
      titleShown = true;
      layout.disconnect();
      first.remove();
      loading.remove();
      root.classList.remove('loading');
      root.dataset.title = 'shown';
      performance.mark('grotmere-title');
      fetchLater().then(() => {
        root.dataset.content = 'arrived';
        offerOffline();
      });
    },
  };

  canvas.addEventListener('webglcontextlost', event => {
    status.textContent = 'The graphics context was lost: reload the page.';
    document.body.appendChild(status);
    event.preventDefault();
  });
})();
