// Starts the game with only what the title needs (grotmere.data), fetches the other content
// files once the title is on the screen, in the order play needs them, and then offers the
// site to the service worker for offline play. web/build.sh writes the list below.
(() => {
  const kLater = ['@LATER@'];

  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  let titleShown = false;

  // Tells the game about one content file (see framework/arrivals.cpp).
  function tell(what, name) {
    Module.ccall(what, null, ['string'], [name]);
  }

  function fetchBytes(name) {
    return fetch(`content/${name}`).then(response => {
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      return response.arrayBuffer();
    });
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

  // The service worker copies the whole site into its cache, so it waits until the game has
  // everything it needs rather than compete with it for the link.
  function offerOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(error => console.warn(`Grotmere: no offline play: ${error.message}`));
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
      fetchLater().then(offerOffline);
    },
  };

  canvas.addEventListener('webglcontextlost', event => {
    status.textContent = 'The graphics context was lost: reload the page.';
    document.body.appendChild(status);
    event.preventDefault();
  });
})();
