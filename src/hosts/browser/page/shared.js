// What the page's parts share: their namespace, the queue of events to the program (read at its
// polls), the player's storage, and the status line. The protocol itself (event kinds, fields,
// modifier bits, key names) is the program's: the page asks for it at start (page.js).
'use strict';
window.marvPage = (function () {
  const page = { protocol: null };
  page.$ = (id) => document.getElementById(id);
  page.query = new URLSearchParams(location.search);

  // Events by their names; the program's own numbers are put in as it takes them.
  const events = [];
  let wake = null;  // ends the program's wait for an event (waitForEvent)
  const wakeUp = () => { if (wake) wake(); };
  page.send = (event, fields = {}) => { events.push({ event, ...fields }); wakeUp(); };
  page.takeEvent = () => events.shift();
  // A loop of the program that only waits for a key sleeps here: until the next event queued for
  // it, a change of visibility (a hidden page holds the game still), or `ms`.
  page.waitForEvent = (ms) => new Promise((resolve) => {
    if (events.length) { resolve(); return; }
    const timer = setTimeout(done, ms);
    function done() {
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', done);
      wake = null;
      resolve();
    }
    wake = done;
    document.addEventListener('visibilitychange', done);
  });
  // Whether the program has a key of this KeyboardEvent.code (a PC keyboard's).
  page.isGameKey = (code) => !!page.protocol && page.protocol.keys[code] !== undefined;

  // The player's choices and the stored session. A store that fails throws: what it holds matters
  // to whoever writes it (the session says so; a choice not kept is only a choice not kept).
  page.store = {
    get(name) { try { return localStorage.getItem('marvolantica-' + name); } catch (e) { return null; } },
    set(name, value) { localStorage.setItem('marvolantica-' + name, value); },
    remember(name, value) { try { page.store.set(name, value); } catch (e) { /* not kept */ } },
  };

  page.say = (text, problem = false) => {
    page.$('status').textContent = text;
    page.$('status').classList.toggle('problem', problem);
  };

  page.download = (name, blob) => {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  };

  page.base64Of = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };
  return page;
}());
