// Starts the game with only what the title needs, fetches the other content files once the
// title is on the screen, in the order play needs them, and then offers the site to the
// service worker for offline play. web/build.sh writes the lists below.
(() => {
  const kTitle = ['@TITLE@'];
  const kLater = ['@LATER@'];

  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  let titleShown = false;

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

  // The code and the title's files are asked for at once, beside grotmere.js rather than after
  // it has arrived and run: on a slow link each round trip before the title counts. index.html
  // preloads the same requests, so these pick up what is already on its way.
  const wasm = fetchOk('grotmere.wasm');
  const titleFiles = kTitle.map(name => fetchBytes(name).catch(error => error));
  wasm.catch(() => {});  // reported when the game asks for it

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
    const response = await wasm;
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
    setStatus: text => { status.textContent = text; },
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
      status.remove();
      for (const name of kLater) tell('content_expected', name);
    },
    // After each frame of the game: the first one shows the title, which is when the rest may come.
    postMainLoop: () => {
      if (titleShown) return;
      titleShown = true;
      document.documentElement.dataset.title = 'shown';
      performance.mark('grotmere-title');
      fetchLater().then(() => {
        document.documentElement.dataset.content = 'arrived';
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
