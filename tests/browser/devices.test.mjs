// The page on phones and tablets, held either way: every control on screen, at least 44 CSS px,
// off the picture and reachable without scrolling; the picture as large as the controls leave;
// the panel behind ⋯ never over Fire, ESC or the sight; the panel and the page's offers each
// closed by one tap and by ESC, in the browser and as the installed app; nothing jumps at the start.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, describe, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';
import {
  box, centreOf, checkPageBoxes, inside, kOffers, launchChromium, openPage, overlaps, pageStarted, panelOpen, servedSite,
  shownButtons, sleep, watchPage,
} from './support.mjs';

const shared = servedSite();

const touchLaptop = (width, height) => ({ viewport: { width, height, deviceScaleFactor: 1, isMobile: false, hasTouch: true,
  isLandscape: width > height }, userAgent: '' });
// The sizes every layout is checked at, both ways; the smallest phone the page is made for, too.
const kSizes = [
  ['360x640', KnownDevices['Galaxy S5'], KnownDevices['Galaxy S5 landscape']],
  ['390x844', KnownDevices['iPhone 12'], KnownDevices['iPhone 12 landscape']],
  ['393x851', KnownDevices['Pixel 5'], KnownDevices['Pixel 5 landscape']],
  ['768x1024', KnownDevices.iPad, KnownDevices['iPad landscape']],
  ['1024x1366', KnownDevices['iPad Pro'], KnownDevices['iPad Pro landscape']],
  ['1280x800', touchLaptop(800, 1280), touchLaptop(1280, 800)],
  ['320x480', touchLaptop(320, 480), touchLaptop(480, 320)],
];

// `app`: a browser that shows the page as the installed app (launchChromium's appUrl).
async function openOn(device, app = null) {
  const problems = [];
  const page = app ? watchPage((await app.browser.pages())[0], problems) : await openPage(shared.chromium.browser, problems);
  await page.emulate(device);
  await page.goto(shared.served.url);
  await pageStarted(page);
  await sleep(200);
  return { page, problems };
}


describe('every control on screen, large enough and off the picture', () => {
  for (const [, portrait, landscape] of kSizes) {
    for (const device of [portrait, landscape]) {
      const { width, height } = device.viewport;
      test(`${width}x${height}`, { timeout: 60000 }, async () => {
        const { page, problems } = await openOn(device);
        const viewport = { width, height };
        const picture = await box(page, '#screen');
        const area = await box(page, '#picture');
        // The picture fills its area one way, and is all the controls leave.
        assert.ok(Math.abs(picture.w - area.w) < 1 || Math.abs(picture.h - area.h) < 1, `picture ${picture.w}x${picture.h} in ${area.w}x${area.h}`);
        assert.ok(Math.abs(picture.w / picture.h - 4 / 3) < 0.01, `picture ${picture.w}x${picture.h}`);
        const buttons = await shownButtons(page);
        assert.ok(buttons.some((b) => b.name === 'fire') && buttons.some((b) => b.name === 'more'), buttons.map((b) => b.name).join());
        for (const b of buttons) {
          assert.ok(b.w >= 44 && b.h >= 44, `${b.name} is ${b.w}x${b.h}`);
          assert.ok(inside(b, viewport), `${b.name} at ${b.x},${b.y} ${b.w}x${b.h} is off the screen`);
          assert.ok(kOffers.has(b.name) || !overlaps(b, picture), `${b.name} covers the picture`);
          assert.ok(b.reached, `${b.name} is covered`);
        }
        for (const [a, b] of buttons.flatMap((a, i) => buttons.slice(i + 1).map((b) => [a, b]))) {
          assert.ok(!overlaps(a, b), `${a.name} and ${b.name} overlap`);
        }
        await page.screenshot({ path: `${process.env.MARVOLANTICA_BROWSER_OUT || shared.site}/devices-${width}x${height}.png` });

        // The panel: its controls on screen, large enough and in reach without scrolling it,
        // never over Fire, ESC, the sight or ⋯.
        await page.tap('#more');
        assert.equal(await panelOpen(page), true, 'the panel did not open');
        const panel = await box(page, '#panel');
        for (const kept of ['#fire', '#give-up', '#sight-pad', '#more']) {
          assert.ok(!overlaps(panel, await box(page, kept)), `the panel covers ${kept}`);
        }
        const inPanel = await page.$$eval('#panel button', (list) => list.filter((b) => b.getClientRects().length > 0)
          .map((b) => { const r = b.getBoundingClientRect(); return { name: b.id, x: r.x, y: r.y, w: r.width, h: r.height }; }));
        assert.ok(inPanel.length >= 8, inPanel.map((b) => b.name).join());
        for (const b of inPanel) {
          assert.ok(b.w >= 44 && b.h >= 44, `${b.name} is ${b.w}x${b.h}`);
          assert.ok(inside(b, viewport) && b.y + b.h <= panel.y + panel.h + 0.5, `${b.name} needs scrolling`);
        }
        await page.screenshot({ path: `${process.env.MARVOLANTICA_BROWSER_OUT || shared.site}/devices-${width}x${height}-panel.png` });
        assert.deepEqual(problems, []);
        await page.close();
      });
    }
  }
});

