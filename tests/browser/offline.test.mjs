// Installable and offline, from a folder below the server's root: Chromium finds nothing in the
// way of installing the page; after one visit it loads and plays a battle with the server gone;
// a new build's worker replaces the old one and its cache.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  copySite, launchChromium, nativePicture, openPage, picture, serve, sleep, tempDir, waitForPicture,
} from './support.mjs';

let root, served, chromium, url;
const subPath = 'juegos/marvolantica/';
before(async () => {
  root = tempDir('marvolantica-root-');
  fs.mkdirSync(path.join(root, subPath), { recursive: true });
  const site = copySite();
  fs.renameSync(site, path.join(root, subPath));
  served = await serve(root);
  url = served.url + subPath;
  chromium = await launchChromium();
});
after(async () => {
  await chromium?.browser.close();
  served?.server.close();
  for (const dir of [root, chromium?.userDataDir]) if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

async function stopServer() {
  served.server.closeAllConnections();
  await new Promise((resolve) => served.server.close(resolve));
}
async function startServer(port) {
  await new Promise((resolve) => served.server.listen(port, '127.0.0.1', resolve));
}
const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('marvolantica ')));

describe('installable and offline', () => {
  test('installable; after one visit a reload with no server plays a battle; a new build replaces the old',
    { timeout: 120000 }, async () => {
      const problems = [];
      const page = await openPage(chromium.browser, problems);
      await page.goto(url);
      await page.waitForFunction(() => Module.page && Module.page.firstPresent() > 0, { timeout: 30000 });
      await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const icons = JSON.parse(manifest.data).icons.map((icon) => icon.sizes);
      assert.ok(icons.includes('192x192') && icons.includes('512x512'), icons.join());
      const firstCaches = await cacheNames(page);
      assert.equal(firstCaches.length, 1, firstCaches.join());

      // No server at all: the page, the program and the icons come from the cache.
      const port = served.server.address().port;
      await stopServer();
      await page.reload();
      await page.waitForFunction(() => Module.page && Module.page.firstPresent() > 0, { timeout: 30000 });
      await page.click('#screen');
      await page.keyboard.press('x');
      await waitForPicture(page, nativePicture('wait 5\nkey x\nwait 5'), 'the menu, offline');
      await page.keyboard.press('a');
      const start = await page.evaluate(() => Module.page.presents());
      await page.waitForFunction((n) => Module.page.presents() > n + 20, { timeout: 30000 }, start);
      await page.keyboard.down('c');
      const turning = await picture(page);
      await sleep(500);
      await page.keyboard.up('c');
      assert.ok(!(await picture(page)).equals(turning), 'the battle does not go on');
      assert.deepEqual(problems, []);

      // A new build: another version of a file, so another worker, which takes over and leaves
      // only its own cache.
      const css = path.join(root, subPath, 'page.css');
      fs.appendFileSync(css, '/* a new build */\n');
      const worker = path.join(root, subPath, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const kVersion = '[^']*'/, "const kVersion = 'next'"));
      await startServer(port);
      await page.reload();
      await page.waitForFunction(async () => (await caches.keys()).some((n) => n.endsWith(' next')), { timeout: 30000 });
      await page.waitForFunction(async () => (await caches.keys()).filter((n) => n.startsWith('marvolantica ')).length === 1,
        { timeout: 30000 });
      await page.reload();
      const fresh = await page.evaluate(async () => (await (await fetch('page.css')).text()).includes('a new build'));
      assert.ok(fresh, 'the new build\'s files are not served');
      assert.deepEqual(problems, []);
      await page.close();
    });
});
