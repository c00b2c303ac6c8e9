// The web site's figures, measured in headless Chromium on 127.0.0.1 (run
// by hand, never by the tests):
//
//   node web/bench/bench.mjs            after the site is built in build-web/
//
// - what the first program needs, gzipped (site, runtime, font), and what
//   a second program loads on top of it;
// - guessnum's first prompt after navigation: first load (empty cache) and
//   with a warm cache;
// - a typed key's echo: from the key to the frame that shows it;
// - matrixfill's pacing: the 10x10 spiral, 100 cells of 30 ms.
import {readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

import {answer, launch, openProgram, serve, siteDir} from '../tests/harness.mjs';

const RUNS = Number(process.env.RUNS || 5);

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(1)}, min ${sorted[0].toFixed(1)}, ` +
         `max ${sorted[sorted.length - 1].toFixed(1)} (${sorted.length} runs)`;
}

function kb(bytes) {
  return `${(bytes / 1024).toFixed(1)} KB`;
}

// Every file of the site a page loads, with its size and gzipped size.
function sizes() {
  const fonts = readdirSync(path.join(siteDir, 'font')).filter((f) => f.endsWith('.woff2'));
  const files = ['play.html', 'play.js', 'style.css', 'fonts.css', 'xterm/xterm.js',
                 'xterm/xterm.css', 'programs.js', 'programs.worker.js', 'programs.wasm',
                 ...fonts.map((f) => `font/${f}`)];
  let raw = 0;
  let gz = 0;
  console.log(`What the first program needs: ${''.padEnd(14)} size    gzipped`);
  for (const file of files) {
    const bytes = readFileSync(path.join(siteDir, file));
    const packed = gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gz += packed;
    console.log(`  ${file.padEnd(44)} ${kb(bytes.length).padStart(10)} ${kb(packed).padStart(10)}`);
  }
  console.log(`  ${'all'.padEnd(44)} ${kb(raw).padStart(10)} ${kb(gz).padStart(10)}`);
}

// Milliseconds from navigation to guessnum's first prompt in the terminal.
async function firstPrompt(browser, url) {
  const page = await browser.newPage();
  await page.goto(`${url}play.html?p=guessnum`);
  await page.waitForFunction(() => window.play && window.play.firstOutputAt !== null,
                             {polling: 5, timeout: 30000});
  const at = await page.evaluate(() => window.play.firstOutputAt);
  await page.close();
  return at;
}

// Bytes that came over the network while a page of another program
// loaded, after guessnum's page had filled the cache.
async function secondProgramBytes(browser, url) {
  const page = await browser.newPage();
  await page.goto(`${url}play.html?p=guessnum`);
  await page.waitForFunction(() => window.play && window.play.firstOutputAt !== null);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  // A file counts as sent when more than its headers came.
  const names = new Map();
  const fetched = [];
  let total = 0;
  cdp.on('Network.requestWillBeSent', (e) => names.set(e.requestId, e.request.url.slice(url.length)));
  cdp.on('Network.loadingFinished', (e) => {
    total += e.encodedDataLength;
    if (e.encodedDataLength > 1024) fetched.push(names.get(e.requestId));
  });
  await page.goto(`${url}play.html?p=strcompare`);
  await page.waitForFunction(() => window.play && window.play.firstOutputAt !== null);
  await page.close();
  return {total, fetched};
}

// From a key's keydown to the terminal drawing its echo (in the frame
// that follows it).
async function echoLatency(browser, url) {
  const page = await openProgram(browser, url, 'strcompare');
  await page.waitForFunction(() => window.play.waitingForInput());
  await page.evaluate(() => {
    window.echoTimes = [];
    let typedAt = null;
    window.play.term.textarea.addEventListener('keydown', (e) => { typedAt = e.timeStamp; }, true);
    window.play.term.onRender(() => {
      if (typedAt === null) return;
      window.echoTimes.push(performance.now() - typedAt);
      typedAt = null;
    });
  });
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('a');
    await new Promise((r) => setTimeout(r, 60));
  }
  const times = await page.evaluate(() => window.echoTimes);
  await page.close();
  return times;
}

// Milliseconds from Enter after "10" to matrixfill waiting again, its
// 10x10 spiral drawn.
async function spiral(browser, url) {
  const page = await openProgram(browser, url, 'matrixfill');
  await answer(page, '7');
  await page.waitForFunction(() => window.play.waitingForInput());
  await page.keyboard.type('10');
  await page.evaluate(() => {
    window.spiralStart = null;
    window.play.term.textarea.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') window.spiralStart = e.timeStamp;
    }, true);
  });
  await page.keyboard.press('Enter');
  const ms = await page.evaluate(() => new Promise((resolve) => {
    const poll = () => {
      const start = window.spiralStart;
      if (start !== null && performance.now() - start > 100 && window.play.waitingForInput()) {
        resolve(performance.now() - start);
      } else {
        setTimeout(poll, 1);
      }
    };
    poll();
  }));
  await page.close();
  return ms;
}

async function main() {
  sizes();
  const server = await serve();
  try {
    const cold = [];
    const warm = [];
    for (let i = 0; i < RUNS; ++i) {
      const {browser, close} = await launch();  // a fresh profile: empty cache
      try {
        cold.push(await firstPrompt(browser, server.url));
        warm.push(await firstPrompt(browser, server.url));
      } finally {
        await close();
      }
    }
    console.log(`First prompt, first load:  ${stats(cold)} ms`);
    console.log(`First prompt, warm cache:  ${stats(warm)} ms`);

    const {browser, close} = await launch();
    try {
      const second = await secondProgramBytes(browser, server.url);
      console.log(`A second program: ${second.total} bytes over the network, files sent whole: ` +
                  `${second.fetched.join(', ') || 'none (the others were answered "not modified")'}`);
      console.log(`Echo of a typed key, keydown to drawn: ${stats(await echoLatency(browser, server.url))} ms`);
      const spirals = [];
      for (let i = 0; i < 3; ++i) spirals.push(await spiral(browser, server.url));
      console.log(`matrixfill 10x10 spiral (3000 ms of pacing): ${stats(spirals)} ms`);
    } finally {
      await close();
    }
  } finally {
    await server.stop();
  }
}

await main();
