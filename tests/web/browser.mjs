// The page's surroundings for the browser test and the page benchmark: a static file server
// for the built page on 127.0.0.1 only, and Debian's Chromium without a window, driven through
// puppeteer-core (which brings no browser of its own).
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml' };

// Serves the folder; resolves to the listening server. With gzip, a client that accepts it gets
// each file compressed (gzip -9), as a static host that keeps compressed copies sends them: each
// file is compressed once, on its first request, so that later ones wait for no compression.
export function serve(folder, { gzip = false } = {}) {
  const compressed = new Map();
  const compress = (file, body) => {
    const key = `${file} ${statSync(file).mtimeMs}`;
    if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 9 }));
    return compressed.get(key);
  };
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    try {
      let body = readFileSync(file);
      const headers = { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' };
      if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = compress(file, body);
        headers['Content-Encoding'] = 'gzip';
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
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
