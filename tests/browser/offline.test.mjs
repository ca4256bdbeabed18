// Installable and offline, from a folder below the server's root: Chromium finds nothing in the
// way of installing the page; after one visit it loads and plays a battle with the server gone.
// New builds, in Chromium and in Firefox ESR: the page says one is ready and loads it at the
// player's word, or at the next start when the player let it be; no page ever runs files of two
// builds.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  copySite, launchChromium, launchFirefox, nativePicture, openPage, pageStarted, picture, serve, sleep, tempDir, waitForPicture,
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
  test('installable; after one visit a reload with no server plays a battle',
    { timeout: 120000 }, async () => {
      const problems = [];
      const page = await openPage(chromium.browser, problems);
      await page.goto(url);
      await pageStarted(page);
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
      await pageStarted(page);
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
      await startServer(port);

      assert.deepEqual(problems, []);
      await page.close();
    });

  // Each build's files say which build they are: the page's markup, its style, every script.
  function markBuild(dir, build) {
    const edit = (name, change) => fs.writeFileSync(path.join(dir, name), change(fs.readFileSync(path.join(dir, name), 'utf8')));
    edit('index.html', (t) => t.replace('<title>', `<meta name="build" content="${build}"><title>`));
    edit('page.css', (t) => `${t}\n:root { --build: "${build}"; }\n`);
    for (const name of ['update.js', 'page.js', 'marvolantica.js']) {
      edit(name, (t) => `${t}\n;(window.builds = window.builds || []).push('${build} ${name}');\n`);
    }
    edit('sw.js', (t) => t.replace(/const kVersion = '[^']*'/, `const kVersion = '${build}'`));
  }
  // The builds of the files the page runs: one letter, when it runs one build.
  const builds = () => [
    document.querySelector('meta[name=build]')?.content,
    getComputedStyle(document.documentElement).getPropertyValue('--build').replace(/[" ]/g, ''),
    ...(window.builds || []).map((b) => b.split(' ')[0]),
    (window.builds || []).length,
  ].join(' ');
  const buildsOf = (page) => page.evaluate(builds);
  buildsOf.source = `addEventListener('load', () => {
    const loads = JSON.parse(localStorage.getItem('loads') || '[]');
    localStorage.setItem('loads', JSON.stringify([...loads, (${builds})()]));
  })`;
  async function runningBuild(page, build) {
    let seen = '';
    for (const deadline = Date.now() + 30000; Date.now() < deadline; await sleep(200)) {
      try {
        seen = await buildsOf(page);
        if (seen === `${build} ${build} ${build} ${build} ${build} 3`) return;
      } catch (e) { seen = e.message; /* between two loads */ }
    }
    const state = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      const ask = (w) => w && new Promise((resolve) => { const c = new MessageChannel(); c.port1.onmessage = (e) => resolve(e.data); w.postMessage('version', [c.port2]); setTimeout(() => resolve('?'), 1000); });
      return JSON.stringify({ active: await ask(r?.active), waiting: await ask(r?.waiting), installing: r?.installing?.state,
        controller: await ask(navigator.serviceWorker.controller), own: performance.getEntriesByType('navigation')[0].serverTiming.map((t) => t.description).join(),
        offered: !document.getElementById('update').hidden, caches: await caches.keys() });
    }).catch((e) => e.message);
    assert.fail(`the page never ran build ${build} whole: ${seen}; ${state}`);
  }

  for (const browserName of ['Chromium', 'Firefox ESR']) {
    test(`${browserName}: a new build: the page offers it and loads it at once, or at the next start; never two builds mixed`,
      { timeout: 180000 }, async () => {
        const launched = browserName === 'Chromium' ? chromium : await launchFirefox();
        after(async () => {
          if (launched === chromium) return;
          await launched.browser.close();
          fs.rmSync(launched.userDataDir, { recursive: true, force: true });
        });
        const dir = path.join(root, `builds-${launched === chromium ? 'c' : 'f'}/`);
        fs.mkdirSync(dir, { recursive: true });
        const serveBuild = (build) => {
          for (const name of fs.readdirSync(path.join(root, subPath))) fs.copyFileSync(path.join(root, subPath, name), path.join(dir, name));
          markBuild(dir, build);
        };
        const problems = [];
        const page = await openPage(launched.browser, problems);
        // Every load of the page notes the builds of what it ran, once all of it has run.
        await page.evaluateOnNewDocument(`(${buildsOf.source})`);
        const loads = () => page.evaluate(() => JSON.parse(localStorage.getItem('loads') || '[]'));
        const offered = () => page.$eval('#update', (e) => !e.hidden);

        serveBuild('A');
        await page.goto(served.url + path.basename(dir) + '/');
        await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
        await runningBuild(page, 'A');

        // B is put up: the next load is still A, whole, and says B is ready; taken, B runs.
        serveBuild('B');
        await page.reload();
        await runningBuild(page, 'A');
        await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 30000 });
        await page.click('#update-now');
        await runningBuild(page, 'B');
        assert.equal(await offered(), false);

        // C is put up and the player lets it be, by Later, then D, by ESC: the old build plays on;
        // the next start runs the new one.
        for (const [build, old, letBe] of [['C', 'B', () => page.click('#update-later')], ['D', 'C', () => page.keyboard.press('Escape')]]) {
          serveBuild(build);
          await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
          await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 30000 });
          await letBe();
          assert.equal(await offered(), false, `${build} is still offered`);
          await runningBuild(page, old);
          await page.reload();
          await runningBuild(page, build);
          assert.equal(await offered(), false);
        }
        const names = await page.evaluate(async () => (await caches.keys()).filter((n) => n.includes('/builds-')));
        assert.equal(names.length, 1, names.join());
        const seen = await loads();
        assert.ok(seen.length >= 4, seen.join(' | '));
        for (const one of seen) assert.match(one, /^(\w) \1 (\1 )+3$/, `a page ran files of two builds: ${seen.join(' | ')}`);
        assert.deepEqual(problems, []);
        await page.close();
      });
  }
});
