// Played by touch alone on emulated phones: the controls stand beside or under the picture, each
// names its key, and a whole walk from the title through a battle and back to the menu works;
// a swipe across the picture never leaves the page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';
import {
  copySite, launchChromium, nativePicture, openPage, pageStarted, picture, runNative, serve, settledPicture, sleep, waitForPicture,
  servedSite,
} from './support.mjs';

const shared = servedSite();

const kKeys = ['z', 'c', 'v', 'b', 'n', 'UP', 'DOWN', 'LEFT', 'RIGHT', 'SPACE', 'p', 'F1', 'ESC', 'm', 'e', 'u', 'l', 'a', 's'];

async function openOn(device) {
  const problems = [];
  const page = await openPage(shared.chromium.browser, problems);
  await page.emulate(KnownDevices[device]);
  await page.goto('about:blank');  // a page to go back to, for a swipe that would navigate
  await page.goto(shared.served.url);
  await pageStarted(page);
  await page.waitForFunction(() => document.querySelector('[data-code="KeyZ"]').dataset.key, { timeout: 10000 });
  return { page, problems };
}

const rect = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height };
});
const overlaps = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;

// A finger on a control for `ms`, at its centre.
async function hold(page, selector, ms) {
  const r = await rect(page, selector);
  const touch = await page.touchscreen.touchStart(r.x + r.w / 2, r.y + r.h / 2);
  await sleep(ms);
  await touch.end();
}
const control = (group, key) => `#${group} [data-key="${key}"]`;

// The right end of the ammunition gauge (colour 11, rows 25-30 from x 150).
function ammunitionEnd(rgba) {
  let end = 0;
  for (let y = 25; y <= 30; ++y) {
    for (let x = 150; x <= 352; ++x) {
      const i = (y * 640 + x) * 4;
      if (rgba[i] === 0x55 && rgba[i + 1] === 0xff && rgba[i + 2] === 0xff) end = Math.max(end, x);
    }
  }
  return end;
}

// A session up to the first screen of an ending, and how many presses of ESC pass its screens
// back to the menu: the golden scripts' own endings (captured after giving up; sunk; the mission
// complete, with its ceremony).
function endingOf(file, givenUp) {
  const lines = fs.readFileSync(new URL(`../golden/scripts/${file}`, import.meta.url), 'utf8').split('\n')
    .filter((l) => !/^(shot|text) /.test(l));
  const escapes = lines.map((l, i) => (l === 'key ESC' ? i : -1)).filter((i) => i >= 0);
  const cut = escapes[givenUp ? 1 : 0];
  return { session: lines.slice(0, cut).join('\n') + '\n', presses: escapes.length - (givenUp ? 1 : 0) };
}

