// The browser edition in Debian's Chromium: the same frames as the headless host for every
// script, real key events through the page, the picture at 4:3, no console errors, and the
// page served from a folder of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import {
  copySite, dataFiles, decodePng, differences, launchChromium, nativePicture, openPage, pageStarted, picture, root, runNative,
  scriptOutputs, serve, settledPicture, settledPlace, sleep, tempDir, waitForPicture,
  servedSite,
} from './support.mjs';

const kScriptTimeout = 10 * 60 * 1000;
const artefacts = process.env.MARVOLANTICA_BROWSER_OUT || tempDir('marvolantica-browser-out-');

const shared = servedSite();

// Every golden script, and this suite's own (title, menu, credits, a battle in each scenario).
function scripts() {
  const folders = [path.join(root, 'tests/golden/scripts'), path.join(root, 'tests/browser/scripts')];
  const found = [];
  for (const folder of folders) {
    if (!fs.existsSync(folder)) continue;
    for (const name of fs.readdirSync(folder).sort()) {
      if (name.endsWith('.script')) found.push(path.join(folder, name));
    }
  }
  return found;
}

// Runs a script through the page's test hook; the status, message and files, as base64.
async function runInPage(scriptText, problems) {
  const page = await openPage(shared.chromium.browser, problems);
  await page.evaluateOnNewDocument((text) => { window.marvolanticaScript = { text, clock: 0 }; }, scriptText);
  await page.goto(shared.served.url);
  await page.waitForFunction(() => window.marvolanticaResult, { timeout: kScriptTimeout, polling: 250 });
  const result = await page.evaluate(() => window.marvolanticaResult);
  await page.close();
  return result;
}

function assertSameOutput(name, nativeBytes, pageBytes) {
  assert.ok(nativeBytes, `${name}: the headless host wrote nothing`);
  assert.ok(pageBytes, `${name}: the page wrote nothing`);
  if (name.endsWith('.png')) {
    // The page has no zlib: its PNGs hold the same chunks in stored blocks. Compare what they hold.
    const n = decodePng(nativeBytes), p = decodePng(pageBytes);
    assert.ok(n.header.equals(p.header), `${name}: PNG headers differ`);
    assert.ok(n.palette.equals(p.palette), `${name}: palettes differ`);
    let first = -1;
    for (let i = 0; i < n.pixels.length && first < 0; ++i) if (n.pixels[i] !== p.pixels[i]) first = i;
    assert.equal(first, -1, `${name}: pixels differ, first at x=${first % n.width} y=${Math.floor(first / n.width)}`);
  } else {
    assert.ok(nativeBytes.equals(pageBytes), `${name}: the files differ`);
  }
}

async function sameAsNative(text) {
  const outputs = scriptOutputs(text);
  const native = runNative(text, outputs);
  const problems = [];
  const page = await runInPage(text, problems);
  assert.deepEqual([page.status, page.message || ''], [native.status, native.message]);
  assert.ok(outputs.length > 0 || native.status !== 0, 'the script shows nothing to compare');
  for (const output of outputs) {
    assertSameOutput(output, native.files[output], page.files[output] && Buffer.from(page.files[output], 'base64'));
  }
  assert.deepEqual(problems, []);
}

describe('same frames as the headless host', () => {
  for (const file of scripts()) {
    test(path.relative(root, file), { timeout: kScriptTimeout }, async () => {
      await sameAsNative(fs.readFileSync(file, 'utf8'));
    });
  }
  // The page's script run yields to the browser every 20,000 polls; the game must go on after.
  test('a script long enough to yield to the browser on the way', { timeout: kScriptTimeout }, async () => {
    await sameAsNative('wait 45000\nkey x\nwait 30000\ntext menu.txt\n');
  });
});

