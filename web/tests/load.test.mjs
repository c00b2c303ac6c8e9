// What a first visit loads: the font's text file holds every character the
// programs print, the slices cover the rest of Hangul, web/serve.py sends
// the site compressed, and the terminal opens and plays before any slice
// of the font has come.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {existsSync, readdirSync, readFileSync, statSync} from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {describe, test} from 'node:test';
import {gunzipSync} from 'node:zlib';

import {launch, root, serve, siteDir, waitForText} from './harness.mjs';

const G = '숫자 입력(1부터 30까지) :';
const TEXT_FILE = 'font/nanum-gothic-coding-text.woff2';
const PACKAGE = path.join(root, 'web/node_modules/@fontsource/nanum-gothic-coding/files');

// The code points each font file maps (its cmap), read with fontTools:
// Debian's, which only Debian's own Python sees.
function cmaps(files) {
  const python = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const code = 'import json, sys\nfrom fontTools.ttLib import TTFont\n' +
               'print(json.dumps({f: sorted(TTFont(f).getBestCmap()) for f in sys.argv[1:]}))';
  const run = spawnSync(python, ['-c', code, ...files], {encoding: 'utf8', maxBuffer: 1 << 26});
  assert.equal(run.status, 0, run.stderr);
  return Object.fromEntries(Object.entries(JSON.parse(run.stdout)).map(([f, c]) => [f, new Set(c)]));
}

// The texts the programs print: the string literals of their sources and
// of the console library they share (its web backend among them).
function programTexts() {
  const notPrograms = new Set(['console', 'tests', 'bench', 'fuzz', 'web', 'cmake']);
  const dirs = readdirSync(root).filter((d) => !d.startsWith('.') && !d.startsWith('build') &&
      !notPrograms.has(d) && statSync(path.join(root, d)).isDirectory() &&
      existsSync(path.join(root, d, 'CMakeLists.txt')));
  dirs.push('console', 'console/web');
  let texts = '';
  for (const dir of dirs) {
    for (const file of readdirSync(path.join(root, dir))) {
      if (!/\.(cpp|h)$/.test(file)) continue;
      const source = readFileSync(path.join(root, dir, file), 'utf8');
      texts += (source.match(/"(?:[^"\\\n]|\\.)*"/g) ?? []).join('');
    }
  }
  assert.ok(dirs.length >= 11, `program folders: ${dirs}`);
  return texts;
}

// The style sheet's faces: file and the code points of its unicode-range.
function faces() {
  const css = readFileSync(path.join(siteDir, 'style.css'), 'utf8');
  return [...css.matchAll(/url\(([^)]+)\)[^}]*unicode-range: ([^;]+);/g)].map(([, file, range]) => {
    const points = new Set();
    for (const part of range.split(',')) {
      const [from, to] = part.trim().replace(/^U\+/i, '').split('-').map((x) => parseInt(x, 16));
      for (let cp = from; cp <= (to ?? from); ++cp) points.add(cp);
    }
    return {file, points};
  });
}

describe('the font', () => {
  test('the text file has every character the programs print that the font has', () => {
    const packageFiles = readdirSync(PACKAGE).filter((f) => f.endsWith('-400-normal.woff2'))
        .map((f) => path.join(PACKAGE, f));
    const textFile = path.join(siteDir, TEXT_FILE);
    const maps = cmaps([textFile, ...packageFiles]);
    const inFont = new Set(packageFiles.flatMap((f) => [...maps[f]]));
    const missing = new Set();
    for (const ch of programTexts()) {
      const cp = ch.codePointAt(0);
      if (cp >= 0x20 && inFont.has(cp) && !maps[textFile].has(cp)) missing.add(ch);
    }
    for (let cp = 0x20; cp < 0x7f; ++cp) {
      if (!maps[textFile].has(cp)) missing.add(String.fromCodePoint(cp));
    }
    assert.deepEqual([...missing], []);
    // A few the pictures and prompts draw, named here so that an empty
    // source list cannot pass.
    for (const ch of '숫자입력정답☆♥━＼　') assert.ok(maps[textFile].has(ch.codePointAt(0)), ch);
    // Small: a fraction of the font's 1.5 MB.
    assert.ok(statSync(textFile).size < 120 * 1024, `${statSync(textFile).size} bytes`);
  });

  test('the faces cover all of Hangul once, each from a file that has it', () => {
    const all = faces();
    assert.equal(all[all.length - 1].file, TEXT_FILE, 'the text file is the last face');
    const maps = cmaps(all.map((f) => path.join(siteDir, f.file)));
    const owner = new Map();
    for (const {file, points} of all) {
      const has = maps[path.join(siteDir, file)];
      for (const cp of points) {
        assert.ok(!owner.has(cp), `U+${cp.toString(16)} in ${owner.get(cp)} and ${file}`);
        assert.ok(has.has(cp), `${file} claims U+${cp.toString(16)} but has no glyph for it`);
        owner.set(cp, file);
      }
    }
    const hangul = [[0xac00, 0xd7a3], [0x3131, 0x318e]];
    for (const [from, to] of hangul) {
      for (let cp = from; cp <= to; ++cp) {
        assert.ok(owner.has(cp), `no face for U+${cp.toString(16)}`);
      }
    }
    // The slices are small, fetched one by one.
    for (const {file} of all) {
      assert.ok(statSync(path.join(siteDir, file)).size < 64 * 1024, file);
    }
  });
});

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                        body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