describe('no box of the page traps', () => {
  const devices = [KnownDevices['Galaxy S5'], KnownDevices['Galaxy S5 landscape'], KnownDevices['iPad landscape'],
    touchLaptop(320, 480), touchLaptop(480, 320)];
  for (const device of devices) {
    for (const standalone of [false, true]) {
      const { width, height } = device.viewport;
      test(`${width}x${height}${standalone ? ', installed' : ''}: the panel and the offers close by one tap and by ESC; Fire and ESC reachable`,
        { timeout: 120000 }, async () => {
          const app = standalone ? await launchChromium(shared.served.url) : null;
          after(async () => {
            if (!app) return;
            await app.browser.close();
            fs.rmSync(app.userDataDir, { recursive: true, force: true });
          });
          const { page, problems } = await openOn(device, app);
          if (standalone) assert.equal(await page.evaluate(() => matchMedia('(display-mode: standalone)').matches), true);
          await checkPageBoxes(page, ([x, y]) => page.touchscreen.tap(x, y), `${width}x${height}`);

          // Touch switched off and on from the panel: the switch stays in reach, and the panel is
          // closed, or closed by one tap on ⋯.
          await page.tap('#more');
          await page.tap('#touch-toggle');
          await sleep(100);
          assert.equal(await page.evaluate(() => document.body.classList.contains('touch')), false);
          const [x, y] = await centreOf(page, '#touch-toggle');
          assert.equal(await page.evaluate((x, y) => document.elementFromPoint(x, y)?.id, x, y), 'touch-toggle', 'Touch is out of reach');
          await page.touchscreen.tap(x, y);
          await sleep(100);
          assert.equal(await page.evaluate(() => document.body.classList.contains('touch')), true);
          if (await panelOpen(page)) await page.tap('#more');
          assert.equal(await panelOpen(page), false, 'the panel stays open');
          await page.evaluate(() => localStorage.removeItem('marvolantica-touch'));
          assert.deepEqual(problems, []);
          await page.close();
        });
    }
  }
});

describe('the notice of a stopped game', () => {
  for (const device of [touchLaptop(480, 320), touchLaptop(320, 480), KnownDevices['Galaxy S5 landscape']]) {
    const { width, height } = device.viewport;
    test(`${width}x${height}: "Start again" on screen and in reach under a long message`, { timeout: 60000 }, async () => {
      const { page, problems } = await openOn(device);
      await page.focus('#screen');
      for (const key of ['x', 's', 'x']) { await page.keyboard.press(key); await sleep(300); }
      await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 60000 });
      // As long as an error's message may be.
      await page.$eval('#notice-text', (e) => { e.textContent = 'Input past end of file (vehic.zel, line 12) '.repeat(12) + e.textContent; });
      const again = await page.$eval('#again', (b) => {
        const r = b.getBoundingClientRect();
        return { x: r.x, y: r.y, w: r.width, h: r.height, reached: b.contains(document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2)) };
      });
      assert.ok(inside(again, { width, height }) && again.w >= 44 && again.h >= 44 && again.reached,
        `Start again at ${again.x},${again.y} ${again.w}x${again.h}${again.reached ? '' : ', covered'}`);
      assert.ok(overlaps(await box(page, '#notice'), await box(page, '#picture')) &&
        !overlaps(await box(page, '#notice'), await box(page, '#fire')), 'the notice is off its picture');
      await page.tap('#again');
      await page.waitForFunction(() => document.getElementById('notice').hidden, { timeout: 30000 });
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

describe('nothing jumps at the start', () => {
  for (const device of [KnownDevices['Pixel 5'], KnownDevices['Pixel 5 landscape'], { viewport: { width: 1280, height: 800 }, userAgent: '' }]) {
    const { width, height } = device.viewport;
    test(`${width}x${height}: the canvas has its size before the first picture; layout shift under 0.1`, { timeout: 60000 }, async () => {
      const problems = [];
      const page = await openPage(shared.chromium.browser, problems);
      await page.emulate(device);
      await page.evaluateOnNewDocument(() => {
        window.shifts = [];
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.shifts.push(entry.value);
        }).observe({ type: 'layout-shift', buffered: true });
        // The canvas's box as the page is first laid out, before the game draws.
        document.addEventListener('DOMContentLoaded', () => {
          const r = document.getElementById('screen').getBoundingClientRect();
          window.firstBox = [r.x, r.y, r.width, r.height];
        });
      });
      await page.goto(shared.served.url);
      await pageStarted(page);
      await sleep(1500);
      const { shifts, firstBox, lastBox } = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { shifts: window.shifts, firstBox: window.firstBox, lastBox: [r.x, r.y, r.width, r.height] };
      });
      const total = shifts.reduce((a, b) => a + b, 0);
      console.log(`# ${width}x${height}: layout shift ${total.toFixed(4)} (${shifts.length} shifts)`);
      assert.ok(total < 0.1, `layout shift ${total}`);
      for (let i = 0; i < 4; ++i) assert.ok(Math.abs(firstBox[i] - lastBox[i]) < 1.5, `canvas ${firstBox} then ${lastBox}`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});