describe('real input through the page', () => {
  test('menu, battle keys held and fired, ESC to the captured box; 4:3 on the page; no errors',
    { timeout: 120000 }, async () => {
      const problems = [];
      const page = await openPage(shared.chromium.browser, problems);
      await page.setViewport({ width: 1200, height: 800 });
      await page.goto(shared.served.url);
      await pageStarted(page);
      await page.click('#screen');
      await sleep(500);

      // Any key leaves the title; the menu then is the very menu of the headless host.
      await page.keyboard.press('x');
      await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5'), 'the menu');
      await page.keyboard.press('m');
      await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5\nkey m\nwait 2'), 'the menu with the next Modo');

      // Counted in pictures shown, not in time: a busy machine shows fewer a second.
      const presented = () => page.evaluate(() => Module.page.presents());
      const afterPictures = async (n) => {
        const start = await presented();
        await page.waitForFunction((until) => Module.page.presents() >= until, { timeout: 60000 }, start + n);
      };
      await page.keyboard.press('a');
      await afterPictures(20);
      await page.keyboard.down('c');  // held: the view turns for as long as it is down
      await afterPictures(15);
      await page.keyboard.up('c');
      await page.keyboard.press('Space');
      await afterPictures(10);
      await page.keyboard.press('Escape');
      const shown = await settledPicture(page, 300);  // the box is drawn once; nothing moves after it
      let recording = null;
      await page.evaluate(() => { Module.page.downloadText = (name, text) => { window.recorded = text; }; });
      await page.click('#record');
      await page.waitForFunction(() => window.recorded, { timeout: 10000 });
      recording = await page.evaluate(() => window.recorded);
      fs.writeFileSync(path.join(artefacts, 'session.script'), recording);

      // The page delivered the keys as the game reads them: c went down once and stayed down.
      const lines = recording.split('\n');
      const down = lines.indexOf('down c'), up = lines.indexOf('up c');
      assert.ok(down >= 0 && up > down, 'c held: ' + recording);
      const heldPolls = lines.slice(down + 1, up).filter((l) => l.startsWith('wait ')).reduce((n, l) => n + Number(l.slice(5)), 0);
      assert.ok(heldPolls >= 10, `c held for ${heldPolls} polls only`);
      assert.equal(lines.filter((l) => l === 'down c').length, 1, 'auto-repeat counted as presses');
      assert.ok(lines.some((l) => /^(key|down) SPACE$/.test(l)), 'space fired');
      assert.ok(lines.some((l) => /^(key|down) ESC$/.test(l)), 'ESC pressed');

      // The replayed session ends on the very picture the page shows: the captured box.
      const upTo = recording.replace(/\nquit\n?$/, '\n');
      assert.ok(shown.equals(nativePicture(upTo)), 'the page and the replay end on different pictures');
      const captured = runNative(upTo + '\ntext end.txt\n', ['end.txt']);
      assert.match(captured.files['end.txt'].toString('utf8'), /capturado/);
      // Without c held the same session ends elsewhere: holding it turned the view.
      const withoutC = upTo.replace(/^down c$/m, '# c').replace(/^up c$/m, '# c');
      assert.ok(!nativePicture(withoutC).equals(shown), 'holding c changed nothing');

      // The picture sits at 4:3, centred, with black around it.
      const box = await (await page.$('#screen')).boundingBox();
      assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `picture ${box.width}x${box.height}`);
      const area = await (await page.$('#picture')).boundingBox();
      assert.ok(Math.abs(box.x - area.x - (area.x + area.width - box.x - box.width)) <= 1, 'not centred');
      await page.screenshot({ path: path.join(artefacts, 'page.png') });
      assert.deepEqual(problems, []);
      await page.close();
    });

  test('a sunk ship\'s tones are queued and waited out; the end of the program offers a fresh start',
    { timeout: 300000 }, async () => {
      const problems = [];
      const page = await openPage(shared.chromium.browser, problems);
      await page.goto(shared.served.url + '?fps=240');  // the battle until enemy fire sinks a wooden hull, fast
      await pageStarted(page);
      await page.evaluate(() => {
        const queue = Module.page.queueSamples;
        window.samplesQueued = 0;
        Module.page.queueSamples = (samples) => { window.samplesQueued += samples.length; queue(samples); };
        Module.page.downloadText = (name, text) => { window.recorded = text; };
      });
      await page.click('#screen');
      for (const key of ['x', 'c', 'c', 'c', 'a']) await page.keyboard.press(key);

      // The replayed session ends on the picture the page shows, once it stands still.
      const sameAsReplay = async (expectedText) => {
        const shown = await settledPicture(page, 1000);
        await page.evaluate(() => { window.recorded = null; });
        await page.click('#record');
        await page.waitForFunction(() => window.recorded, { timeout: 10000 });
        const upTo = (await page.evaluate(() => window.recorded)).replace(/\nquit\n?$/, '\n');
        const replay = runNative(upTo + 'text end.txt\n', ['end.txt']);
        assert.match(replay.files['end.txt'].toString('utf8'), expectedText);
        const expected = nativePicture(upTo);
        if (!shown.equals(expected)) fs.writeFileSync(path.join(artefacts, 'unequal.script'), upTo);
        assert.ok(shown.equals(expected), `the page and the replay end on different pictures (${String(expectedText)}), ${differences(shown, expected)}`);
      };
      await page.waitForFunction(() => Module.page.presents() > 200, { timeout: 120000 });
      await sameAsReplay(/hundido/);

      // Twenty explosions, each held by an inaudible tone of 2 ticks: all of them are queued as
      // silence, and the game waits for them (at least all but the two the queue holds ahead).
      const rate = await page.evaluate(() => Module.page.audioRate());
      assert.ok(rate > 0, 'no audio');
      const tone = Math.floor(2 / 18.2 * rate);
      const escAt = Date.now();
      await page.keyboard.press('Escape');
      await page.waitForFunction((n) => window.samplesQueued >= n, { timeout: 120000, polling: 50 }, 20 * tone - 20);
      const seconds = (Date.now() - escAt) / 1000;
      assert.ok(seconds >= 17 * 2 / 18.2, `the explosions took ${seconds} s only`);

      // Back to the menu, leave, any key after the credits: the program ends; a key starts it again.
      await page.keyboard.press('Escape');
      await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5'), 'the menu after the battle');
      await page.keyboard.press('s');
      await page.keyboard.press('x');
      await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 60000 });
      assert.match(await page.$eval('#notice-text', (e) => e.textContent), /Fin del juego/);
      await page.keyboard.press('x');
      await page.waitForFunction(() => document.getElementById('notice').hidden, { timeout: 10000 });
      assert.deepEqual(problems, []);
      await page.close();
    });

  test('the page\'s controls: Alt+Enter, screenshots, a hidden tab; the game\'s keys stay with the game',
    { timeout: 120000 }, async () => {
      const problems = [];
      const page = await openPage(shared.chromium.browser, problems);
      await page.goto(shared.served.url);
      await pageStarted(page);
      await page.evaluate(() => {
        window.notPrevented = [];
        window.addEventListener('keydown', (e) => { if (!e.defaultPrevented) window.notPrevented.push(e.code); });
      });
      await page.click('#screen');
      for (const key of ['Space', 'ArrowDown', 'PageDown', 'F1', 'Backspace', 'x']) await page.keyboard.press(key);
      assert.deepEqual(await page.evaluate(() => window.notPrevented), []);

      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', { timeout: 10000 });
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
      await page.waitForFunction(() => !document.fullscreenElement, { timeout: 10000 });

      // The screenshot button downloads the picture at 4:3, numbered.
      const downloads = tempDir('marvolantica-downloads-');
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await settledPlace(page, '#shot');
      await page.click('#shot');
      let shot = null;
      for (const deadline = Date.now() + 20000; !shot && Date.now() < deadline; await sleep(100)) {
        shot = fs.readdirSync(downloads).find((name) => /^marvolantica-\d{3}\.png$/.test(name));
      }
      assert.ok(shot, 'no screenshot downloaded');
      await sleep(200);
      const png = decodePng(fs.readFileSync(path.join(downloads, shot)));
      assert.deepEqual([png.width, png.height], [1280, 960]);
      fs.rmSync(downloads, { recursive: true, force: true });

      // A hidden tab holds the battle still: no picture is made while it is hidden, and the
      // battle goes on when it is seen again.
      await page.keyboard.press('a');
      const presents = () => page.evaluate(() => Module.page.presents());
      const shownAt = await presents();
      await page.waitForFunction((n) => Module.page.presents() > n + 5, { timeout: 30000 }, shownAt);
      const other = await shared.chromium.browser.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.hidden, { timeout: 10000 });
      await sleep(200);
      const hiddenAt = await presents();
      await sleep(1000);
      assert.equal(await presents(), hiddenAt, 'pictures made in a hidden tab');
      await other.close();
      await page.bringToFront();
      await page.waitForFunction((n) => Module.page.presents() > n + 5, { timeout: 30000 }, hiddenAt);
      assert.deepEqual(problems, []);
      await page.close();
    });

  test('?lang=en and the language switch: the game in English, remembered, and saved sessions say so',
    { timeout: 120000 }, async () => {
      const problems = [];
      const page = await openPage(shared.chromium.browser, problems);
      const english = nativePicture('lang en\nwait 5\nkey x\nwait 5');
      const spanish = nativePicture('wait 5\nkey x\nwait 5');
      const menuAfterLoad = async (expected, what) => {
        await pageStarted(page);
        await page.click('#screen');
        await page.keyboard.press('x');
        await waitForPicture(page, expected, what);
      };
      await page.goto(shared.served.url + '?lang=en');
      await menuAfterLoad(english, 'the English menu for ?lang=en');
      await page.evaluate(() => { Module.page.downloadText = (name, text) => { window.recorded = text; }; });
      await page.click('#record');
      await page.waitForFunction(() => window.recorded, { timeout: 10000 });
      const recording = await page.evaluate(() => window.recorded);
      assert.equal(recording.split('\n').find((l) => l && !l.startsWith('#')), 'lang en', recording);

      // ?lang is for one visit; the switch is remembered.
      await page.goto(shared.served.url);
      await menuAfterLoad(spanish, 'the Spanish menu without ?lang');
      assert.equal(await page.$eval('#language', (b) => b.textContent), 'English');
      await Promise.all([page.waitForNavigation(), page.click('#language')]);
      await menuAfterLoad(english, 'the English menu after the switch');
      await page.goto(shared.served.url);
      await menuAfterLoad(english, 'the English menu, remembered');
      assert.equal(await page.$eval('#language', (b) => b.textContent), 'Español');
      await Promise.all([page.waitForNavigation(), page.click('#language')]);
      await menuAfterLoad(spanish, 'the Spanish menu after switching back');
      assert.deepEqual(problems, []);
      await page.close();
    });

  test('the page opened straight from disk plays too', { timeout: 60000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    await page.goto('file://' + path.join(shared.site, 'index.html'));
    await pageStarted(page);
    await page.click('#screen');
    await page.keyboard.press('x');
    await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5'), 'the menu');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('own data files: a faulty one gives the desktop game\'s report on the page', { timeout: 60000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    await page.goto(shared.served.url);
    await pageStarted(page);
    const dir = tempDir('marvolantica-own-data-');
    for (const name of dataFiles) fs.copyFileSync(path.join(root, 'data', name), path.join(dir, name));
    fs.writeFileSync(path.join(dir, 'opciones.zel'), '40\r\n');  // ends before its second number
    const input = await page.$('#data');
    await input.uploadFile(...dataFiles.map((name) => path.join(dir, name)));
    await page.waitForFunction(() => !document.getElementById('default-data').hidden, { timeout: 10000 });
    await page.click('#screen');
    await sleep(300);
    await page.keyboard.press('x');
    await sleep(300);
    await page.keyboard.press('a');
    await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
    const notice = await page.$eval('#notice-text', (e) => e.textContent);

    // The same report, read from the same faulty file beside the native program.
    const native = runNative('wait 5\nkey x\nwait 5\nkey a\nwait 50\n', [], 0, dir);
    assert.equal(native.status, 1);
    assert.equal(notice.split('\n')[0], native.message);
    // Start again with the game's own data: the title comes back.
    await page.click('#default-data');
    await page.waitForFunction(() => document.getElementById('notice').hidden, { timeout: 10000 });
    assert.deepEqual(problems, []);
    fs.rmSync(dir, { recursive: true, force: true });
    await page.close();
  });
});

