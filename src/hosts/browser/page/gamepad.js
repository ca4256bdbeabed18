// The gamepad: the Gamepad API has no events for its buttons and axes, so they are read once a
// display refresh while one is plugged in, and every change goes to the program as it is (the
// standard layout's button or axis and its value). What each presses is the program's, as in
// the window.
'use strict';
(function (page) {
  const last = new Map();  // gamepad index -> { buttons, axes } as last sent
  let polling = false;

  function poll() {
    const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter(Boolean) : [];
    for (const pad of pads) {
      if (!last.has(pad.index)) last.set(pad.index, { buttons: [], axes: [] });
      const seen = last.get(pad.index);
      pad.buttons.forEach((button, index) => {
        const value = button.pressed ? 1 : 0;
        if (seen.buttons[index] === value || (seen.buttons[index] === undefined && !value)) return;
        seen.buttons[index] = value;
        page.send('padButton', { pad: pad.index, index, value });
      });
      pad.axes.forEach((value, index) => {
        if (seen.axes[index] === value || (seen.axes[index] === undefined && !value)) return;
        seen.axes[index] = value;
        page.send('padAxis', { pad: pad.index, index, value });
      });
    }
    if (pads.length) requestAnimationFrame(poll);
    else polling = false;
  }

  window.addEventListener('gamepadconnected', () => {
    page.say('Mando conectado · Gamepad connected');
    if (!polling) { polling = true; requestAnimationFrame(poll); }
  });
  window.addEventListener('gamepaddisconnected', (e) => {
    last.delete(e.gamepad.index);
    page.send('padGone', { pad: e.gamepad.index });
  });
}(window.marvPage));
