// The page's cost against the plain floor (plain-floor.html: a 640x350 canvas given a new
// picture 24 times a second by putImageData, enlarged by CSS with pixelated rendering), measured
// in one run at 1280x800, for docs/performance.md (figures, no verdicts): the main thread's busy
// share and the CPU of the renderer processes, on the title, the idle menu and a battle with the
// view turning, each beside the plain floor measured right after it; each tab measured alone in
// front (a tab not shown holds still). With --trace, each measurement is followed by a trace of
// the tab's main thread that splits its time: frames drawn, the canvas handed to the compositor,
// the program and the page's scripts, and the rest of the browser's frame.
// Usage (after scripts/browser.sh --build): node tests/browser/measure-plain.mjs [SECONDS] [--trace]
import fs from 'node:fs';
import path from 'node:path';
import { copySite, launchChromium, openPage, pageStarted, root, serve, sleep } from './support.mjs';

const kSeconds = Number(process.argv.slice(2).find((a) => /^[0-9.]+$/.test(a)) || 10);
const kTrace = process.argv.includes('--trace');
const site = copySite();
fs.copyFileSync(path.join(root, 'tests/browser/plain-floor.html'), path.join(site, 'plain-floor.html'));
const served = await serve(site);
const { browser, userDataDir } = await launchChromium();
const problems = [];
const browserSession = await browser.target().createCDPSession();

async function processSeconds() {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((n, p) => n + p.cpuTime, 0);
}
async function cost(tab) {
  await tab.bringToFront();
  await sleep(1000);
  const m0 = await tab.metrics(), p0 = await processSeconds(), t0 = Date.now();
  await sleep(kSeconds * 1000);
  const m1 = await tab.metrics(), p1 = await processSeconds(), wall = (Date.now() - t0) / 1000;
  return { main: (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp), renderer: (p1 - p0) / wall };
}

const page = await openPage(browser, problems);
await page.setViewport({ width: 1280, height: 800 });
await page.goto(served.url);
await pageStarted(page);
// Another site (localhost, not 127.0.0.1), so that the floor has a renderer process of its own.
const floor = await openPage(browser, problems);
await floor.setViewport({ width: 1280, height: 800 });
await floor.goto(served.url.replace('127.0.0.1', 'localhost') + 'plain-floor.html');

// Self times of the main thread's tasks over 5 seconds, from the renderer whose main thread was
// busiest (the tab in front; the other holds still).
const kCanvasTasks = ['LayerTreeHost::DoUpdateLayers', 'Canvas2DResourceProvider::ProduceCanvasResource',
  'Canvas2DResourceProvider::WritePixels'];
async function mainThreadSplit(tab) {
  await tab.bringToFront();
  await sleep(1000);
  await tab.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'v8', 'blink', 'cc'] });
  await sleep(5000);
  const { traceEvents } = JSON.parse(Buffer.from(await tab.tracing.stop()).toString('utf8'));
  const mains = new Set(traceEvents.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain')
    .map((e) => `${e.pid}:${e.tid}`));
  let best = null;
  for (const thread of mains) {
    const tasks = traceEvents.filter((e) => e.ph === 'X' && e.dur !== undefined && `${e.pid}:${e.tid}` === thread)
      .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const self = new Map(), stack = [];
    let busy = 0;
    for (const e of tasks) {
      while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop();
      if (stack.length) self.set(stack.at(-1).name, (self.get(stack.at(-1).name) || 0) - e.dur);
      else busy += e.dur;
      self.set(e.name, (self.get(e.name) || 0) + e.dur);
      stack.push(e);
    }
    if (!tasks.length || (best && best.busy >= busy)) continue;
    const seconds = (tasks.at(-1).ts + tasks.at(-1).dur - tasks[0].ts) / 1e6;
    best = { busy, seconds, self, frames: tasks.filter((e) => e.name === 'ProxyMain::BeginMainFrame').length };
  }
  const perSecond = (us) => Math.round(us / 1000 / best.seconds);
  const canvas = kCanvasTasks.reduce((n, name) => n + (best.self.get(name) || 0), 0);
  const scripts = best.self.get('FunctionCall') || 0;
  return `frames ${Math.round(best.frames / best.seconds)}/s, canvas ${perSecond(canvas)} ms/s, ` +
    `program and scripts ${perSecond(scripts)} ms/s, rest ${perSecond(best.busy - canvas - scripts)} ms/s, ` +
    `in all ${perSecond(best.busy)} ms/s`;
}

const pct = (x) => (x * 100).toFixed(1) + '%';
async function beside(what) {
  const game = await cost(page);
  const base = await cost(floor);
  console.log(`${what}: main thread ${pct(game.main)} / plain floor ${pct(base.main)} = ${(game.main / base.main).toFixed(2)}x | ` +
    `renderer ${pct(game.renderer)} / plain floor ${pct(base.renderer)} = ${(game.renderer / base.renderer).toFixed(2)}x`);
  if (!kTrace) return;
  console.log(`  ${what}, traced: page: ${await mainThreadSplit(page)}`);
  console.log(`  ${what}, traced: plain floor: ${await mainThreadSplit(floor)}`);
}
await page.bringToFront();
await page.click('#screen');
await beside('title');
await page.bringToFront();
await page.click('#screen');
await page.keyboard.press('x');
await beside('menu, idle');
await page.bringToFront();
await page.click('#screen');
await page.keyboard.press('a');
await sleep(1500);
await page.keyboard.down('c');
await beside('battle, view turning');
await floor.close();
await page.close();
await browser.close();
served.server.close();
fs.rmSync(site, { recursive: true, force: true });
fs.rmSync(userDataDir, { recursive: true, force: true });
console.log(`problems: ${problems.length ? problems.join('; ') : 'none'}`);
