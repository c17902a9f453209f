// The page's figures in headless chromium: load to the first frame on
// loopback and at 10 Mbit/s with 40 ms round trip (served gzipped), the CPU
// of the page's thread on the idle main menu and during a TIJD countdown,
// and key press to the next frame (p50, p99).
//
// usage: node web_bench.mjs BUILD-WEB [SECONDS]   (VARMOLT_WEB_TOOLS: puppeteer-core's node_modules)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch } from '../tests/web/page_rig.mjs';

const [folder, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 10);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };

// Every file gzipped, as a web server configured for it sends them.
const server = createServer(async (request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  try {
    const body = gzipSync(await readFile(join(folder, path)), { level: 9 });
    response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Content-Encoding': 'gzip' });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const percentile = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.ceil(v.length * p) - 1)];

// Navigation start to the first frame the program drew, in ms.
async function firstFrame(conditions) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (conditions) await cdp.send('Network.emulateNetworkConditions', conditions);
  await page.goto(url);
  await page.waitForFunction(() => window.varmoltFrames > 0, { timeout: 60000 });
  const ms = await page.evaluate(() => window.varmoltFirstFrame);
  await context.close();
  return ms;
}

const loopback = [];
for (let i = 0; i < 7; ++i) loopback.push(await firstFrame());
console.log(`first frame, loopback: median ${median(loopback).toFixed(0)} ms`);
const throttled = [];
const slow = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
for (let i = 0; i < 3; ++i) throttled.push(await firstFrame(slow));
console.log(`first frame, 10 Mbit/s, 40 ms round trip: median ${median(throttled).toFixed(0)} ms`);

// The share of one core the page's thread is busy, over `s` seconds.
async function busy(page, s) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await task(), t0 = Date.now();
  await new Promise((r) => setTimeout(r, s * 1000));
  return (await task() - before) / ((Date.now() - t0) / 1000);
}

const page = await browser.newPage();
await page.goto(url);
await page.waitForFunction(() => window.varmoltFrames > 0);
await page.keyboard.press('Enter');
await new Promise((r) => setTimeout(r, 1000));
console.log(`idle main menu: ${(100 * await busy(page, seconds)).toFixed(2)} % of a core on the page's thread`);

// Key press to the next frame: a cursor key in the main menu moves the
// arrow, which the program draws at once.
const delays = [];
for (let i = 0; i < 200; ++i) {
  const key = ['ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp'][i % 4];
  delays.push(await page.evaluate((k) => new Promise((resolve) => {
    const frames = window.varmoltFrames, t = performance.now();
    document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));
    const look = () => (window.varmoltFrames > frames ? resolve(performance.now() - t) : setTimeout(look, 0));
    look();
  }), key));
  await new Promise((r) => setTimeout(r, 20));
}
console.log(`key to next frame: p50 ${median(delays).toFixed(1)} ms, p99 ${percentile(delays, 0.99).toFixed(1)} ms`);

await browser.close();
server.close();
