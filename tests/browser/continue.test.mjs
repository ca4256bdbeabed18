// Continue where you left off: the page keeps the session as it goes; after a reload "Continue"
// replays it and hands over on the very picture the player left, and the game plays on from
// there, its recording whole. "Load session" opens a saved session file the same way.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import {
  copySite, differences, launchChromium, nativePicture, openPage, picture, serve, settledPicture, sleep, tempDir,
  waitForPicture,
  servedSite,
} from './support.mjs';

const shared = servedSite();

const started = (page) => page.waitForFunction(() => Module.page && Module.page.firstPresent() > 0, { timeout: 30000 });
const presents = (page) => page.evaluate(() => Module.page.presents());
async function afterPictures(page, n) {
  const start = await presents(page);
  await page.waitForFunction((until) => Module.page.presents() >= until, { timeout: 60000 }, start + n);
}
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
    await started(page);
    const left = await playToPause(page);
    await sleep(2500);  // kept once a second

    await page.reload();
    await started(page);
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
    await started(page);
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
    await started(page);
    await page.click('#screen');
    for (const key of ['x', 's', 'x']) { await page.keyboard.press(key); await sleep(300); }
    await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 60000 });
    await page.reload();
    await started(page);
    await sleep(500);
    assert.equal(await page.$eval('#resume', (e) => e.hidden), true);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
