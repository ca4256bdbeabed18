// The page around the game: the canvas, the keyboard, touch controls, the gamepad, WebAudio,
// fullscreen, screenshots, the data control, and the test hook for headless scripts. The game
// (marvolantica.js/.wasm) calls the functions of Module.page; everything it is sent goes through
// takeEvent, read at its polls.
'use strict';
(function () {
  const kWidth = 640, kHeight = 350;
  const EVENT = { keyDown: 1, keyUp: 2, restart: 3, recording: 4, screenshot: 5, repaint: 6 };
  const MOD = { shift: 1, ctrl: 2, leftAlt: 4, numLock: 8 };
  // The data files' names, from the program (their one list is the game's).
  const dataFiles = () => Module.UTF8ToString(Module._marv_data_files()).split(' ');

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
  const screenContext = canvas.getContext('2d', { alpha: false });
  const source = document.createElement('canvas');  // the 640x350 picture
  source.width = kWidth; source.height = kHeight;
  const sourceContext = source.getContext('2d');
  const sourceImage = sourceContext.createImageData(kWidth, kHeight);

  const events = [];
  const held = new Set();      // keys held down that the game saw go down
  const hostHeld = new Set();  // Alt+Enter, PrintScreen: host keys, their releases stay here
  let audio = null, audioEnd = 0, audioIdle = 0;
  let dataFolder = '/game';
  let firstPresent = 0, presents = 0, scriptStarted = 0;
  let playing = false;  // the game runs on the page (not a test's script)

  const query = new URLSearchParams(location.search);
  const store = {
    get(name) { try { return localStorage.getItem('marvolantica-' + name); } catch (e) { return null; } },
    set(name, value) { try { localStorage.setItem('marvolantica-' + name, value); } catch (e) { /* no storage */ } },
  };

  // ---- the picture ------------------------------------------------------------------------------

  // The canvas holds the picture enlarged by whole pixels, without smoothing, to at least its size
  // on the page; the browser takes it down the last fraction, smoothly, on the GPU where there is
  // one. Each edge then blends over one pixel at most, and more pixels keep their exact colours
  // than when the fraction is enlarged (77% of the menu's against 60% at 1280x800). The canvas is
  // updated at most once a display refresh, only in the rows that changed.
  const shownSize = { w: 0, h: 0, fx: 0, fy: 0 };
  let wanted = { w: 0, h: 0, fx: 1, fy: 1 };
  let dirtyFirst = kHeight, dirtyLast = 0, frameRequested = false;

  function requestDraw() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(drawPicture);
  }

  function placeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const { w, h } = wanted;
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
  }

  function drawPicture() {
    frameRequested = false;
    const { w, h, fx, fy } = wanted;
    if (w <= 0 || h <= 0) return;
    if (dirtyLast > dirtyFirst) {
      sourceContext.putImageData(sourceImage, 0, 0, 0, dirtyFirst, kWidth, dirtyLast - dirtyFirst);
    }
    let first = dirtyFirst, last = dirtyLast;
    if (shownSize.fx !== fx || shownSize.fy !== fy) {
      canvas.width = kWidth * fx; canvas.height = kHeight * fy;
      first = 0; last = kHeight;
    }
    if (shownSize.w !== w || shownSize.h !== h) placeCanvas();
    Object.assign(shownSize, wanted);
    dirtyFirst = kHeight; dirtyLast = 0;
    if (last <= first) return;
    screenContext.imageSmoothingEnabled = false;
    screenContext.drawImage(source, 0, first, kWidth, last - first, 0, first * fy, kWidth * fx, (last - first) * fy);
  }

  const wholeAtLeast = (size, source) => Math.min(8, Math.max(1, Math.ceil(size / source - 1e-6)));

  // `rgba` holds the picture, new in rows [first, last); null: the same picture, at a new size.
  // The page is `w` x `h` device pixels; the canvas picks its own whole-pixel factors for them.
  function present(rgba, first, last, w, h) {
    if (rgba) {
      const row = kWidth * 4;
      sourceImage.data.set(rgba.subarray(first * row, last * row), first * row);
      dirtyFirst = Math.min(dirtyFirst, first);
      dirtyLast = Math.max(dirtyLast, last);
      if (!firstPresent) firstPresent = performance.now();
      ++presents;
    }
    wanted = { w, h, fx: wholeAtLeast(w, kWidth), fy: wholeAtLeast(h, kHeight) };
    requestDraw();
  }

  function outputSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.round(pictureArea.clientWidth * ratio), Math.round(pictureArea.clientHeight * ratio)];
  }

  const repaint = () => events.push({ kind: EVENT.repaint });
  window.addEventListener('resize', repaint);
  document.addEventListener('fullscreenchange', repaint);
  document.addEventListener('visibilitychange', repaint);
  new ResizeObserver(repaint).observe(pictureArea);

  // ---- sound ------------------------------------------------------------------------------------

  // Browsers allow sound only after a gesture: the first key or touch makes the context. It is
  // suspended whenever no tone is due, so that the audio thread sleeps in the game's silence.
  function startAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { audio = new Context(); } catch (e) { audio = null; return; }
    suspendSoon();
  }

  function suspendSoon() {
    clearTimeout(audioIdle);
    const left = audio ? Math.max(0, audioEnd - audio.currentTime) : 0;
    audioIdle = setTimeout(() => {
      if (audio && audio.state === 'running' && audio.currentTime >= audioEnd) audio.suspend().catch(() => {});
      else if (audio && audio.state === 'running') suspendSoon();
    }, left * 1000 + 500);
  }

  function queueSamples(samples) {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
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
    suspendSoon();
  }

  // ---- keys -------------------------------------------------------------------------------------

  let started = false;
  function sent() {
    if (started) return;
    started = true;
    $('start').hidden = true;
    // Playing on instead of continuing: this session is the one kept from now on.
    if (!$('resume').hidden) { $('resume').hidden = true; saving = true; }
  }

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
    // The game needs no Tab: it moves the focus on, as everywhere. In fullscreen ESC leaves it,
    // as in every browser, and the game does not see it (no ship captured by a slip).
    if (e.code === 'Tab' || (e.code === 'Escape' && document.fullscreenElement)) return;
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
    sent();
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

  // ---- keys pressed by touch and the gamepad ----------------------------------------------------

  // A key by its KeyboardEvent.code as a keyboard without modifiers gives it, so the game gets
  // exactly the key's text and scan codes. Several holders of one key (two fingers, the d-pad and
  // the stick) press it once and release it when the last lets go.
  const virtualHeld = new Map();
  function typedBy(code) {
    if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
    return code === 'Space' ? ' ' : '';
  }
  function pressVirtual(code) {
    const count = virtualHeld.get(code) || 0;
    virtualHeld.set(code, count + 1);
    if (count > 0) return;
    startAudio();
    const text = typedBy(code);
    events.push({ kind: EVENT.keyDown, usage: HID[code], modifiers: 0, repeat: false,
      layoutKey: text ? text.codePointAt(0) : 0, text, label: code });
    sent();
  }
  function releaseVirtual(code) {
    const count = virtualHeld.get(code) || 0;
    if (count === 0) return;
    if (count > 1) { virtualHeld.set(code, count - 1); return; }
    virtualHeld.delete(code);
    events.push({ kind: EVENT.keyUp, usage: HID[code], label: code });
  }
  function tapVirtual(code) {
    pressVirtual(code);
    // Held for a frame of the battle, so that a key the battle acts on while it is down acts.
    setTimeout(() => releaseVirtual(code), 60);
  }

  // ---- touch controls ---------------------------------------------------------------------------

  const touchButtons = [...document.querySelectorAll('.touch-group [data-code]')];
  const pointerKeys = new Map();  // pointer id -> the code it holds

  function holdFor(button) { return Number(button.dataset.hold || 0); }

  function pointerPress(pointerId, button) {
    const code = button.dataset.code;
    pointerKeys.set(pointerId, { code, button, timer: 0, pressed: false });
    const state = pointerKeys.get(pointerId);
    if (holdFor(button)) {
      // A deliberate gesture: the key goes only once the button has been held.
      button.style.setProperty('--hold', holdFor(button) + 'ms');
      button.classList.add('holding');
      state.timer = setTimeout(() => {
        button.classList.remove('holding');
        state.timer = 0;
        tapVirtual(code);
      }, holdFor(button));
      return;
    }
    button.classList.add('down-now');
    state.pressed = true;
    pressVirtual(code);
  }

  function pointerRelease(pointerId) {
    const state = pointerKeys.get(pointerId);
    if (!state) return;
    pointerKeys.delete(pointerId);
    state.button.classList.remove('down-now', 'holding');
    if (state.timer) {
      clearTimeout(state.timer);
      say('Mantenga pulsado ESC para rendirse · Hold ESC to give up');
    }
    if (state.pressed) releaseVirtual(state.code);
  }

  for (const button of touchButtons) {
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      button.setPointerCapture?.(e.pointerId);
      pointerPress(e.pointerId, button);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(type, (e) => pointerRelease(e.pointerId));
    }
    // Activated from the keyboard or a screen reader: one press of the key.
    button.addEventListener('click', (e) => { if (e.detail === 0) tapVirtual(button.dataset.code); });
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }
  // A thumb sliding over the sight pad moves from one arrow to the next.
  $('sight-pad').addEventListener('pointermove', (e) => {
    const state = pointerKeys.get(e.pointerId);
    if (!state) return;
    const under = document.elementFromPoint(e.clientX, e.clientY);
    if (!under || under === state.button || !under.dataset?.code || under.parentElement !== $('sight-pad')) return;
    pointerRelease(e.pointerId);
    pointerPress(e.pointerId, under);
  });

  // Wherever the game waits for any key, a tap on the picture is that key: ENTER, which nothing
  // in the battle or the menu acts on.
  const canvasTouches = new Set();
  canvas.addEventListener('pointerdown', (e) => {
    startAudio();
    if (e.pointerType === 'mouse') { canvas.focus(); return; }
    e.preventDefault();
    canvasTouches.add(e.pointerId);
    pressVirtual('Enter');
  });
  for (const type of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (e) => { if (canvasTouches.delete(e.pointerId)) releaseVirtual('Enter'); });
  }
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function setTouch(on, remember) {
    document.body.classList.toggle('touch', on);
    $('touch-toggle').setAttribute('aria-pressed', String(on));
    if (remember) store.set('touch', on ? '1' : '0');
    updateCue();
    repaint();
  }
  const touchChoice = store.get('touch');
  setTouch(touchChoice !== null ? touchChoice === '1'
    : navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches, false);
  // A first touch on a device that did not say it had touch shows the controls.
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch' && store.get('touch') === null && !document.body.classList.contains('touch')) setTouch(true, false);
  }, true);
  $('touch-toggle').addEventListener('click', () => setTouch(!document.body.classList.contains('touch'), true));

  // ---- the language -----------------------------------------------------------------------------

  // The game's texts in Spanish, its own, or in English: ?lang=en for one visit, else the
  // player's last choice on the switch. The switch starts the game again in the other language.
  const kLanguages = ['es', 'en'];
  const askedLanguage = query.get('lang');
  const language = kLanguages.includes(askedLanguage) ? askedLanguage
    : (store.get('lang') === 'en' ? 'en' : 'es');
  const languageButton = $('language');
  languageButton.textContent = language === 'en' ? 'Español' : 'English';
  languageButton.setAttribute('lang', language === 'en' ? 'es' : 'en');
  languageButton.addEventListener('click', () => {
    store.set('lang', language === 'en' ? 'es' : 'en');
    const url = new URL(location.href);
    url.searchParams.delete('lang');
    location.assign(url.href);
  });
  $('more').addEventListener('click', () => {
    const open = document.body.classList.toggle('bar-open');
    $('more').setAttribute('aria-expanded', String(open));
  });
  // Swipes and pinches never scroll, zoom or navigate the page (Safari needs these prevented).
  for (const type of ['gesturestart', 'gesturechange']) document.addEventListener(type, (e) => e.preventDefault());
  stage.addEventListener('touchmove', (e) => { if (!$('bar').contains(e.target)) e.preventDefault(); }, { passive: false });

  // ---- gamepad ----------------------------------------------------------------------------------

  // The window's mapping on the standard layout: the d-pad and the left stick aim, the shoulders
  // turn the view, west/east move the ship, north brings it back, south fires, Start pauses,
  // Back gives up, the centre button is help; every other button is ENTER.
  const kPadButtons = ['Space', 'KeyN', 'KeyV', 'KeyB', 'KeyZ', 'KeyC', 'Enter', 'Enter', 'Escape', 'KeyP',
    'Enter', 'Enter', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'F1'];
  const kPadAxes = [['ArrowLeft', 'ArrowRight'], ['ArrowUp', 'ArrowDown']];
  // A stick is a key pressed past half way and released back under a quarter.
  const kAxisPress = 0.5, kAxisRelease = 0.25;
  const padHeld = new Map();  // gamepad index -> Set of its controls held ("b3", "a1+")
  let padLoop = false;

  function padControl(heldSet, control, down, code) {
    if (down === heldSet.has(control)) return;
    if (down) { heldSet.add(control); pressVirtual(code); } else { heldSet.delete(control); releaseVirtual(code); }
  }
  function pollGamepads() {
    const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter(Boolean) : [];
    for (const pad of pads) {
      if (!padHeld.has(pad.index)) padHeld.set(pad.index, new Set());
      const heldSet = padHeld.get(pad.index);
      pad.buttons.forEach((button, i) => {
        const code = kPadButtons[i] || 'Enter';
        padControl(heldSet, 'b' + i, button.pressed, code);
      });
      kPadAxes.forEach(([minus, plus], axis) => {
        const value = pad.axes[axis] || 0;
        for (const [sign, code] of [[-1, minus], [1, plus]]) {
          const control = 'a' + axis + (sign < 0 ? '-' : '+');
          const v = value * sign;
          if (v > kAxisPress) padControl(heldSet, control, true, code);
          else if (v < kAxisRelease) padControl(heldSet, control, false, code);
        }
      });
    }
    if (pads.length) requestAnimationFrame(pollGamepads);
    else padLoop = false;
  }
  function releasePad(index) {
    const heldSet = padHeld.get(index);
    if (!heldSet) return;
    for (const control of [...heldSet]) {
      const code = control[0] === 'b' ? kPadButtons[Number(control.slice(1))] || 'Enter'
        : kPadAxes[Number(control[1])][control[2] === '-' ? 0 : 1];
      padControl(heldSet, control, false, code);
    }
    padHeld.delete(index);
  }
  window.addEventListener('gamepadconnected', () => {
    say('Mando conectado · Gamepad connected');
    if (!padLoop) { padLoop = true; requestAnimationFrame(pollGamepads); }
  });
  window.addEventListener('gamepaddisconnected', (e) => releasePad(e.gamepad.index));

  // ---- focus ------------------------------------------------------------------------------------

  // Keys reach the game only while the picture has the focus: say so whenever it has not.
  function updateCue() {
    const away = playing && document.activeElement !== canvas && !document.body.classList.contains('touch')
      && $('notice').hidden;
    $('cue').hidden = !away;
  }
  canvas.addEventListener('focus', updateCue);
  canvas.addEventListener('blur', updateCue);
  document.addEventListener('focusin', updateCue);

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
    const n = (parseInt(store.get('shot') || '0', 10) || 0) + 1;
    store.set('shot', String(n));
    return 'marvolantica-' + String(n).padStart(3, '0') + '.png';
  }

  // The picture at 4:3 (1280x960), scaled as on screen: whole pixels, then the fraction smoothed.
  function takeScreenshot() {
    sourceContext.putImageData(sourceImage, 0, 0);
    const whole = document.createElement('canvas');
    whole.width = kWidth * 2; whole.height = kHeight * 2;
    const wholeContext = whole.getContext('2d');
    wholeContext.imageSmoothingEnabled = false;
    wholeContext.drawImage(source, 0, 0, whole.width, whole.height);
    const out = document.createElement('canvas');
    out.width = 1280; out.height = 960;
    const outContext = out.getContext('2d');
    outContext.imageSmoothingEnabled = true;
    outContext.imageSmoothingQuality = 'low';
    outContext.drawImage(whole, 0, 0, 1280, 960);
    const name = nextShotName();
    out.toBlob((blob) => { if (blob) download(name, blob); }, 'image/png');
    events.push({ kind: EVENT.screenshot, text: name });
    say('Captura ' + name + ' · Screenshot saved');
  }

  function say(text, problem = false) {
    $('status').textContent = text;
    $('status').classList.toggle('problem', problem);
  }

  function setHelp(open) {
    document.body.classList.toggle('help-open', open);
    $('help-toggle').setAttribute('aria-expanded', String(open));
    repaint();
  }

  $('help-toggle').addEventListener('click', () => setHelp(!document.body.classList.contains('help-open')));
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

  // ---- your own data ----------------------------------------------------------------------------

  // The files are checked as they are picked, by the game's own reader for every mission type,
  // and the game starts again with them; a missing or faulty one is named at once.
  async function useDataFiles(picked) {
    const FS = Module.FS;
    try { FS.mkdir('/custom'); } catch (err) { /* there already */ }
    for (const name of FS.readdir('/custom')) if (name !== '.' && name !== '..') FS.unlink('/custom/' + name);
    const loaded = [], ignored = [];
    const kDataFiles = dataFiles();
    for (const file of picked) {
      const name = file.name.toLowerCase();
      if (!kDataFiles.includes(name)) { ignored.push(file.name); continue; }
      FS.writeFile('/custom/' + name, new Uint8Array(await file.arrayBuffer()));
      loaded.push(name);
    }
    const missing = kDataFiles.filter((name) => !loaded.includes(name));
    const words = ['Datos propios · Own data: ' + (loaded.length ? loaded.join(', ') : '—')];
    if (ignored.length) words.push('no usados · not used: ' + ignored.join(', '));
    let problem = false;
    if (missing.length) {
      words.push('faltan · missing: ' + missing.join(', ') + ' (se necesitan · needed: ' + kDataFiles.join(', ') + ')');
      problem = true;
    } else {
      const report = Module.UTF8ToString(Module._marv_check_data());
      if (report) { words.push(report); problem = true; } else words.push('bien · all well');
    }
    say(words.join(' · '), problem);
    // Missing and faulty files are still the game's to report, with its own message, at the battle.
    $('default-data').hidden = false;
    events.push({ kind: EVENT.restart, text: '/custom' });
    canvas.focus();
  }

  $('data-button').addEventListener('click', () => $('data').click());
  $('data').addEventListener('change', (e) => {
    const picked = [...e.target.files];
    e.target.value = '';
    useDataFiles(picked).catch((err) => say(String(err), true));
  });
  const dragHasFiles = (e) => [...(e.dataTransfer?.types || [])].includes('Files');
  document.addEventListener('dragover', (e) => {
    if (!dragHasFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', (e) => { if (!e.relatedTarget) document.body.classList.remove('dropping'); });
  document.addEventListener('drop', (e) => {
    document.body.classList.remove('dropping');
    if (!dragHasFiles(e)) return;
    e.preventDefault();
    if (!playing) return;
    useDataFiles([...e.dataTransfer.files]).catch((err) => say(String(err), true));
  });

  // ---- continue where you left off --------------------------------------------------------------

  // The session is kept in the browser's storage as it goes, as the recorder's script (asked of
  // the game once a second), so that after a reload or a crash the page offers to continue it.
  // The game replays it at full speed and hands over at the poll where it ends. Sessions on the
  // player's own data are not kept: those files are gone after a reload.
  let saving = false, sessionDue = false;
  const kSession = 'session';
  setInterval(() => { if (saving && playing && dataFolder === '/game') sessionDue = true; }, 1000);
  function sessionWanted() {
    const due = sessionDue;
    sessionDue = false;
    return due;
  }
  const worthContinuing = (text) => /^(key|down) /m.test(text || '');
  function keepSession(text) { if (worthContinuing(text)) store.set(kSession, text); }

  function continueSession(text) {
    Module.FS.writeFile('/continue.script', text);
    $('resume').hidden = true;
    saving = true;
    sent();
    events.push({ kind: EVENT.restart, text: '/game' });
    canvas.focus();
  }
  $('continue').addEventListener('click', () => continueSession(store.get(kSession)));
  $('load-session').addEventListener('click', () => $('session-file').click());
  $('session-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    say('Sesión · Session: ' + file.name);
    continueSession(await file.text());
  });

  // ---- what the game tells the page -------------------------------------------------------------

  function showState(state, message) {
    const notice = $('notice');
    if (state === 'running') {
      dataFolder = message;
      notice.hidden = true;
      updateCue();
      return;
    }
    if (state === 'note') { say(message, true); return; }
    // The game came to its end: nothing is left to continue.
    if (state === 'ended') store.set(kSession, '');
    if (state === 'script-done') { scriptDone(message); return; }
    $('notice-text').textContent = state === 'error'
      ? message + '\n\nEl juego se detuvo con un error. · The game stopped with an error.'
      : 'Fin del juego. · The game has ended.';
    notice.hidden = false;
    updateCue();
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

  // Each control names its key as the headless scripts and the recorder do, asked of the game.
  function nameControls() {
    for (const button of touchButtons) {
      button.dataset.key = Module.UTF8ToString(Module._marv_key_name(HID[button.dataset.code]));
    }
  }

  async function scriptToRun() {
    if (window.marvolanticaScript) return window.marvolanticaScript;  // set by a test before load
    const url = query.get('script');
    if (!url) return null;
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot fetch the script ' + url);
    return { text: await response.text(), clock: Number(query.get('clock') || 0) };
  }

  async function start() {
    nameControls();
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
    if (askedLanguage !== null && !kLanguages.includes(askedLanguage)) say('lang: es, en');
    playing = true;
    if (worthContinuing(store.get(kSession))) $('resume').hidden = false;
    else saving = true;
    Module.callMain([...(fpsValid ? ['--fps', String(Number(fps))] : []), '--lang', language]);
    canvas.focus();
    updateCue();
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

  window.Module = {
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => { start().catch((e) => showState('error', String(e))); },
    page: {
      takeEvent: () => events.shift(),
      outputSize, present, showState, queueSamples, sessionWanted, keepSession,
      audioRate: () => (audio && audio.state !== 'closed' ? audio.sampleRate : 0),
      downloadText: (name, text) => { download(name, new Blob([text], { type: 'text/plain' })); say('Sesión guardada · Session saved: ' + name); },
      // For tests and measurements: when the first picture came, and the picture on display.
      firstPresent: () => firstPresent,
      presents: () => presents,
      pictureBase64: () => base64Of(sourceImage.data),
      audioState: () => (audio ? audio.state : 'none'),
    },
  };
  const program = document.createElement('script');
  program.src = 'marvolantica.js';
  program.onerror = () => showState('error', 'marvolantica.js could not be loaded');
  document.body.appendChild(program);
}());
