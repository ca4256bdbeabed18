// The keyboard: the picture's key events go to the program as the browser gives them (the key's
// code, what it types, the modifiers); which keys are the page's own (Alt+Enter, PrintScreen),
// which are held and what a lost focus releases, the program decides. Here is only what the
// browser forces: what it must not do with a key, decided while the event is still going.
'use strict';
(function (page) {
  const canvas = page.picture.canvas;
  // Keys left to the browser as well (reload, its fullscreen, its tools); the game still sees them.
  const kBrowserKeys = new Set(['F5', 'F11', 'F12']);

  function modifiersOf(e) {
    const bits = page.protocol.modifiers;
    let m = 0;
    if (e.shiftKey) m |= bits.shift;
    if (e.ctrlKey) m |= bits.ctrl;
    if (e.altKey) m |= bits.alt;
    if (e.getModifierState('AltGraph')) m |= bits.altGraph;
    if (e.getModifierState('NumLock')) m |= bits.numLock;
    return m;
  }

  function onKeyDown(e) {
    page.sound.start();
    // The game needs no Tab: it moves the focus on, as everywhere. In fullscreen ESC leaves it,
    // as in every browser, and the game does not see it (no ship captured by a slip).
    if (e.code === 'Tab' || (e.code === 'Escape' && document.fullscreenElement)) return;
    if (!page.isGameKey(e.code)) return;  // a key the PC keyboard has not: the browser's
    if (!kBrowserKeys.has(e.code) && !e.metaKey) e.preventDefault();
    const single = [...e.key].length === 1 ? e.key : '';
    page.send('keyDown', {
      modifiers: modifiersOf(e), repeat: e.repeat ? 1 : 0,
      layoutKey: single ? single.toLowerCase().codePointAt(0) : 0, text: single, label: e.code,
    });
  }

  function onKeyUp(e) {
    if (!page.isGameKey(e.code)) return;
    if (!kBrowserKeys.has(e.code)) e.preventDefault();
    page.send('keyUp', { label: e.code });
  }

  // ESC closes the page's own box over the game first, wherever the focus is, and then the
  // whole press is the page's: held on, its repeats and its release never reach the game.
  let escClosing = false;
  document.addEventListener('keydown', (e) => {
    if (e.code !== 'Escape' || document.fullscreenElement) return;
    if (!escClosing && !e.repeat) escClosing = page.layout.closeOverlay();
    if (escClosing) { e.preventDefault(); e.stopPropagation(); }
  }, true);
  document.addEventListener('keyup', (e) => {
    if (e.code !== 'Escape' || !escClosing) return;
    escClosing = false;
    e.preventDefault();
    e.stopPropagation();
  }, true);

  window.addEventListener('blur', () => { escClosing = false; });

  const focusLost = () => page.send('focusLost');
  canvas.addEventListener('keydown', onKeyDown);
  canvas.addEventListener('keyup', onKeyUp);
  canvas.addEventListener('blur', focusLost);
  window.addEventListener('blur', focusLost);
}(window.marvPage));