describe('web/serve.py', () => {
  test('sends text and the module gzipped to a browser that takes it, and says so', async () => {
    const server = await serve();
    try {
      for (const [file, type] of [['programs.wasm', 'application/wasm'],
                                  ['xterm/xterm.js', 'text/javascript'],
                                  ['play.html', 'text/html'], ['style.css', 'text/css']]) {
        const bytes = readFileSync(path.join(siteDir, file));
        const packed = await get(server.url + file, {'Accept-Encoding': 'gzip, deflate, br'});
        assert.equal(packed.status, 200);
        assert.equal(packed.headers['content-encoding'], 'gzip', file);
        assert.equal(packed.headers['content-type'], type);
        assert.equal(packed.headers.vary, 'Accept-Encoding');
        assert.equal(Number(packed.headers['content-length']), packed.body.length);
        assert.equal(packed.headers['cross-origin-embedder-policy'], 'require-corp');
        assert.ok(packed.body.length < bytes.length * 0.6, `${file}: ${packed.body.length} bytes`);
        assert.deepEqual(gunzipSync(packed.body), bytes);
        // Asked for nothing, or with gzip refused: the file as it is.
        for (const headers of [{}, {'Accept-Encoding': 'gzip;q=0, identity'}]) {
          const plain = await get(server.url + file, headers);
          assert.equal(plain.headers['content-encoding'], undefined);
          assert.equal(plain.headers.vary, 'Accept-Encoding');
          assert.deepEqual(plain.body, bytes);
        }
      }
      // The index of the folder too; a font (WOFF2 is compressed) as it is.
      const index = await get(server.url, {'Accept-Encoding': 'gzip'});
      assert.match(gunzipSync(index.body).toString(), /<ul class="programs">/);
      const font = await get(server.url + TEXT_FILE, {'Accept-Encoding': 'gzip'});
      assert.equal(font.headers['content-encoding'], undefined);
      assert.deepEqual(font.body, readFileSync(path.join(siteDir, TEXT_FILE)));
      // A cached copy still good: 304, nothing sent.
      const again = await get(server.url + 'play.js', {'Accept-Encoding': 'gzip',
        'If-Modified-Since': new Date(Date.now() + 3600e3).toUTCString()});
      assert.equal(again.status, 304);
      assert.equal(again.body.length, 0);
    } finally {
      await server.stop();
    }
  });
});

describe('a first visit', () => {
  // The slices of the font are held back until the test lets them go.
  test('the terminal plays before any slice of the font has come; then Hangul lines up', async () => {
    const server = await serve();
    const {browser, close} = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport({width: 1100, height: 800});
      await page.setRequestInterception(true);
      const held = [];
      page.on('request', (request) => {
        if (/\/font\/.*\.woff2$/.test(request.url()) && !request.url().endsWith(TEXT_FILE)) {
          held.push(request);
        } else {
          request.continue();
        }
      });
      await page.goto(`${server.url}play.html?p=guessnum`);
      await page.waitForFunction(() => window.play && window.play.term);
      await waitForText(page, G);
      await page.waitForFunction(() => window.play.waitingForInput());
      // 뷁 is in no program's text: typing it asks for its slice.
      await page.keyboard.type('뷁x');
      await waitForText(page, `${G}뷁x`);
      await page.waitForFunction(() => document.fonts.status === 'loading');
      const slice = held.map((r) => r.url());
      assert.equal(slice.length, 1, `requests held: ${slice}`);
      for (const request of held) request.continue();
      await page.waitForFunction(() => document.fonts.status === 'loaded');
      await page.waitForFunction(() => document.fonts.check("15px 'Nanum Gothic Coding'", '뷁'));
      // The x after it is drawn at its own cell, two cells after the 뷁.
      await new Promise((r) => setTimeout(r, 200));
      const {x, expected} = await page.evaluate((prompt) => {
        const term = window.play.term;
        const screen = term.element.querySelector('.xterm-screen').getBoundingClientRect();
        const cell = screen.width / term.cols;
        const y = term.buffer.active.cursorY;
        const row = term.element.querySelectorAll('.xterm-rows > div')[y];
        const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const at = node.data.lastIndexOf('x');
          if (at < 0) continue;
          const range = document.createRange();
          range.setStart(node, at);
          range.setEnd(node, at + 1);
          const cols = [...prompt].reduce((n, ch) => n + (ch > '\u1100' ? 2 : 1), 0) + 2;
          return {x: range.getBoundingClientRect().left - screen.left, expected: cols * cell};
        }
        return {x: null, expected: null};
      }, G);
      assert.ok(Math.abs(x - expected) < 1, `x drawn at ${x} px, its cell at ${expected} px`);
      await page.close();
    } finally {
      await close();
      await server.stop();
    }
  });
});
