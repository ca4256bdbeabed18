// The page in Debian's Firefox ESR, driven over WebDriver BiDi: from the title to a battle and
// back by keys, the same pictures as the headless host; by real touch (BiDi's touch input: Firefox
// here emulates no touch screen, so the page's controls come with the first touch, or as the
// player switches them on) the walk's key steps, the touch layout at every size of the list, and
// every box of the page opened and closed; offline after one visit, and Continue after a reload.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, describe, test } from 'node:test';
import {
  afterPictures, bidiTouch, box, checkPageBoxes, copySite, inside, kOffers, launchFirefox, nativePicture, overlaps, pageStarted,
  panelOpen, picture, serve, settledPicture, shownButtons, sleep, waitForPicture, watchPage,
} from './support.mjs';

let site, served, firefox;
before(async () => {
  site = copySite();
  served = await serve(site);
  firefox = await launchFirefox();
});
after(async () => {
  await firefox?.browser.close();
  served?.server.close();
  for (const dir of [site, firefox?.userDataDir]) if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// `touch`: the touch controls on, off, or (null) as the page finds the device.
async function openGame(viewport, touch = false) {
  const problems = [];
  const page = watchPage(await firefox.browser.newPage(), problems);
  await page.setViewport(viewport);
  await page.goto(served.url);
  await page.evaluate((on) => {
    if (on === null) localStorage.removeItem('marvolantica-touch');
    else localStorage.setItem('marvolantica-touch', on ? '1' : '0');
  }, touch);
  await page.reload();
  await pageStarted(page);
  return { page, problems };
}
async function savedSession(page) {
  await page.evaluate(() => { window.recorded = null; Module.page.downloadText = (name, text) => { window.recorded = text; }; });
  await page.evaluate(() => document.getElementById('record').click());
  await page.waitForFunction(() => window.recorded, { timeout: 10000 });
  return (await page.evaluate(() => window.recorded)).replace(/\nquit\n?$/, '\n');
}
// A finger on a control's centre for `ms`.
async function touch(page, selector, ms = 0) {
  const r = await box(page, selector);
  await bidiTouch(page, r.x + r.w / 2, r.y + r.h / 2, ms);
}

describe('Firefox ESR', () => {
  test('title, menu, a battle turned and fired, ESC to the captured box and back to the menu, by keys', { timeout: 120000 }, async () => {
    const { page, problems } = await openGame({ width: 1280, height: 800 });
    await page.click('#screen');
    await page.keyboard.press('x');
    const menu = nativePicture('wait 5\nkey x\nwait 5');
    await waitForPicture(page, menu, 'the menu');
    await page.keyboard.press('m');
    await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5\nkey m\nwait 2'), 'the menu with the next Modo');
    await page.keyboard.press('a');
    await afterPictures(page, 20);
    await page.keyboard.down('c');
    const turning = await picture(page);
    await afterPictures(page, 15);
    await page.keyboard.up('c');
    assert.ok(!(await picture(page)).equals(turning), 'the view did not turn');
    await page.keyboard.press(' ');  // BiDi's name for the space bar
    await afterPictures(page, 10);
    await page.keyboard.press('Escape');
    const captured = await settledPicture(page, 300);
    const recording = await savedSession(page);
    const lines = recording.split('\n');
    assert.equal(lines.filter((l) => l === 'down c').length, 1, recording);
    assert.ok(lines.some((l) => /^(key|down) SPACE$/.test(l)), 'space fired');
    assert.ok(captured.equals(nativePicture(recording)), 'the page and the native replay end on different pictures');
    for (let i = 0; i < 6 && !(await picture(page)).equals(menu); ++i) {
      await page.keyboard.press('Escape');
      await sleep(400);
    }
    await waitForPicture(page, menu, 'the menu after the battle');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('touch layout at every size: controls on screen, 44 px, off the picture; the panel opens and closes', { timeout: 180000 }, async () => {
    const sizes = [[360, 640], [390, 844], [393, 851], [768, 1024], [1024, 1366], [800, 1280], [320, 480]];
    const { page, problems } = await openGame({ width: 360, height: 640 }, true);
    for (const [width, height] of sizes.flatMap(([w, h]) => [[w, h], [h, w]])) {
      await page.setViewport({ width, height });
      await sleep(300);
      const viewport = { width, height };
      const where = `${width}x${height}`;
      const shot = await box(page, '#screen');
      assert.ok(Math.abs(shot.w / shot.h - 4 / 3) < 0.01, `${where}: picture ${shot.w}x${shot.h}`);
      const buttons = await shownButtons(page);
      assert.ok(buttons.length >= 20, `${where}: ${buttons.length} controls`);
      for (const b of buttons) {
        assert.ok(b.w >= 44 && b.h >= 44, `${where}: ${b.name} is ${b.w}x${b.h}`);
        assert.ok(inside(b, viewport), `${where}: ${b.name} is off the screen`);
        assert.ok(kOffers.has(b.name) || !overlaps(b, shot), `${where}: ${b.name} covers the picture`);
        assert.ok(b.reached, `${where}: ${b.name} is covered`);
      }
      // The panel by touch: never over Fire, ESC, the sight or ⋯, its buttons on screen.
      await touch(page, '#more');
      assert.equal(await panelOpen(page), true, `${where}: the panel did not open`);
      const panel = await box(page, '#panel');
      for (const kept of ['#fire', '#give-up', '#sight-pad', '#more']) {
        assert.ok(!overlaps(panel, await box(page, kept)), `${where}: the panel covers ${kept}`);
      }
      for (const b of await shownButtons(page, '#panel button')) {
        assert.ok(b.w >= 44 && b.h >= 44 && inside(b, viewport), `${where}: ${b.name} at ${b.x},${b.y} ${b.w}x${b.h}`);
      }
      await touch(page, '#more');
      await sleep(100);
      assert.equal(await panelOpen(page), false, `${where}: ⋯ left the panel open`);
    }
    // A touch control pressed with the mouse is its key.
    await page.setViewport({ width: 851, height: 393 });
    await page.click('#screen');
    await page.keyboard.press('x');
    await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5'), 'the menu');
    await page.click('#touch-menu [data-code="KeyM"]');
    await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5\nkey m\nwait 2'), 'the menu with the next Modo');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('by touch: the panel and the offers close by one tap and by ESC, at three sizes', { timeout: 180000 }, async () => {
    const { page, problems } = await openGame({ width: 851, height: 393 }, true);
    for (const [width, height] of [[851, 393], [320, 480], [480, 320]]) {
      await page.setViewport({ width, height });
      await sleep(300);
      await checkPageBoxes(page, ([x, y]) => bidiTouch(page, x, y), `${width}x${height}`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('by touch: the first touch shows the controls; a battle fired, given up by a held ESC, its box passed by taps',
    { timeout: 120000 }, async () => {
      const { page, problems } = await openGame({ width: 851, height: 393 }, null);
      assert.equal(await page.evaluate(() => document.body.classList.contains('touch')), false, 'touch controls with no touch');
      await touch(page, '#screen');
      const menu = nativePicture('wait 5\nkey ENTER\nwait 5');
      await waitForPicture(page, menu, 'the menu');
      assert.equal(await page.evaluate(() => document.body.classList.contains('touch')), true, 'no touch controls after a touch');
      await touch(page, '#touch-menu [data-code="KeyA"]');
      await afterPictures(page, 20);
      await touch(page, '#fire');
      await afterPictures(page, 10);
      await touch(page, '#give-up', 100);  // a slip: nothing, and the hint says how
      await afterPictures(page, 5);
      assert.equal(await page.$eval('#hint', (e) => !e.hidden), true, 'no hint');
      await touch(page, '#more');
      assert.equal(await panelOpen(page), true, 'the panel did not open');
      await touch(page, '#more');
      assert.equal(await panelOpen(page), false, 'the panel did not close');
      await touch(page, '#give-up', 1100);
      const captured = await settledPicture(page, 500);
      const recording = await savedSession(page);
      const lines = recording.split('\n');
      // The tap on the title and the held ESC are the two presses of ESC.
      const presses = (key) => lines.filter((l) => l === 'down ' + key || l === 'key ' + key).length;
      assert.deepEqual(['a', 'SPACE', 'ESC'].map(presses), [1, 1, 2], recording);
      assert.ok(captured.equals(nativePicture(recording)), 'the page and the native replay end on different pictures');
      await touch(page, '#give-up');
      await sleep(700);
      for (let i = 0; i < 4 && !(await picture(page)).equals(menu); ++i) {
        await touch(page, '#screen');
        await sleep(700);
      }
      await waitForPicture(page, menu, 'the menu after the battle');
      assert.deepEqual(problems, []);
      await page.close();
    });

  test('after one visit it plays with the server gone, and Continue gives the picture before the reload', { timeout: 120000 }, async () => {
    const { page, problems } = await openGame({ width: 1024, height: 768 });
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
    await page.click('#screen');
    for (const key of ['x', 'm', 'e', 'a']) { await page.keyboard.press(key); await sleep(150); }
    await afterPictures(page, 10);
    await page.keyboard.down('c');
    await afterPictures(page, 12);
    await page.keyboard.up('c');
    await page.keyboard.press('p');
    const left = await settledPicture(page, 500);
    await sleep(2500);  // the session is kept once a second

    const port = served.server.address().port;
    served.server.closeAllConnections();
    await new Promise((resolve) => served.server.close(resolve));
    await page.reload();
    await pageStarted(page);
    await page.waitForFunction(() => !document.getElementById('resume').hidden, { timeout: 10000 });
    await page.click('#continue');
    await waitForPicture(page, left, 'the picture before the reload, offline');
    await page.keyboard.press('x');  // the pause ends; the battle goes on
    await afterPictures(page, 10);
    assert.ok(!(await picture(page)).equals(left), 'the battle did not go on');
    await new Promise((resolve) => served.server.listen(port, '127.0.0.1', resolve));
    assert.deepEqual(problems, []);
    await page.close();
  });
});
