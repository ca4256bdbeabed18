// Touch: the controls beside the picture and a tap on the picture itself. Each finger holds the
// key of its button; the program counts the holders of a key, so two fingers (or a finger and
// the gamepad) on one key press it once.
'use strict';
(function (page) {
  const $ = page.$, canvas = page.picture.canvas;
  const buttons = [...document.querySelectorAll('.touch-group [data-code]')];
  const pointerKeys = new Map();  // pointer id -> { code, button, timer, pressed }

  function press(code) { page.sound.start(); page.send('touchDown', { label: code }); }
  const release = (code) => page.send('touchUp', { label: code });
  function tap(code) {
    press(code);
    // Held for a frame of the battle, so that a key the battle acts on while it is down acts.
    setTimeout(() => release(code), 60);
  }

  // In the battle ESC gives the ship up: it goes only once held a moment (data-hold), and a short
  // press shows how. Everywhere else it passes a screen, at a tap. The program says which it is.
  let inBattle = false, hintTimer = 0;
  const holdFor = (button) => (inBattle ? Number(button.dataset.hold || 0) : 0);
  function showHint(on) {
    clearTimeout(hintTimer);
    $('hint').hidden = !on;
    if (on) hintTimer = setTimeout(() => { $('hint').hidden = true; }, 3000);
  }
  function setBattle(on) {
    inBattle = on;
    document.body.classList.toggle('battle', on);
    const esc = $('give-up');
    esc.setAttribute('aria-label', on ? esc.dataset.battleLabel : esc.dataset.screenLabel);
    if (!on) showHint(false);
  }

  function pointerPress(pointerId, button) {
    const code = button.dataset.code;
    const state = { code, button, timer: 0, pressed: false };
    pointerKeys.set(pointerId, state);
    // The touch ESC, as the keyboard's, closes the page's box over the game first; only that.
    if (code === 'Escape' && page.layout.closeOverlay()) return;
    if (holdFor(button)) {
      // A deliberate gesture: the key goes only once the button has been held.
      button.style.setProperty('--hold', holdFor(button) + 'ms');
      button.classList.add('holding');
      state.timer = setTimeout(() => {
        button.classList.remove('holding');
        state.timer = 0;
        tap(code);
      }, holdFor(button));
      return;
    }
    button.classList.add('down-now');
    state.pressed = true;
    press(code);
  }

  function pointerRelease(pointerId) {
    const state = pointerKeys.get(pointerId);
    if (!state) return;
    pointerKeys.delete(pointerId);
    state.button.classList.remove('down-now', 'holding');
    if (state.timer) {
      clearTimeout(state.timer);
      showHint(true);
    }
    if (state.pressed) release(state.code);
  }

  for (const button of buttons) {
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      button.setPointerCapture?.(e.pointerId);
      pointerPress(e.pointerId, button);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(type, (e) => pointerRelease(e.pointerId));
    }
    // Activated from the keyboard or a screen reader: one press of the key.
    button.addEventListener('click', (e) => {
      if (e.detail !== 0 || (button.dataset.code === 'Escape' && page.layout.closeOverlay())) return;
      tap(button.dataset.code);
    });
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

  // A tap on the picture is the key the game waits for, which the program picks as it takes it:
  // ESC where a screen waits to be passed, ENTER in the battle.
  const canvasTouches = new Set();
  canvas.addEventListener('pointerdown', (e) => {
    page.sound.start();
    if (e.pointerType === 'mouse') { canvas.focus(); return; }
    e.preventDefault();
    canvasTouches.add(e.pointerId);
    if (canvasTouches.size === 1) page.send('pictureDown');
  });
  for (const type of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (e) => {
      if (canvasTouches.delete(e.pointerId) && canvasTouches.size === 0) page.send('pictureUp');
    });
  }
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The controls show on a touch device, or as the player chose last.
  function setTouch(on, remember) {
    document.body.classList.toggle('touch', on);
    $('touch-toggle').setAttribute('aria-pressed', String(on));
    // Off, the panel's controls are the bar again: no panel is left open over the picture.
    if (!on && $('panel').matches(':popover-open')) $('panel').hidePopover();
    if (remember) page.store.remember('touch', on ? '1' : '0');
    page.layout.updateCue();
    page.picture.repaint();
  }
  const touchChoice = page.store.get('touch');
  setTouch(touchChoice !== null ? touchChoice === '1'
    : navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches, false);
  // A first touch on a device that did not say it had touch shows the controls.
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch' && page.store.get('touch') === null && !document.body.classList.contains('touch')) setTouch(true, false);
  }, true);
  $('touch-toggle').addEventListener('click', () => setTouch(!document.body.classList.contains('touch'), true));

  // Each control names its key as the headless scripts and the recorder do, asked of the program.
  page.touch = {
    setBattle,
    nameControls(keyName) { for (const button of buttons) button.dataset.key = keyName(button.dataset.code); },
  };
}(window.marvPage));