describe('no key press lost', () => {
  // Taps as short as a touch screen's: each press and its release reach the page together, between
  // two frames of the game. Every one is a shot.
  test('24 instant taps of space in a battle fire 24 shots', { timeout: 120000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    await page.goto(shared.served.url);
    await pageStarted(page);
    await page.click('#screen');
    await sleep(500);
    const presented = () => page.evaluate(() => Module.page.presents());
    const afterPictures = async (n) => {
      const start = await presented();
      await page.waitForFunction((until) => Module.page.presents() >= until, { timeout: 60000 }, start + n);
    };
    await page.keyboard.press('x');
    await sleep(500);  // the menu: one picture, then it stands still
    await page.keyboard.press('a');  // a battle with 800 shells
    await afterPictures(20);
    for (let tap = 0; tap < 24; ++tap) {
      await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        for (const type of ['keydown', 'keyup']) {
          canvas.dispatchEvent(new KeyboardEvent(type, { key: ' ', code: 'Space', bubbles: true, cancelable: true }));
        }
      });
      await afterPictures(2);
    }
    await page.keyboard.press('Escape');
    const shown = await settledPicture(page, 300);
    await page.evaluate(() => { Module.page.downloadText = (name, text) => { window.recorded = text; }; });
    await page.click('#record');
    await page.waitForFunction(() => window.recorded, { timeout: 10000 });
    const recording = await page.evaluate(() => window.recorded);
    fs.writeFileSync(path.join(artefacts, 'taps.script'), recording);

    // Each press reached the game at a poll of its own, its release at a later one.
    const lines = recording.split('\n');
    let seen = 0;
    for (let i = 0; i < lines.length; ++i) {
      if (lines[i] !== 'down SPACE') continue;
      const up = lines.indexOf('up SPACE', i);
      if (up > i && lines.slice(i + 1, up).some((l) => l.startsWith('wait '))) ++seen;
    }
    assert.equal(seen, 24, recording);
    // The game fired them: the ammunition bar, 200 pixels for 800 shells, lost 6 (x 350 to 344).
    const at = (x, y) => Array.from(shown.subarray((y * 640 + x) * 4, (y * 640 + x) * 4 + 3));
    assert.deepEqual(at(344, 27), [0x55, 0xff, 0xff], 'the ammunition bar ends at x 344');
    assert.deepEqual(at(345, 25), [0x55, 0x55, 0x55], 'the ammunition bar ends at x 344');
    // And the replay of the session ends on the very same picture.
    assert.ok(shown.equals(nativePicture(recording.replace(/\nquit\n?$/, '\n'))), 'the replay ends elsewhere');
    assert.deepEqual(problems, []);
    await page.close();
  });
});
