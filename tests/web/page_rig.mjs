// What the page tests share: the page's folder served on 127.0.0.1, Debian's
// chromium driven by puppeteer-core, and the canvas read back as pixels.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(process.env.VARMOLT_WEB_TOOLS + "/");
const puppeteer = require('puppeteer-core');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.txt': 'text/plain', '.json': 'application/json',
};

// Serves `folder` on a free port of 127.0.0.1; returns its address and a close.
export async function serve(folder) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = join(folder, path === '' ? 'index.html' : path);
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(await readFile(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done)) };
}

export async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox refuses to start as root; a user's run keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.VARMOLT_CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// The canvas's pixels as RGBA bytes, through drawImage as any page script
// would read them.
export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    return { w: c.width, h: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  });
  return data;
}

// A PNG decoded by the browser itself, as RGBA bytes.
export async function pngPixels(page, file) {
  const base64 = (await readFile(file)).toString('base64');
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width; c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return { w: c.width, h: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, base64);
}

// The pixels that differ, within `area` ({x, y, w, h}) when given.
export function differingPixels(a, b, area = { x: 0, y: 0, w: a.w, h: a.h }) {
  if (a.w !== b.w || a.h !== b.h) return Infinity;
  let n = 0;
  for (let y = area.y; y < area.y + area.h; ++y)
    for (let x = area.x; x < area.x + area.w; ++x) {
      const i = (y * a.w + x) * 4;
      if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) ++n;
    }
  return n;
}

// Waits until the canvas shows the picture of `file` exactly; the smallest
// difference seen, when it never did within `seconds`.
export async function waitForPicture(page, file, { seconds = 15, area } = {}) {
  const want = await pngPixels(page, file);
  let best = Infinity;
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    const d = differingPixels(await canvasPixels(page), want, area);
    if (d === 0) return 0;
    best = Math.min(best, d);
    await new Promise((r) => setTimeout(r, 100));
  }
  return best;
}
