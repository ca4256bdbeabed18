// The page around the picture: sharp at common desktop sizes, the focus shown and never trapped,
// the landmarks and notices a screen reader needs.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import {
  copySite, dataFiles, decodePng, launchChromium, nativePicture, openPage, pageStarted, picture, root, runNative, serve, sleep, waitForPicture,
  servedSite,
} from './support.mjs';

const shared = servedSite();

async function openGame(viewport) {
  const problems = [];
  const page = await openPage(shared.chromium.browser, problems);
  await page.setViewport(viewport);
  await page.goto(shared.served.url);
  await pageStarted(page);
  return { page, problems };
}

// The 16 colours of the game, as the headless host's pictures hold them.
function paletteColours() {
  const run = runNative('shot p.png\n', ['p.png']);
  const { palette } = decodePng(run.files['p.png']);
  const colours = new Set();
  for (let i = 0; i + 2 < palette.length; i += 3) colours.add((palette[i] << 16) | (palette[i + 1] << 8) | palette[i + 2]);
  return colours;
}

describe('sharp at common laptop sizes', () => {
  const menu = nativePicture('wait 5\nkey x\nwait 5');
  const colours = paletteColours();
  for (const [width, height] of [[1280, 800], [1366, 768]]) {
    test(`${width}x${height}: the menu has whole pixel rows and mostly exact colours`, { timeout: 60000 }, async () => {
      const { page, problems } = await openGame({ width, height });
      await page.click('#screen');
      await page.keyboard.press('x');
      await waitForPicture(page, menu, 'the menu');
      await sleep(300);
      const box = await (await page.$('#screen')).boundingBox();
      const rows = await page.$eval('#screen', (c) => c.height / 350);
      assert.ok(rows >= 2, `${rows} whole pixels a row`);
      assert.ok(box.height >= height - 1, `the picture is ${box.height} px high of ${height}: the page takes the rest`);
      const shot = decodePng(Buffer.from(await page.screenshot({ clip: box, type: 'png' })));
      const channels = shot.pixels.length / (shot.width * shot.height);
      let exact = 0;
      for (let i = 0; i < shot.pixels.length; i += channels) {
        const rgb = (shot.pixels[i] << 16) | (shot.pixels[i + 1] << 8) | shot.pixels[i + 2];
        if (colours.has(rgb)) ++exact;
      }
      const share = exact / (shot.width * shot.height);
      fs.writeFileSync(`${process.env.MARVOLANTICA_BROWSER_OUT || shared.site}/menu-${width}x${height}.png`, await page.screenshot());
      console.log(`# ${width}x${height}: ${(share * 100).toFixed(1)}% exact, ${rows} canvas rows a row`);
      assert.ok(share >= 0.75, `${(share * 100).toFixed(1)}% of the menu's pixels are exact colours`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

describe('starting and focus', () => {
  test('a line says how to start; the focus shows; Tab leaves the picture and a cue says how to come back',
    { timeout: 60000 }, async () => {
      const { page, problems } = await openGame({ width: 1024, height: 768 });
      assert.equal(await page.$eval('#start', (e) => !e.hidden && e.offsetHeight > 0), true, 'no start line');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      assert.notEqual(await page.$eval('#screen', (e) => getComputedStyle(e).boxShadow), 'none', 'no focus ring');
      assert.equal(await page.$eval('#cue', (e) => e.hidden), true);

      await page.keyboard.press('Tab');
      assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab stayed in the picture');
      assert.equal(await page.$eval('#cue', (e) => e.hidden), false, 'no cue while keys go elsewhere');
      // Keys now go to the page, not to the game: the title stays.
      const menu = nativePicture('wait 5\nkey x\nwait 5');
      await page.keyboard.press('x');
      await sleep(1000);
      assert.ok(!(await picture(page)).equals(menu), 'a key reached the game without the focus');

      // "Your own data" is a button in the tab order.
      const reached = [];
      for (let i = 0; i < 12 && !reached.includes('data-button'); ++i) {
        reached.push(await page.evaluate(() => document.activeElement.id));
        await page.keyboard.press('Tab');
      }
      reached.push(await page.evaluate(() => document.activeElement.id));
      assert.ok(reached.includes('data-button'), 'own data out of reach: ' + reached.join(' '));

      await page.click('#screen');
      assert.equal(await page.$eval('#cue', (e) => e.hidden), true);
      await page.keyboard.press('x');
      await waitForPicture(page, menu, 'the menu');
      assert.equal(await page.$eval('#start', (e) => e.hidden), true, 'the start line stays after the start');
      assert.deepEqual(problems, []);
      await page.close();
    });

  test('landmarks and notices: main, h1, an alert for the end and errors, a status line', { timeout: 30000 }, async () => {
    const { page, problems } = await openGame({ width: 1024, height: 768 });
    const found = await page.evaluate(() => ({
      main: document.querySelectorAll('main').length,
      h1: document.querySelector('h1')?.textContent,
      notice: document.getElementById('notice').getAttribute('role'),
      status: document.getElementById('status').getAttribute('role'),
      unnamed: [...document.querySelectorAll('button')].filter((b) => !(b.getAttribute('aria-label') || b.textContent.trim())).length,
    }));
    assert.deepEqual(found, { main: 1, h1: 'Marvolantica', notice: 'alert', status: 'status', unnamed: 0 });
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('your own data', () => {
  const files = Object.fromEntries(dataFiles.map((name) => [name, fs.readFileSync(path.join(root, 'data', name), 'latin1')]));
  const cases = [
    { what: 'all four good', give: files, says: /bien · all well/, problem: false },
    { what: 'one missing', give: { ...files, 'vehic.zel': undefined }, says: /faltan · missing: vehic\.zel/, problem: true },
    { what: 'one faulty', give: { ...files, 'opciones.zel': '40\r\n' }, says: /Input past end of file \(opciones\.zel, line 2\)/, problem: true },
    { what: 'another name', give: { ...files, 'notes.txt': 'x' }, says: /no usados · not used: notes\.txt.*bien/, problem: false },
    { what: 'one name twice, in two letter cases', give: { ...files, 'MODOS.ZEL': files['modos.zel'] },
      says: /two files for one name: modos\.zel, MODOS\.ZEL \(ninguno usado · none used\)/, problem: true },
  ];
  test('files dropped on the page are checked at once by the game\'s reader, naming what is wrong', { timeout: 60000 }, async () => {
    const { page, problems } = await openGame({ width: 1024, height: 768 });
    for (const c of cases) {
      const given = Object.entries(c.give).filter(([, text]) => text !== undefined);
      await page.evaluate((list) => {
        const transfer = new DataTransfer();
        for (const [name, text] of list) transfer.items.add(new File([Uint8Array.from(text, (ch) => ch.charCodeAt(0))], name));
        for (const type of ['dragover', 'drop']) {
          document.getElementById('picture').dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }
      }, given);
      await page.waitForFunction(() => /Own data/.test(document.getElementById('status').textContent), { timeout: 10000 });
      const status = await page.$eval('#status', (e) => [e.textContent, e.classList.contains('problem')]);
      assert.match(status[0], c.says, c.what);
      assert.equal(status[1], c.problem, c.what);
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
});
