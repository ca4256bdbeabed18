// A gamepad in the page, with the window's mapping: each control presses its key, the d-pad and
// the stick on one key press it once, and the session replays natively.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';
import {
  copySite, launchChromium, nativePicture, openPage, serve, settledPicture, sleep, waitForPicture,
  servedSite,
} from './support.mjs';

const shared = servedSite();

describe('gamepad', () => {
  test('buttons and the stick press the window\'s keys; the session replays natively', { timeout: 120000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    // A standard gamepad of the test's own, as the Gamepad API shows one.
    await page.evaluateOnNewDocument(() => {
      window.pad = { index: 0, id: 'test pad', mapping: 'standard', connected: true, timestamp: 0,
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })), axes: [0, 0, 0, 0] };
      navigator.getGamepads = () => [window.pad];
    });
    await page.goto(shared.served.url);
    await page.waitForFunction(() => Module.page && Module.page.firstPresent() > 0, { timeout: 30000 });
    await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
    const presses = async (...changes) => {
      for (const [what, index, value] of changes) {
        await page.evaluate((w, i, v) => {
          if (w === 'button') window.pad.buttons[i] = { pressed: v > 0.5, touched: v > 0, value: v };
          else window.pad.axes[i] = v;
        }, what, index, value);
        await sleep(250);
      }
    };
    // The right trigger is ENTER: the title's any key. Start is P: the menu's sun.
    await presses(['button', 7, 1], ['button', 7, 0]);
    const menu = nativePicture('wait 5\nkey ENTER\nwait 5');
    await waitForPicture(page, menu, 'the menu');
    await presses(['button', 9, 1], ['button', 9, 0]);
    await waitForPicture(page, nativePicture('wait 5\nkey ENTER\nwait 5\nkey p\nwait 2'), 'the menu with the next sun');

    await page.click('#screen');
    await page.keyboard.press('a');
    await sleep(1000);
    // The stick and the d-pad up together: one UP, released when the last lets go.
    await presses(['axis', 1, -0.9], ['button', 12, 1], ['axis', 1, -0.3], ['button', 12, 0], ['axis', 1, 0]);
    await presses(['button', 4, 1], ['button', 4, 0], ['button', 0, 1], ['button', 0, 0], ['button', 2, 1], ['button', 2, 0]);
    await presses(['button', 9, 1], ['button', 9, 0]);
    const shown = await settledPicture(page, 500);
    await page.evaluate(() => { Module.page.downloadText = (name, text) => { window.recorded = text; }; });
    await page.click('#record');
    await page.waitForFunction(() => window.recorded, { timeout: 10000 });
    const recording = (await page.evaluate(() => window.recorded)).replace(/\nquit\n?$/, '\n');
    const lines = recording.split('\n');
    for (const key of ['ENTER', 'p', 'z', 'SPACE', 'v']) assert.ok(lines.includes('down ' + key) || lines.includes('key ' + key), `no ${key}:\n${recording}`);
    assert.equal(lines.filter((l) => l === 'down UP').length, 1, recording);
    const up = lines.indexOf('up UP');
    assert.ok(up > lines.indexOf('down UP'), recording);
    // UP stays down until the d-pad lets go, though the stick came back under half way before.
    assert.ok(lines.slice(lines.indexOf('down UP'), up).some((l) => /^wait [1-9]/.test(l)), recording);
    assert.ok(shown.equals(nativePicture(recording)), 'the page and the native replay differ');
    assert.deepEqual(problems, []);
    await page.close();
  });
});
