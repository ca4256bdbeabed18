// A gamepad in the page, through the browser's Gamepad API, against the very table of cases the
// shared C++ mapping is tested with (tests/hosts/common/gamepad_cases.txt): each step gives the
// key events the table says, and the session replays natively to the page's picture.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { nativePicture, openPage, pageStarted, root, settledPicture, sleep, servedSite } from './support.mjs';

const shared = servedSite();

// The table: [{ name, steps: [{ what, index, value, expected: ['down UP', ...] }] }].
function readCases() {
  const cases = [];
  const text = fs.readFileSync(path.join(root, 'tests/hosts/common/gamepad_cases.txt'), 'utf8');
  for (const line of text.split('\n')) {
    if (!line.trim() || line.startsWith('#')) continue;
    if (line.startsWith('case ')) { cases.push({ name: line.slice(5), steps: [] }); continue; }
    const [action, keys] = line.split(':');
    const [what, index, value] = action.trim().split(/\s+/);
    cases.at(-1).steps.push({ what, index: Number(index), value: Number(value),
      expected: keys.split(',').map((k) => k.trim()).filter(Boolean) });
  }
  return cases;
}

// The key events of a recorded session, a `key K` being K down, then up.
const keyEvents = (recording) => recording.split('\n').flatMap((line) => {
  const [command, name] = line.split(' ');
  if (command === 'key') return ['down ' + name, 'up ' + name];
  return command === 'down' || command === 'up' ? [line] : [];
});

describe('gamepad', () => {
  test('the page gives the shared table\'s keys for each step; the session replays natively', { timeout: 180000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    // A standard gamepad of the test's own, as the Gamepad API shows one.
    await page.evaluateOnNewDocument(() => {
      window.plugPad = () => {
        window.pad = { index: 0, id: 'test pad', mapping: 'standard', connected: true, timestamp: 0,
          buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })), axes: [0, 0, 0, 0] };
        window.pads = [window.pad];
      };
      window.plugPad();
      navigator.getGamepads = () => window.pads;
    });
    await page.goto(shared.served.url);
    await pageStarted(page);
    await page.click('#screen');
    await page.keyboard.press('x');  // the title's any key: the menu, where the pad's keys change no screen
    await sleep(500);
    await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));

    const expected = ['down x', 'up x'];
    for (const c of readCases()) {
      for (const step of c.steps) {
        await page.evaluate((s) => {
          if (s.what === 'button') window.pad.buttons[s.index] = { pressed: s.value > 0.5, touched: s.value > 0, value: s.value };
          else if (s.what === 'axis') window.pad.axes[s.index] = s.value;
          else {
            window.pads = [];
            const gone = new Event('gamepaddisconnected');
            gone.gamepad = window.pad;
            window.dispatchEvent(gone);
          }
        }, step);
        await sleep(200);
        expected.push(...step.expected);
      }
      if (!(await page.evaluate(() => window.pads.length))) {
        await page.evaluate(() => { window.plugPad(); window.dispatchEvent(new Event('gamepadconnected')); });
      }
    }
    const shown = await settledPicture(page, 500);
    await page.evaluate(() => { Module.page.downloadText = (name, text) => { window.recorded = text; }; });
    await page.click('#record');
    await page.waitForFunction(() => window.recorded, { timeout: 10000 });
    const recording = (await page.evaluate(() => window.recorded)).replace(/\nquit\n?$/, '\n');
    assert.deepEqual(keyEvents(recording), expected, recording);
    assert.ok(shown.equals(nativePicture(recording)), 'the page and the native replay differ');
    assert.deepEqual(problems, []);
    await page.close();
  });
});