describe('touch controls on phones', () => {
  for (const device of ['Pixel 5 landscape', 'iPhone 12 landscape', 'Pixel 5', 'iPhone 12']) {
    test(`${device}: every control names its key, none covers the picture`, { timeout: 60000 }, async () => {
      const { page, problems } = await openOn(device);
      const controls = await page.$$eval('[data-key]', (list) => list.map((e) => {
        const r = e.getBoundingClientRect();
        return { key: e.dataset.key, label: e.getAttribute('aria-label'), r: { x: r.x, y: r.y, w: r.width, h: r.height } };
      }));
      assert.deepEqual([...new Set(controls.map((c) => c.key))].sort(), [...kKeys].sort());
      const canvas = await rect(page, '#screen');
      const viewport = page.viewport();
      for (const c of controls) {
        assert.ok(c.label, `${c.key} has no aria-label`);
        assert.ok(c.r.w >= 40 && c.r.h >= 40, `${c.key} is ${c.r.w}x${c.r.h}, too small for a finger`);
        assert.ok(!overlaps(c.r, canvas), `${c.key} covers the picture`);
        assert.ok(c.r.x >= 0 && c.r.y >= 0 && c.r.x + c.r.w <= viewport.width + 0.5 && c.r.y + c.r.h <= viewport.height + 0.5,
          `${c.key} is off the screen`);
        if (viewport.height > viewport.width) assert.ok(c.r.y >= canvas.y + canvas.h - 0.5, `${c.key} is not under the picture`);
      }
      // The picture keeps its whole height in landscape and its whole width in portrait.
      if (viewport.width > viewport.height) assert.ok(canvas.h >= viewport.height - 1, `picture ${canvas.w}x${canvas.h}`);
      else assert.ok(canvas.w >= viewport.width - 1, `picture ${canvas.w}x${canvas.h}`);
      const style = await page.$eval('#stage', (e) => [getComputedStyle(e).touchAction, getComputedStyle(document.body).overscrollBehaviorX]);
      assert.deepEqual(style, ['none', 'none']);
      await page.screenshot({ path: `${process.env.MARVOLANTICA_BROWSER_OUT || shared.site}/touch-${device.replace(/ /g, '-')}.png` });
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  test('instant taps: every tap on fire is a shot, however short', { timeout: 120000 }, async () => {
    const { page, problems } = await openOn('Pixel 5');
    await page.tap('#screen');
    await sleep(300);
    await hold(page, control('touch-menu', 'a'), 100);
    await page.waitForFunction(() => Module.page.presents() > 30, { timeout: 60000 });
    const fire = await rect(page, control('touch-act', 'SPACE'));
    const kTaps = 12;
    for (let i = 0; i < kTaps; ++i) {
      const finger = await page.touchscreen.touchStart(fire.x + fire.w / 2, fire.y + fire.h / 2);
      await finger.end();
      await sleep(10 + (i % 3) * 20);
    }
    await sleep(500);
    await hold(page, control('touch-act', 'p'), 100);
    const shown = await settledPicture(page, 500);
    await page.evaluate(() => { Module.page.downloadText = (name, text) => { window.recorded = text; }; });
    await page.tap('#more');
    await page.tap('#record');
    await page.waitForFunction(() => window.recorded, { timeout: 10000 });
    const recording = (await page.evaluate(() => window.recorded)).replace(/\nquit\n?$/, '\n');
    const shots = recording.split('\n').filter((l) => l === 'key SPACE' || l === 'down SPACE').length;
    assert.equal(shots, kTaps, recording);
    assert.ok(shown.equals(nativePicture(recording)), 'the page and the native replay differ');
    assert.deepEqual(problems, []);
    await page.close();
  });

  for (const device of ['Pixel 5', 'iPhone 12']) {
    test(`${device}: by touch alone from the title through a battle and back to the menu`, { timeout: 180000 }, async () => {
      const { page, problems } = await openOn(device);
      const presents = () => page.evaluate(() => Module.page.presents());
      const afterPictures = async (n) => {
        const start = await presents();
        await page.waitForFunction((until) => Module.page.presents() >= until, { timeout: 60000 }, start + n);
      };

      // A tap on the picture is the key the title waits for; a setting changes by its button.
      await page.tap('#screen');
      const menu = nativePicture('wait 5\nkey ENTER\nwait 5');
      await waitForPicture(page, menu, 'the menu');
      await hold(page, control('touch-menu', 'm'), 150);
      await waitForPicture(page, nativePicture('wait 5\nkey ENTER\nwait 5\nkey m\nwait 2'), 'the menu with the next Modo');

      // The battle: turn, aim, fire; the ammunition gauge falls.
      await hold(page, control('touch-menu', 'a'), 150);
      await afterPictures(10);
      const before = await picture(page);
      const turn = await rect(page, control('touch-aim', 'z'));
      const aim = await rect(page, control('touch-aim', 'UP'));
      // Two fingers at once: the view turns while the sight moves.
      const first = await page.touchscreen.touchStart(turn.x + turn.w / 2, turn.y + turn.h / 2);
      const second = await page.touchscreen.touchStart(aim.x + aim.w / 2, aim.y + aim.h / 2);
      await afterPictures(12);
      await second.end();
      await first.end();
      const fullGauge = ammunitionEnd(before);
      const fireStart = await presents();
      const fire = await rect(page, control('touch-act', 'SPACE'));
      const finger = await page.touchscreen.touchStart(fire.x + fire.w / 2, fire.y + fire.h / 2);
      await page.waitForFunction((n) => Module.page.presents() >= n, { timeout: 60000 }, fireStart + 30);
      await finger.end();
      await afterPictures(3);
      const fired = await picture(page);
      assert.ok(fullGauge > 300, `no ammunition gauge found (${fullGauge})`);
      assert.ok(ammunitionEnd(fired) < fullGauge, `the gauge stayed at ${fullGauge}`);

      // Pause, and any key (a tap on the picture) goes on; ESC takes a long press.
      await hold(page, control('touch-act', 'p'), 150);
      const paused = await settledPicture(page, 500);
      await sleep(500);
      assert.ok((await picture(page)).equals(paused), 'the battle went on under the pause');
      await page.tap('#screen');
      await afterPictures(5);
      await hold(page, control('touch-act', 'ESC'), 100);  // a slip: nothing, and the hint says how
      await afterPictures(5);
      assert.equal(await page.$eval('#hint', (e) => !e.hidden && e.getBoundingClientRect().height > 0), true, 'no hint');
      await page.tap('#screen');  // nor is a tap on the picture
      await afterPictures(5);

      // Swipes across the picture neither scroll nor go back a page.
      const area = await rect(page, '#screen');
      for (const [from, to] of [[0.1, 0.9], [0.9, 0.1]]) {
        const swipe = await page.touchscreen.touchStart(area.x + area.w * from, area.y + area.h / 2);
        for (let step = 1; step <= 8; ++step) await swipe.move(area.x + area.w * (from + (to - from) * step / 8), area.y + area.h / 2);
        await swipe.end();
      }
      await sleep(500);
      assert.equal(page.url(), shared.served.url);
      assert.equal(await page.evaluate(() => [window.scrollX, window.scrollY].join()), '0,0');

      await hold(page, control('touch-act', 'ESC'), 1100);
      const captured = await settledPicture(page, 500);
      // The session saved by touch replays natively to the very same picture.
      await page.evaluate(() => { Module.page.downloadText = (name, text) => { window.recorded = text; }; });
      await page.tap('#more');
      await page.tap('#record');
      await page.tap('#more');
      await page.waitForFunction(() => window.recorded, { timeout: 10000 });
      const recording = (await page.evaluate(() => window.recorded)).replace(/\nquit\n?$/, '\n');
      for (const key of ['ENTER', 'm', 'a', 'z', 'UP', 'SPACE', 'p', 'ESC']) {
        assert.ok(recording.split('\n').some((l) => l === 'down ' + key || l === 'key ' + key), `no ${key} in\n${recording}`);
      }
      assert.ok(captured.equals(nativePicture(recording)), 'the page and the native replay end on different pictures');
      const text = runNative(recording + 'text end.txt\n', ['end.txt']).files['end.txt'].toString('utf8');
      assert.match(text, /capturado/);

      assert.equal(await page.$eval('#hint', (e) => e.hidden), true, 'the hint stays after the battle');

      // Each screen that follows passes at a single tap: on ESC, then on the picture.
      await page.tap(control('touch-act', 'ESC'));
      await sleep(700);
      for (let i = 0; i < 4 && !(await picture(page)).equals(menu); ++i) {
        await page.tap('#screen');
        await sleep(700);
      }
      await waitForPicture(page, menu, 'the menu after the battle');
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  for (const [device, file, givenUp] of [['Pixel 5', 'defensa_ciudad.script', true], ['Pixel 5 landscape', 'escolta_mar_abierto.script', false],
    ['iPhone 12', 'ataque_islas.script', false]]) {
    test(`${device}: every screen of the ending of ${file} passes at a single tap on the picture`, { timeout: 180000 }, async () => {
      const { page, problems } = await openOn(device);
      const { session, presses } = endingOf(file, givenUp);
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'marvolantica-ending-'));
      fs.writeFileSync(path.join(dir, 'ending.script'), session);
      await (await page.$('#session-file')).uploadFile(path.join(dir, 'ending.script'));
      await waitForPicture(page, nativePicture(session), 'the first screen of the ending');
      const menu = nativePicture('wait 5\nkey ENTER\nwait 5');
      let taps = 0;
      while (taps <= presses && !(await picture(page)).equals(menu)) {
        await page.tap('#screen');
        ++taps;
        await sleep(800);
      }
      await waitForPicture(page, menu, 'the menu after the ending');
      // As few taps as the script's presses of ESC (its last may fall on the menu; a tap while
      // the sinking's tones are still waited out counts for nothing, as a key would).
      console.log(`# ${file}: ${taps} taps, ${presses} presses of ESC in the script`);
      assert.ok(taps >= 1 && taps <= presses + 1, `${taps} taps for ${presses} presses of ESC`);
      assert.equal(await page.$eval('#hint', (e) => e.hidden), true);
      fs.rmSync(dir, { recursive: true, force: true });
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});
