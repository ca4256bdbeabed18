// The page's start: it asks the program for what the two share (page_protocol.h), hands the
// program the page's entry points (Module.page), shows what the game tells it, and runs a
// headless script for a test. Each job of the page is a script of its own, loaded before this one
// (shared.js, picture.js, sound.js, layout.js, input.js, touch.js, gamepad.js, own-data.js,
// session.js); they share the namespace window.marvPage.
'use strict';
(function (page) {
  const $ = page.$;
  let scriptStarted = 0;
  page.playing = false;  // the game runs on the page (not a test's script)
  page.dataFolder = '/game';

  function showState(state, message) {
    const notice = $('notice');
    if (state === 'keys') { page.touch.setBattle(message === 'battle'); return; }
    if (state === 'running') {
      page.touch.setBattle(false);
      page.dataFolder = message;
      notice.hidden = true;
      page.layout.updateCue();
      return;
    }
    if (state === 'note') { page.say(message, true); return; }
    if (state === 'handed-over') { page.session.handedOver(); return; }
    if (state === 'session-failed') { page.session.failed(message); return; }
    if (state === 'ended') page.session.ended();
    if (state === 'script-done') { scriptDone(message); return; }
    $('notice-text').textContent = state === 'error'
      ? message + '\n\nEl juego se detuvo con un error. · The game stopped with an error.'
      : 'Fin del juego. · The game has ended.';
    notice.hidden = false;
    page.layout.updateCue();
  }
  $('again').addEventListener('click', () => { page.send('restart', { text: page.dataFolder }); page.picture.canvas.focus(); });

  // The test hook's answer: the exit status, the message, and every file the script wrote.
  function scriptDone(message) {
    const lines = message.split('\n');
    const result = { status: parseInt(lines[0], 10), message: lines[1], files: {},
      milliseconds: performance.now() - scriptStarted };
    for (const name of lines.slice(2)) {
      try { result.files[name] = page.base64Of(Module.FS.readFile(name)); } catch (e) { /* not written */ }
    }
    window.marvolanticaResult = result;
    $('notice-text').textContent = 'Guion terminado · Script finished (' + result.status + ')';
    $('notice').hidden = false;
    $('again').hidden = true;
  }

  async function scriptToRun() {
    if (window.marvolanticaScript) return window.marvolanticaScript;  // set by a test before load
    const url = page.query.get('script');
    if (!url) return null;
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot fetch the script ' + url);
    return { text: await response.text(), clock: Number(page.query.get('clock') || 0) };
  }

  function runScript(script) {
    const FS = Module.FS;
    FS.writeFile('/run.script', script.text);
    FS.chdir('/game');
    // Folders the script writes into exist, as they would beside a native run.
    for (const line of script.text.split('\n')) {
      const words = line.trim().split(/\s+/);
      if ((words[0] === 'shot' || words[0] === 'text') && words[1] && words[1].includes('/')) {
        try { FS.mkdirTree(words[1].slice(0, words[1].lastIndexOf('/'))); } catch (e) { /* exists */ }
      }
    }
    scriptStarted = performance.now();
    Module.callMain(['--script', '/run.script', '--clock', String(script.clock || 0)]);
  }

  async function start() {
    page.protocol = JSON.parse(Module.UTF8ToString(Module._marv_protocol()));
    const keyName = (code) => Module.UTF8ToString(Module._marv_key_name(page.protocol.keys[code] || 0));
    page.touch.nameControls(keyName);
    const script = await scriptToRun();
    if (script) { runScript(script); return; }
    const speed = page.protocol.fps, fps = page.query.get('fps');
    const fpsValid = fps !== null && /^[0-9]+$/.test(fps) && Number(fps) >= speed.min && Number(fps) <= speed.max;
    if (fps !== null && !fpsValid) page.say(`fps: ${speed.min}–${speed.max}; ${speed.default} it is`);
    if (page.layout.languageAsked) page.say('lang: es, en');
    page.playing = true;
    page.session.offer();
    Module.callMain([...(fpsValid ? ['--fps', String(Number(fps))] : []), '--lang', page.layout.language]);
    page.picture.canvas.focus();
    page.layout.updateCue();
  }

  // Served, the page installs as an app and its service worker keeps the whole site for the next
  // visit without network. Opened from disk (file://) it needs neither, and could fetch neither.
  if (/^https?:$/.test(location.protocol)) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    if ('serviceWorker' in navigator && !window.marvolanticaScript) {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no copy for offline play: ' + e.message));
    }
  }

  // The program's calls into the page (browser_host.cpp's EM_JS functions); tests replace some.
  window.Module = {
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => { start().catch((e) => showState('error', String(e))); },
    page: {
      get protocol() { return page.protocol; },
      takeEvent: page.takeEvent,
      waitForEvent: page.waitForEvent,
      outputSize: page.picture.outputSize,
      present: page.picture.present,
      showState,
      queueSamples: page.sound.queueSamples,
      sessionWanted: page.session.sessionWanted,
      keepSession: page.session.keepSession,
      playerActed: page.session.playerActed,
      toggleFullscreen: page.layout.toggleFullscreen,
      takeScreenshot: page.picture.takeScreenshot,
      audioRate: page.sound.rate,
      downloadText: (name, text) => { page.download(name, new Blob([text], { type: 'text/plain' })); page.say('Sesión guardada · Session saved: ' + name); },
      // For tests and measurements: when the first picture came, and the picture on display.
      firstPresent: page.picture.firstPresent,
      presents: page.picture.presents,
      pictureBase64: page.picture.base64,
      audioState: page.sound.state,
    },
  };
  const program = document.createElement('script');
  program.src = 'marvolantica.js';
  program.onerror = () => showState('error', 'marvolantica.js could not be loaded');
  document.body.appendChild(program);
}(window.marvPage));
