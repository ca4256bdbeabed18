// The browser edition's figures for docs/performance.md, measured once (no verdicts): download size, a
// battle frame's cost in the page against the native headless host, the tab's CPU at the menu
// and in a battle, and the time from page load to the title picture.
// Usage (after scripts/browser.sh --build and a native build): node tests/browser/measure.mjs
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { copySite, dataFiles, headless, launchChromium, openPage, pageStarted, root, serve, siteDir, sleep, tempDir } from './support.mjs';

const kFrames = 15000;
const battle = (frames) => `wait 5\nkey x\nwait 5\nkey a\nwait ${frames}\nkey ESC\nwait 5\nquit\n`;

let total = 0, gzipped = 0;
for (const name of fs.readdirSync(siteDir)) {
  const bytes = fs.readFileSync(path.join(siteDir, name));
  total += bytes.length;
  gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`  ${name}: ${bytes.length} bytes`);
}
console.log(`download: ${total} bytes, ${gzipped} bytes gzipped (-9, file by file)`);

function nativeSeconds(script) {
  const dir = tempDir('marvolantica-measure-');
  for (const name of dataFiles) fs.copyFileSync(path.join(root, 'data', name), path.join(dir, name));
  fs.writeFileSync(path.join(dir, 'run.script'), script);
  const start = process.hrtime.bigint();
  spawnSync(headless, ['--script', 'run.script'], { cwd: dir });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(dir, { recursive: true, force: true });
  return seconds;
}

const site = copySite();
const served = await serve(site);
const { browser, userDataDir } = await launchChromium();
const problems = [];

async function pageSeconds(script) {
  const page = await openPage(browser, problems);
  await page.evaluateOnNewDocument((text) => { window.marvolanticaScript = { text, clock: 0 }; }, script);
  await page.goto(served.url);
  await page.waitForFunction(() => window.marvolanticaResult, { timeout: 600000, polling: 100 });
  const ms = await page.evaluate(() => window.marvolanticaResult.milliseconds);
  await page.close();
  return ms / 1000;
}

const best = async (f) => { let b = Infinity; for (let i = 0; i < 3; ++i) b = Math.min(b, await f()); return b; };
const nativeFrame = (await best(() => nativeSeconds(battle(kFrames)))) - (await best(() => nativeSeconds(battle(0))));
console.log(`native headless, ${kFrames} battle frames: ${nativeFrame.toFixed(3)} s`);
const pageFrame = (await best(() => pageSeconds(battle(kFrames)))) - (await best(() => pageSeconds(battle(0))));
console.log(`battle frame: page ${(pageFrame / kFrames * 1e3).toFixed(3)} ms, native headless ${(nativeFrame / kFrames * 1e3).toFixed(3)} ms,` +
  ` ratio ${(pageFrame / nativeFrame).toFixed(2)} (${kFrames} frames, best of 3, start-up subtracted)`);

// Playing: the time to the title; then the cost at the title and in a battle with the view
// turning, each beside its floor (floor.html: the same enlargement of a 640x350 canvas, fed the
// very bands of rows the game presented, at the same times), in turns: the main thread's busy
// share and the CPU of the renderer processes (the tab not shown holds still), and the GPU
// process (the compositor, here without a GPU) for information.
fs.copyFileSync(path.join(root, 'tests/browser/floor.html'), path.join(site, 'floor.html'));
const page = await openPage(browser, problems);
await page.setViewport({ width: 1280, height: 800 });
const loadStart = Date.now();
await page.goto(served.url);
await pageStarted(page);
const title = await page.evaluate(() => Module.page.firstPresent());
console.log(`page load to the title picture: ${title.toFixed(0)} ms (navigation start to the first picture; ${Date.now() - loadStart} ms seen by the driver)`);
// Another site (localhost, not 127.0.0.1), so that the floor has a renderer process of its own.
const floor = await openPage(browser, problems);
await floor.setViewport({ width: 1280, height: 800 });
await floor.goto(served.url.replace('127.0.0.1', 'localhost') + 'floor.html');
const browserSession = await browser.target().createCDPSession();
async function processSeconds() {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  const sum = (type) => processInfo.filter((p) => p.type === type).reduce((n, p) => n + p.cpuTime, 0);
  return { renderer: sum('renderer'), gpu: sum('GPU') };
}
const kSeconds = 10;
async function cost(tab, during) {
  const m0 = await tab.metrics(), p0 = await processSeconds(), t0 = Date.now();
  await during();
  const m1 = await tab.metrics(), p1 = await processSeconds(), wall = (Date.now() - t0) / 1000;
  return { main: (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp),
    renderer: (p1.renderer - p0.renderer) / wall, gpu: (p1.gpu - p0.gpu) / wall };
}
async function recordPresents() {
  await page.evaluate(() => {
    const present = Module.page.present.original || Module.page.present;
    const start = performance.now();
    window.presented = [];
    Module.page.present = (rgba, first, last, ...rest) => {
      if (rgba) window.presented.push([performance.now() - start, first, last]);
      return present(rgba, first, last, ...rest);
    };
    Module.page.present.original = present;
  });
}
async function gameThenFloor(what) {
  await page.bringToFront();
  await sleep(1000);
  await recordPresents();
  const game = await cost(page, () => sleep(kSeconds * 1000));
  const schedule = await page.evaluate(() => window.presented);
  const size = await page.evaluate(() => {
    const c = document.getElementById('screen'), ratio = window.devicePixelRatio || 1;
    return [parseFloat(c.style.width) * ratio, parseFloat(c.style.height) * ratio, document.getElementById('picture').clientWidth];
  });
  await floor.bringToFront();
  await floor.evaluate((s) => window.size(...s), size);
  await sleep(1000);
  const base = await cost(floor, () => floor.evaluate((list) => window.replay(list), schedule));
  const rows = schedule.reduce((n, [, first, last]) => n + last - first, 0);
  const pct = (x) => (x * 100).toFixed(1) + '%';
  console.log(`${what}: ${schedule.length} presents, ${(rows / schedule.length).toFixed(0)} rows each on average | ` +
    `main thread ${pct(game.main)} / floor ${pct(base.main)} = ${(game.main / base.main).toFixed(2)}x | ` +
    `renderer ${pct(game.renderer)} / floor ${pct(base.renderer)} = ${(game.renderer / base.renderer).toFixed(2)}x | ` +
    `GPU process ${pct(game.gpu)} / floor ${pct(base.gpu)}`);
}
await page.bringToFront();
await page.click('#screen');
for (let round = 1; round <= 2; ++round) {
  await gameThenFloor(`round ${round}, title`);
  await page.bringToFront();
  await page.click('#screen');
  await page.keyboard.press('x');
  await sleep(500);
  await page.keyboard.press('a');
  await sleep(1500);
  await page.keyboard.down('c');
  await gameThenFloor(`round ${round}, battle, view turning`);
  await page.bringToFront();
  await page.click('#screen');
  await page.keyboard.up('c');
  await page.keyboard.press('Escape');
  await sleep(500);
  await page.keyboard.press('Escape');
  await sleep(500);
  await page.keyboard.press('Escape');
  await page.reload();
  await pageStarted(page);
  await page.click('#screen');
}
await floor.close();
await page.close();
await browser.close();
served.server.close();
fs.rmSync(site, { recursive: true, force: true });
fs.rmSync(userDataDir, { recursive: true, force: true });
console.log(`native machine: ${execFileSync('nproc').toString().trim()} cores; problems: ${problems.length ? problems.join('; ') : 'none'}`);
