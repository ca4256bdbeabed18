// Continue where you left off: the page keeps the session as it goes; after a reload "Continue"
// replays it and hands over on the very picture the player left, and the game plays on from
// there, its recording whole. "Load session" opens a saved session file the same way. Nothing
// is lost without a word: a full storage, a reload a moment after a key, a stored session that
// fails at replay, a file that cannot be continued.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import {
  afterPictures, copySite, differences, launchChromium, nativePicture, openPage, pageStarted, picture, serve, settledPicture,
  sleep, tempDir, waitForPicture,
  servedSite,
} from './support.mjs';

const shared = servedSite();

async function savedSession(page) {
  await page.evaluate(() => { window.recorded = null; Module.page.downloadText = (name, text) => { window.recorded = text; }; });
  await page.click('#record');
  await page.waitForFunction(() => window.recorded, { timeout: 10000 });
  return (await page.evaluate(() => window.recorded)).replace(/\nquit\n?$/, '\n');
}
// Into a battle with the view turned, paused: a picture that stands still.
async function playToPause(page) {
  await page.click('#screen');
  for (const key of ['x', 'm', 'e', 'a']) { await page.keyboard.press(key); await sleep(150); }
  await afterPictures(page, 10);
  await page.keyboard.down('c');
  await afterPictures(page, 12);
  await page.keyboard.up('c');
  await page.keyboard.press('Space');
  await afterPictures(page, 5);
  await page.keyboard.press('p');
  return settledPicture(page, 500);
}

