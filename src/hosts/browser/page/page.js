// The page around the game: the canvas, the keyboard, WebAudio, fullscreen, screenshots, the
// data control, and the test hook for headless scripts. The game (marvolantica.js/.wasm) calls
// the functions of Module.page; everything it is sent goes through takeEvent, read at its polls.
'use strict';
(function () {
  const kWidth = 640, kHeight = 350;
  const EVENT = { keyDown: 1, keyUp: 2, restart: 3, recording: 4, screenshot: 5, repaint: 6 };
  const MOD = { shift: 1, ctrl: 2, leftAlt: 4, numLock: 8 };
  const kDataFiles = ['modos.zel', 'opciones.zel', 'escenari.zel', 'vehic.zel'];

  // KeyboardEvent.code -> USB HID usage, the numbers the window host's key tables are written in.
  const HID = {};
  for (let i = 0; i < 26; ++i) HID['Key' + String.fromCharCode(65 + i)] = 4 + i;
  for (let i = 1; i <= 9; ++i) HID['Digit' + i] = 29 + i;
  HID.Digit0 = 39;
  Object.assign(HID, {
    Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46, BracketLeft: 47,
    BracketRight: 48, Backslash: 49, IntlHash: 50, Semicolon: 51, Quote: 52, Backquote: 53, Comma: 54,
    Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71, Pause: 72, Insert: 73, Home: 74,
    PageUp: 75, Delete: 76, End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82,
    NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88,
    Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, ContextMenu: 101, ControlLeft: 224, ShiftLeft: 225,
    AltLeft: 226, MetaLeft: 227, ControlRight: 228, ShiftRight: 229, AltRight: 230, MetaRight: 231,
  });
  for (let i = 1; i <= 12; ++i) HID['F' + i] = 57 + i;
  for (let i = 1; i <= 9; ++i) HID['Numpad' + i] = 88 + i;
  // Keys left to the browser as well (reload, its fullscreen, its tools); the game still sees them.
  const kBrowserKeys = new Set(['F5', 'F11', 'F12']);

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen'), pictureArea = $('picture'), stage = $('stage');
  const screenContext = canvas.getContext('2d');
  const source = document.createElement('canvas');  // the 640x350 picture
  source.width = kWidth; source.height = kHeight;
  const sourceContext = source.getContext('2d');
  const sourceImage = sourceContext.createImageData(kWidth, kHeight);
  const sharp = document.createElement('canvas');  // whole-pixel enlargement
  const sharpContext = sharp.getContext('2d');

  const events = [];
  const held = new Set();      // keys held down that the game saw go down
  const hostHeld = new Set();  // Alt+Enter, PrintScreen: host keys, their releases stay here
  let audio = null, audioEnd = 0;
  let dataFolder = '/game';
  let firstPresent = 0, presents = 0, scriptStarted = 0;

  const query = new URLSearchParams(location.search);

  // ---- the picture ------------------------------------------------------------------------------

  // Whole pixels without smoothing, then only the fraction left over blended linearly.
  function sizeSharp(fx, fy) {
    if (sharp.width === kWidth * fx && sharp.height === kHeight * fy) return false;
    sharp.width = kWidth * fx; sharp.height = kHeight * fy;
    return true;
  }

  function drawSharp(targetContext, w, h, fx, fy) {
    sizeSharp(fx, fy);
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(source, 0, 0, sharp.width, sharp.height);
    targetContext.imageSmoothingEnabled = true;
    targetContext.imageSmoothingQuality = 'low';
    targetContext.drawImage(sharp, 0, 0, w, h);
  }

  // `rgba` holds the picture, new in rows [first, last); null: the same picture, drawn again.
  function present(rgba, first, last, w, h, fx, fy) {
    if (rgba) {
      const row = kWidth * 4;
      sourceImage.data.set(rgba.subarray(first * row, last * row), first * row);
      sourceContext.putImageData(sourceImage, 0, 0, 0, first, kWidth, last - first);
      if (!firstPresent) firstPresent = performance.now();
      ++presents;
    }
    if (w <= 0 || h <= 0) return;
    const ratio = window.devicePixelRatio || 1;
    let whole = !rgba || sizeSharp(fx, fy);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w; canvas.height = h;
      canvas.style.width = (w / ratio) + 'px';
      canvas.style.height = (h / ratio) + 'px';
      whole = true;
    }
    if (whole) {
      drawSharp(screenContext, w, h, fx, fy);
      return;
    }
    // Only the rows that changed, a row more each side for the blending; the same transform as a
    // whole draw, clipped, so no seam can show.
    const from = Math.max(0, first - 1), to = Math.min(kHeight, last + 1);
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(source, 0, from, kWidth, to - from, 0, from * fy, kWidth * fx, (to - from) * fy);
    const y0 = Math.max(0, Math.floor(from * h / kHeight) - 1), y1 = Math.min(h, Math.ceil(to * h / kHeight) + 1);
    screenContext.save();
    screenContext.beginPath();
    screenContext.rect(0, y0, w, y1 - y0);
    screenContext.clip();
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'low';
    screenContext.drawImage(sharp, 0, 0, w, h);
    screenContext.restore();
  }

  function outputSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.round(pictureArea.clientWidth * ratio), Math.round(pictureArea.clientHeight * ratio)];
  }

  const repaint = () => events.push({ kind: EVENT.repaint });
  window.addEventListener('resize', repaint);
  document.addEventListener('fullscreenchange', repaint);
  document.addEventListener('visibilitychange', repaint);

  // ---- sound ------------------------------------------------------------------------------------

  // Browsers allow sound only after a gesture: the first key or click starts it.
  function startAudio() {
    if (audio) { if (audio.state === 'suspended') audio.resume(); return; }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { audio = new Context(); } catch (e) { audio = null; }
  }

  function queueSamples(samples) {
    if (!audio) return;
    const buffer = audio.createBuffer(1, samples.length, audio.sampleRate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
    const node = audio.createBufferSource();
    node.buffer = buffer;
    node.connect(audio.destination);
    // Tones follow one another without gaps; after a silence the next starts a little ahead.
    const start = Math.max(audioEnd, audio.currentTime + 0.03);
    node.start(start);
    audioEnd = start + buffer.duration;
  }

  // ---- keys -------------------------------------------------------------------------------------

  function modifiersOf(e) {
    let m = 0;
    if (e.shiftKey) m |= MOD.shift;
    // The right Alt is AltGr on many layouts: it types, it is no Alt (some systems also report
    // Ctrl with it).
    const altGraph = e.getModifierState('AltGraph');
    if (e.ctrlKey && !altGraph) m |= MOD.ctrl;
    if (held.has('AltLeft') && !altGraph) m |= MOD.leftAlt;
    if (e.getModifierState('NumLock')) m |= MOD.numLock;
    return m;
  }

  function onKeyDown(e) {
    startAudio();
    if ((e.code === 'Enter' || e.code === 'NumpadEnter') && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      hostHeld.add(e.code);
      return;
    }
    if (e.code === 'PrintScreen') {
      e.preventDefault();
      if (!e.repeat) takeScreenshot();
      hostHeld.add(e.code);
      return;
    }
    const usage = HID[e.code];
    if (!usage) return;  // a key the PC keyboard has not: the browser's
    if (!kBrowserKeys.has(e.code) && !e.metaKey) e.preventDefault();
    if (hostHeld.has(e.code)) return;  // a host key's own auto-repeat
    if (!e.repeat) held.add(e.code);
    const chars = [...e.key];
    const single = chars.length === 1 ? e.key : '';
    events.push({
      kind: EVENT.keyDown, usage, modifiers: modifiersOf(e), repeat: e.repeat,
      layoutKey: single ? single.toLowerCase().codePointAt(0) : 0,
      text: single, label: e.code,
    });
  }

  function onKeyUp(e) {
    if (hostHeld.delete(e.code)) { e.preventDefault(); return; }
    if (e.code === 'PrintScreen') { e.preventDefault(); takeScreenshot(); return; }  // some systems send only this
    if (!held.delete(e.code)) return;  // went down before the game had focus
    if (!kBrowserKeys.has(e.code)) e.preventDefault();
    events.push({ kind: EVENT.keyUp, usage: HID[e.code], label: e.code });
  }

  // Losing focus releases every held key: the game must not turn on for ever.
  function releaseAll() {
    for (const code of held) events.push({ kind: EVENT.keyUp, usage: HID[code], label: code });
    held.clear();
    hostHeld.clear();
  }

  canvas.addEventListener('keydown', onKeyDown);
  canvas.addEventListener('keyup', onKeyUp);
  canvas.addEventListener('blur', releaseAll);
  window.addEventListener('blur', releaseAll);
  canvas.addEventListener('pointerdown', () => { startAudio(); canvas.focus(); });

  // ---- the controls -----------------------------------------------------------------------------

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function nextShotName() {
    let n = 1;
    try { n = (parseInt(localStorage.getItem('marvolantica-shot') || '0', 10) || 0) + 1;
          localStorage.setItem('marvolantica-shot', String(n)); } catch (e) { n = 1; }
    return 'marvolantica-' + String(n).padStart(3, '0') + '.png';
  }

  // The picture at 4:3 (1280x960), scaled as on screen.
  function takeScreenshot() {
    const out = document.createElement('canvas');
    out.width = 1280; out.height = 960;
    drawSharp(out.getContext('2d'), 1280, 960, 2, 2);
    const name = nextShotName();
    out.toBlob((blob) => { if (blob) download(name, blob); }, 'image/png');
    events.push({ kind: EVENT.screenshot, text: name });
    say('Captura ' + name + ' · Screenshot saved');
  }

  function say(text) { $('status').textContent = text; }

  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('shot').addEventListener('click', () => { takeScreenshot(); canvas.focus(); });
  $('record').addEventListener('click', () => { events.push({ kind: EVENT.recording }); canvas.focus(); });
  $('again').addEventListener('click', () => { events.push({ kind: EVENT.restart, text: dataFolder }); canvas.focus(); });
  $('default-data').addEventListener('click', () => {
    events.push({ kind: EVENT.restart, text: '/game' });
    $('default-data').hidden = true;
    say('Datos del juego · Game data');
    canvas.focus();
  });
  $('data').addEventListener('change', async (e) => {
    const picked = [...e.target.files];
    e.target.value = '';
    const FS = Module.FS;
    try { FS.mkdir('/custom'); } catch (err) { /* there already */ }
    for (const name of FS.readdir('/custom')) if (name !== '.' && name !== '..') FS.unlink('/custom/' + name);
    const loaded = [];
    for (const file of picked) {
      const name = file.name.toLowerCase();
      if (!kDataFiles.includes(name)) continue;
      FS.writeFile('/custom/' + name, new Uint8Array(await file.arrayBuffer()));
      loaded.push(name);
    }
    // Missing files are the game's to report, with its own message.
    say('Datos propios · Own data: ' + (loaded.length ? loaded.join(', ') : '—'));
    $('default-data').hidden = false;
    events.push({ kind: EVENT.restart, text: '/custom' });
    canvas.focus();
  });

  // ---- what the game tells the page -------------------------------------------------------------

  function showState(state, message) {
    const notice = $('notice');
    if (state === 'running') {
      dataFolder = message;
      notice.hidden = true;
      return;
    }
    if (state === 'script-done') { scriptDone(message); return; }
    $('notice-text').textContent = state === 'error'
      ? message + '\n\nEl juego se detuvo con un error. · The game stopped with an error.'
      : 'Fin del juego. · The game has ended.';
    notice.hidden = false;
  }

  function base64Of(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // The test hook's answer: the exit status, the message, and every file the script wrote.
  function scriptDone(message) {
    const lines = message.split('\n');
    const result = { status: parseInt(lines[0], 10), message: lines[1], files: {},
      milliseconds: performance.now() - scriptStarted };
    for (const name of lines.slice(2)) {
      try { result.files[name] = base64Of(Module.FS.readFile(name)); } catch (e) { /* not written */ }
    }
    window.marvolanticaResult = result;
    $('notice-text').textContent = 'Guion terminado · Script finished (' + result.status + ')';
    $('notice').hidden = false;
    $('again').hidden = true;
  }

  // ---- start ------------------------------------------------------------------------------------

  async function scriptToRun() {
    if (window.marvolanticaScript) return window.marvolanticaScript;  // set by a test before load
    const url = query.get('script');
    if (!url) return null;
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot fetch the script ' + url);
    return { text: await response.text(), clock: Number(query.get('clock') || 0) };
  }

  async function start() {
    const script = await scriptToRun();
    if (script) {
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
      return;
    }
    const fps = query.get('fps');
    const fpsValid = fps !== null && /^[0-9]+$/.test(fps) && Number(fps) >= 1 && Number(fps) <= 240;
    if (fps !== null && !fpsValid) say('fps: 1–240; 24 it is');
    Module.callMain(fpsValid ? ['--fps', String(Number(fps))] : []);
    canvas.focus();
  }

  window.Module = {
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => { start().catch((e) => showState('error', String(e))); },
    page: {
      takeEvent: () => events.shift(),
      outputSize, present, showState, queueSamples,
      audioRate: () => (audio && audio.state !== 'closed' ? audio.sampleRate : 0),
      downloadText: (name, text) => { download(name, new Blob([text], { type: 'text/plain' })); say('Sesión guardada · Session saved: ' + name); },
      // For tests and measurements: when the first picture came, and the picture on display.
      firstPresent: () => firstPresent,
      presents: () => presents,
      pictureBase64: () => base64Of(sourceContext.getImageData(0, 0, kWidth, kHeight).data),
    },
  };
  const program = document.createElement('script');
  program.src = 'marvolantica.js';
  program.onerror = () => showState('error', 'marvolantica.js could not be loaded');
  document.body.appendChild(program);
}());
