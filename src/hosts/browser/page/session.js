// Continue where you left off: the session is kept in the browser's storage as it goes, as the
// recorder's script (asked of the game once a second), so that after a reload or a crash the
// page offers to continue it. The game replays it at full speed and hands over at the poll where
// it ends. Sessions on the player's own data are not kept: those files are gone after a reload.
'use strict';
(function (page) {
  const $ = page.$;
  const kSession = 'session';
  let saving = false, sessionDue = false, started = false;

  setInterval(() => { if (saving && page.playing && page.dataFolder === '/game') sessionDue = true; }, 1000);
  function sessionWanted() {
    const due = sessionDue;
    sessionDue = false;
    return due;
  }
  const worthContinuing = (text) => /^(key|down) /m.test(text || '');
  function keepSession(text) { if (worthContinuing(text)) page.store.remember(kSession, text); }

  // The player's first key: playing on instead of continuing, this session is the one kept from
  // now on.
  function playerActed() {
    if (started) return;
    started = true;
    $('start').hidden = true;
    if (!$('resume').hidden) { $('resume').hidden = true; saving = true; }
  }

  function continueSession(text) {
    Module.FS.writeFile('/continue.script', text);
    $('resume').hidden = true;
    saving = true;
    playerActed();
    page.send('restart', { text: '/game' });
    page.picture.canvas.focus();
  }
  $('continue').addEventListener('click', () => continueSession(page.store.get(kSession)));
  $('load-session').addEventListener('click', () => $('session-file').click());
  $('session-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    page.say('Sesión · Session: ' + file.name);
    continueSession(await file.text());
  });
  $('record').addEventListener('click', () => { page.send('recording'); page.picture.canvas.focus(); });

  page.session = {
    sessionWanted, keepSession, playerActed,
    // At start: a session worth continuing is offered; else this one is kept from the start.
    offer() {
      if (worthContinuing(page.store.get(kSession))) $('resume').hidden = false;
      else saving = true;
    },
    // The game came to its end: nothing is left to continue.
    ended() { page.store.remember(kSession, ''); },
  };
}(window.marvPage));