describe('continue where you left off', () => {
  test('after a reload, Continue gives the picture before it, and the game and its recording go on', { timeout: 180000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(shared.served.url);
    await pageStarted(page);
    const left = await playToPause(page);
    await sleep(2500);  // kept once a second

    await page.reload();
    await pageStarted(page);
    await page.waitForFunction(() => !document.getElementById('resume').hidden, { timeout: 10000 });
    await page.click('#continue');
    await waitForPicture(page, left, 'the picture before the reload');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');

    // Any key ends the pause; the battle goes on, and the session saved now replays natively,
    // from the title through the reload, to the page's picture.
    await page.keyboard.press('x');
    await afterPictures(page, 10);
    assert.ok(!(await picture(page)).equals(left), 'the battle stayed paused');
    await page.keyboard.press('p');
    const shown = await settledPicture(page, 500);
    const recording = await savedSession(page);
    const expected = nativePicture(recording);
    assert.ok(shown.equals(expected), `the page and the native replay differ: ${differences(shown, expected)}`);

    // The saved file, loaded into a fresh page, gives the same picture again.
    const dir = tempDir('marvolantica-session-');
    const file = path.join(dir, 'marvolantica-session.script');
    fs.writeFileSync(file, recording);
    await page.reload();
    await pageStarted(page);
    const input = await page.$('#session-file');
    await input.uploadFile(file);
    await waitForPicture(page, expected, 'the loaded session\'s picture');
    fs.rmSync(dir, { recursive: true, force: true });
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a session that came to its end is not offered again', { timeout: 120000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    await page.goto(shared.served.url);
    await pageStarted(page);
    await page.click('#screen');
    for (const key of ['x', 's', 'x']) { await page.keyboard.press(key); await sleep(300); }
    await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 60000 });
    await page.reload();
    await pageStarted(page);
    await sleep(500);
    assert.equal(await page.$eval('#resume', (e) => e.hidden), true);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('ESC on the offer is "not now": the session stays and is offered at the next start; playing on keeps the new one',
    { timeout: 120000 }, async () => {
      const problems = [];
      const page = await openPage(shared.chromium.browser, problems);
      await page.goto(shared.served.url);
      await pageStarted(page);
      const before = 'wait 5\nkey x\nwait 5\nkey m\nwait 5\n';
      const stored = () => page.evaluate(() => localStorage.getItem('marvolantica-session'));
      await page.evaluate((text) => localStorage.setItem('marvolantica-session', text), before);
      for (let start = 0; start < 2; ++start) {
        await page.reload();
        await pageStarted(page);
        await page.waitForFunction(() => !document.getElementById('resume').hidden, { timeout: 10000 });
        await page.keyboard.press('Escape');
        await sleep(1500);  // past the keeping of a second
        assert.equal(await page.$eval('#resume', (e) => e.hidden), true, 'ESC left the offer up');
        assert.equal(await stored(), before, 'ESC changed the stored session');
      }
      // Played on after it: this session is the one kept.
      await page.click('#screen');
      for (const key of ['x', 'e']) { await page.keyboard.press(key); await sleep(300); }
      await page.waitForFunction((old) => localStorage.getItem('marvolantica-session') !== old, { timeout: 10000 }, before);
      assert.match(await stored(), /^(key|down) e$/m);
      assert.deepEqual(problems, []);
      await page.close();
    });

  test('a reload a moment after the last key: Continue still has it', { timeout: 180000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(shared.served.url);
    await pageStarted(page);
    // Only the page being closed keeps the session: not the once-a-second keeping.
    await page.evaluate(() => { Module.page.sessionWanted = () => false; });
    const left = await playToPause(page);
    await page.reload();
    await pageStarted(page);
    await page.waitForFunction(() => !document.getElementById('resume').hidden, { timeout: 10000 });
    await page.click('#continue');
    await waitForPicture(page, left, 'the paused battle before the reload');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a full storage is said at once and stays said; "Save" still has the whole session', { timeout: 180000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    await page.goto(shared.served.url);
    await pageStarted(page);
    // The origin's storage filled to the last character by the test.
    await page.evaluate(() => {
      localStorage.clear();
      let n = 0;
      for (let size = 1 << 20; size >= 1; size >>= 1) {
        const chunk = 'x'.repeat(size);
        for (;;) {
          try { localStorage.setItem('filler-' + n++, chunk); } catch (e) { break; }
        }
      }
    });
    await page.click('#screen');
    for (const key of ['x', 'm', 'e']) { await page.keyboard.press(key); await sleep(150); }
    await page.waitForFunction(() => !document.getElementById('session-problem').hidden, { timeout: 5000 });
    const said = await page.$eval('#session-problem', (e) => e.textContent);
    assert.match(said, /QuotaExceededError/);
    await page.keyboard.press('a');
    await afterPictures(page, 10);
    await page.keyboard.press('c');
    await page.keyboard.press('p');
    await sleep(1500);
    assert.equal(await page.$eval('#session-problem', (e) => e.hidden), false, 'the problem went out of sight');
    const shown = await settledPicture(page, 500);
    const recording = await savedSession(page);
    const expected = nativePicture(recording);
    assert.ok(shown.equals(expected), `the saved session is not all of it: ${differences(shown, expected)}`);
    await page.evaluate(() => localStorage.clear());
    assert.deepEqual(problems, []);
    await page.close();
  });

  // A stored session that fails at replay: named with its line, kept aside (never offered as
  // Continue again, still saveable), and the game starts as if there had been none.
  for (const { what, session, says } of [
    { what: 'a line the replay cannot run', session: 'key x\nwait 5\nlang en\nwait 5\n', says: /line 3: lang/ },
    { what: 'one that would never end', session: 'key x\nwait 4000000000\n', says: /line 2: .*polls/ },
    { what: 'a game that ends in it', session: 'key x\nwait 5\nkey s\nwait 50\nkey x\nwait 50\n', says: /line 6: the game came to its end/ },
  ]) {
    test(`a stored session that fails at replay (${what}) is kept aside`, { timeout: 120000 }, async () => {
      const problems = [];
      const page = await openPage(shared.chromium.browser, problems);
      await page.goto(shared.served.url);
      await pageStarted(page);
      await page.evaluate((text) => { localStorage.clear(); localStorage.setItem('marvolantica-session', text); }, session);
      await page.reload();
      await pageStarted(page);
      await page.waitForFunction(() => !document.getElementById('resume').hidden, { timeout: 10000 });
      await page.click('#continue');
      await page.waitForFunction(() => !document.getElementById('session-problem').hidden, { timeout: 20000 });
      assert.match(await page.$eval('#session-problem', (e) => e.textContent), says);
      // The game plays: the title's any key gives the menu.
      await page.keyboard.press('x');
      await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5'), 'the menu');
      const stored = await page.evaluate(() => [localStorage.getItem('marvolantica-session'), localStorage.getItem('marvolantica-session-failed')]);
      assert.equal(stored[1], session, 'not kept aside');
      assert.notEqual(stored[0], session, 'still offered');
      // After a reload it is not offered (what Continue offers is the game played since), and it
      // can be saved to a file.
      await page.reload();
      await pageStarted(page);
      await sleep(500);
      assert.notEqual(await page.evaluate(() => localStorage.getItem('marvolantica-session')), session);
      assert.equal(await page.$eval('#save-failed', (e) => e.hidden), false);
      const downloads = tempDir('marvolantica-downloads-');
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.click('#save-failed');
      let saved = null;
      for (const deadline = Date.now() + 10000; !saved && Date.now() < deadline; await sleep(100)) {
        saved = fs.readdirSync(downloads).find((name) => name.endsWith('.script'));
      }
      assert.ok(saved, 'the session kept aside was not saved');
      await sleep(200);
      assert.equal(fs.readFileSync(path.join(downloads, saved), 'utf8'), session);
      fs.rmSync(downloads, { recursive: true, force: true });
      await page.evaluate(() => localStorage.clear());
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  test('a session file that fails leaves the game and the stored session as they were', { timeout: 180000 }, async () => {
    const problems = [];
    const page = await openPage(shared.chromium.browser, problems);
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(shared.served.url);
    await pageStarted(page);
    const left = await playToPause(page);
    await sleep(2500);  // kept once a second
    const dir = tempDir('marvolantica-session-');
    const input = await page.$('#session-file');
    for (const { what, text, says } of [
      { what: 'a line that does not read', text: 'key x\nwait 5\nfly away\n', says: /line 3/ },
      { what: 'a line the replay cannot run', text: 'key x\nwait 5\nlang en\nwait 5\n', says: /line 3: lang/ },
      { what: 'a game that ends in it', text: 'key x\nwait 5\nkey s\nwait 50\nkey x\nwait 50\n', says: /line \d+: the game came to its end/ },
    ]) {
      const file = path.join(dir, 'bad.script');
      fs.writeFileSync(file, text);
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await input.uploadFile(file);
      await page.waitForFunction(() => document.getElementById('status').classList.contains('problem'), { timeout: 30000 });
      assert.match(await page.$eval('#status', (e) => e.textContent), says, what);
      await waitForPicture(page, left, `the paused battle, after ${what}`);
      // The stored session is still the battle's, not the file's, nor gone.
      const stored = await page.evaluate(() => localStorage.getItem('marvolantica-session'));
      assert.ok(nativePicture(stored.replace(/\nquit\n?$/, '\n')).equals(left), `the stored session changed after ${what}`);
    }
    // The battle goes on from where it was.
    await page.keyboard.press('x');
    await afterPictures(page, 10);
    assert.ok(!(await picture(page)).equals(left), 'the battle stayed paused');
    fs.rmSync(dir, { recursive: true, force: true });
    assert.deepEqual(problems, []);
    await page.close();
  });
});
