// The page's surroundings for the browser test and the page benchmark: a static file server
// for the built page on 127.0.0.1 only, and Debian's Chromium without a window, driven through
// puppeteer-core (which brings no browser of its own).
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8' };

// Serves the folder; resolves to the listening server, whose `sent` counts the bytes of the
// bodies it sent (after compression) by file, and whose `lastRequest` is when (Date.now()) the
// last request came. As a static host (host: true) it also sends each file gzip-compressed
// (level 9, compressed once) to a client that accepts that, with an ETag and "no-cache", so that
// a browser asks again for a file it keeps and gets "304 Not Modified" while it is unchanged.
export function serve(folder, { host = false } = {}) {
  const compressed = new Map();
  const compress = (file, body) => {
    const key = `${file} ${statSync(file).mtimeMs}`;
    if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 9 }));
    return compressed.get(key);
  };
  const sent = new Map();
  const server = createServer((request, response) => {
    server.lastRequest = Date.now();
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    try {
      let body = readFileSync(file);
      const headers = { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' };
      if (host) {
        const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
        if (gzip) {
          body = compress(file, body);
          headers['Content-Encoding'] = 'gzip';
        }
        const tag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
        Object.assign(headers, { ETag: tag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' });
        if (request.headers['if-none-match'] === tag) {
          response.writeHead(304, headers);
          response.end();
          return;
        }
      }
      response.writeHead(200, headers);
      response.end(body);
      sent.set(path, (sent.get(path) || 0) + body.length);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  server.sent = sent;
  server.lastRequest = Date.now();
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The browser: EMECALC_CHROMIUM, else chromium (or chromium-browser) on the PATH.
function findChromium() {
  if (process.env.EMECALC_CHROMIUM) return process.env.EMECALC_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on the PATH; set EMECALC_CHROMIUM to the browser');
}

// Starts headless Chromium with an empty profile of its own; close() ends it and removes the
// profile.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'emecalc-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
      // Chromium's sandbox refuses to start as root; an ordinary user keeps it.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
