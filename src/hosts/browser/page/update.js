// New builds. The service worker of a new build caches it whole and then waits: the page says
// so and offers to load it at once; a player who lets it be gets it at the next start. A page
// runs the files of one build only: it reloads when another build takes over while it loads.
'use strict';
(function () {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol) || window.marvolanticaScript) return;
  const $ = (id) => document.getElementById(id);
  const box = $('update');
  let asked = '';
  let reloadNow = () => location.reload();

  // Asked again each second until it has taken over: a worker asked while the old one is busy
  // serving may otherwise wait for the old one to stop of itself. `by`: 'player' (the offer
  // taken) or 'start' (a build waiting since an earlier visit).
  function take(worker, by) {
    asked = by;
    worker.postMessage('take-over');
    const again = setInterval(() => {
      if (worker.state === 'installed') worker.postMessage('take-over');
      else clearInterval(again);
    }, 1000);
  }
  function offer(worker) {
    box.hidden = false;
    reloadNow = () => take(worker, 'player');
  }
  $('update-now').addEventListener('click', () => reloadNow());
  // Put away, the offer hands the keys back to the game.
  $('update-later').addEventListener('click', () => {
    const focused = box.contains(document.activeElement);
    box.hidden = true;
    if (focused) $('screen').focus();
  });

  // The first visit's page, loaded from the network, is taken over by the first worker: the same build.
  let controlled = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!controlled) { controlled = true; return; }
    // Taken at the start: at once unless the player has begun to play; then on their word.
    const playing = $('start').hidden;
    if (asked === 'player' || (asked && !playing) || document.readyState !== 'complete') { location.reload(); return; }
    // Another tab took the new build, or the player plays on: this page keeps its own build
    // until the player reloads.
    box.hidden = false;
    reloadNow = () => location.reload();
  });

  function watch(registration) {
    const installed = (worker) => {
      if (worker.state === 'installed' && registration.active) offer(worker);
    };
    // Waiting since an earlier visit: the player let it be, and this is the next start.
    // Taken a moment after this page has loaded, when the old worker has nothing left to serve:
    // Chromium lets a worker asked while the old one serves wait until the old one stops.
    if (registration.waiting && registration.active) {
      const worker = registration.waiting;
      const later = () => setTimeout(() => take(worker, 'start'), 500);
      if (document.readyState === 'complete') later();
      else window.addEventListener('load', later);
      return;
    }
    const follow = (worker) => { if (worker) worker.addEventListener('statechange', () => installed(worker)); };
    follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
    // A page left open for hours still hears of a new build when it comes back into view.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') registration.update().catch(() => {});
    });
  }
  navigator.serviceWorker.ready.then(watch).catch(() => {});

  // The build a file came from, as the worker marks it ('' for the network).
  const buildOf = (entry) => (entry?.serverTiming || []).find((t) => t.name === 'build')?.description || '';
  const ownBuild = buildOf(performance.getEntriesByType('navigation')[0]);
  // A page served by one build while another took over (the last page of the old build closed as
  // this one loaded) goes to the new build; so does one whose files came from two builds.
  function askVersion(worker) {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data);
      worker.postMessage('version', [channel.port2]);
    });
  }
  if (ownBuild && navigator.serviceWorker.controller) {
    askVersion(navigator.serviceWorker.controller).then((version) => { if (version !== ownBuild) location.reload(); });
  }
  window.addEventListener('load', () => {
    if (!ownBuild) return;
    const mixed = performance.getEntriesByType('resource').some((e) => buildOf(e) && buildOf(e) !== ownBuild);
    if (mixed) location.reload();
  });
}());
