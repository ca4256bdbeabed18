// Continue where you left off: the session is kept in the browser's storage as it goes, as the
// recorder's script (asked of the game once a second, and at once when the page is hidden or
// closed), so that after a reload or a crash the page offers to continue it. The game replays it
// at full speed and hands over at the poll where it ends. Sessions on the player's own data are
// not kept: those files are gone after a reload.
//
// Nothing the player did is lost without a word: a store that fails is said at once and stays
// said (the game keeps the whole session, which "Save" still saves); a session being continued
// or loaded touches the stored one only once it has been handed over; one that fails at replay
// is named with its line, and a stored one is kept aside, never offered again, still saveable.
'use strict';
(function (page) {
  const $ = page.$;
  const kSession = 'session', kAside = 'session-failed';
  const kMostFileBytes = 64 << 20;  // far past any session; a bigger file is no session
  let saving = false, sessionDue = false, started = false;
  let replaying = null;  // 'stored' or 'loaded' until the hand-over
  let storeProblem = '', asideProblem = '', aside = null;

  function showProblems() {
    const text = [storeProblem, asideProblem].filter(Boolean).join(' · ');
    // Only a change touches the page: this runs at every keeping, once a second.
    if ($('session-problem').textContent !== text) $('session-problem').textContent = text;
    $('session-problem').hidden = !text;
    $('save-failed').hidden = aside === null;
  }

  const keeping = () => saving && page.playing && page.dataFolder === '/game' && !replaying;
  setInterval(() => { if (keeping()) sessionDue = true; }, 1000);
  function sessionWanted() {
    const due = sessionDue;
    sessionDue = false;
    return due;
  }
  const worthContinuing = (text) => /^(key|down) /m.test(text || '');
  let keptText = null;  // what this page kept last: the same again, still there, is not written again
  function keepSession(text) {
    if (!worthContinuing(text) || (text === keptText && page.store.get(kSession) === text)) return;
    try {
      page.store.set(kSession, text);
      keptText = text;
      storeProblem = '';
    } catch (e) {
      storeProblem = 'La sesión no cabe en el navegador · The session cannot be kept in this browser (' +
        (e && e.name ? e.name : String(e)) + '); «Guardar · Save» la guarda entera · still saves all of it';
    }
    showProblems();
  }
  // Hidden or closed: kept now, so that Continue loses no key.
  function keepNow() {
    if (page.protocol && keeping()) keepSession(Module.UTF8ToString(Module._marv_session_now()));
  }
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') keepNow(); });
  window.addEventListener('pagehide', keepNow);

  // The player's first key: playing on instead of continuing (the offer taken, left or put
  // away), this session is the one kept from now on.
  function playerActed() {
    if (started) return;
    started = true;
    $('start').hidden = true;
    $('resume').hidden = true;
    saving = true;
  }

  function continueSession(from) {
    replaying = from;
    $('resume').hidden = true;
    saving = true;
    playerActed();
    page.send('continueSession', { text: '/game' });
    page.picture.canvas.focus();
  }
  $('continue').addEventListener('click', () => {
    Module.FS.writeFile('/continue.script', page.store.get(kSession) || '');
    continueSession('stored');
  });

  // A file that cannot be continued is refused before the game is given up for it.
  async function loadSession(file) {
    if (file.size > kMostFileBytes) throw new Error(file.name + ': ' + file.size + ' bytes, no session');
    Module.FS.writeFile('/continue.script', await file.text());
    const why = Module.UTF8ToString(Module._marv_check_session());
    if (why) {
      Module.FS.unlink('/continue.script');
      page.say('La sesión no se puede seguir · The session cannot be continued: ' + file.name + ', ' + why, true);
      return;
    }
    page.say('Sesión · Session: ' + file.name);
    continueSession('loaded');
  }
  $('load-session').addEventListener('click', () => $('session-file').click());
  $('session-file').addEventListener('change', (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (file) loadSession(file).catch((err) => page.say(String(err), true));
  });
  $('record').addEventListener('click', () => { page.send('recording'); page.picture.canvas.focus(); });

  // The session kept aside, to a file; out of the storage once it is in one.
  $('save-failed').addEventListener('click', () => {
    page.download('marvolantica-session-kept-aside.script', new Blob([aside], { type: 'text/plain' }));
    try { localStorage.removeItem('marvolantica-' + kAside); } catch (e) { /* there is none */ }
    aside = null;
    asideProblem = '';
    showProblems();
  });

  // The replay failed (`why`: "line N: ..."); the game is back as it was before.
  function failed(why) {
    const from = replaying;
    replaying = null;
    if (from !== 'stored') {
      page.say('La sesión cargada falló · The loaded session failed: ' + why + '; el juego sigue · the game goes on', true);
      return;
    }
    aside = page.store.get(kSession) || '';
    try {
      localStorage.removeItem('marvolantica-' + kSession);  // never offered again
      page.store.set(kAside, aside);
    } catch (e) { /* kept here, to be saved */ }
    asideProblem = 'La sesión anterior falló y queda apartada · The last session failed and is kept aside: ' + why;
    showProblems();
  }

  page.session = {
    sessionWanted, keepSession, playerActed, failed,
    // Not now (ESC): the offer goes, the stored session stays until the player plays on, and a
    // reload offers it again.
    notNow() { $('resume').hidden = true; },
    handedOver() {
      // The loaded session is the player's now: kept at once.
      if (replaying === 'loaded') sessionDue = true;
      replaying = null;
    },
    // At start: a session worth continuing is offered; else this one is kept from the start.
    offer() {
      if (worthContinuing(page.store.get(kSession))) $('resume').hidden = false;
      else saving = true;
      aside = page.store.get(kAside);
      if (aside !== null) asideProblem = 'Una sesión que falló está apartada · A session that failed is kept aside';
      showProblems();
    },
    // The game came to its end: nothing is left to continue.
    ended() { try { page.store.set(kSession, ''); } catch (e) { /* nothing to keep */ } },
  };
}(window.marvPage));
