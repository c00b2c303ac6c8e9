// The web site's figures, measured in headless Chromium against the site
// served by web/serve.py on 127.0.0.1, as a visitor's browser receives it
// (compressed).  Run by hand, never by the tests:
//
//   node web/bench/bench.mjs            after the site is built in build-web/
//   RUNS=9 node web/bench/bench.mjs     more page loads for each figure (5)
//
// - what goes over the wire up to guessnum's first prompt on a first
//   visit, file by file (Chromium's own count: headers and compressed
//   bodies), and what a second program loads on top of it;
// - guessnum's first prompt after navigation: first visit (empty cache)
//   and with a warm cache;
// - the same first prompt on an emulated slow network (10 Mbit/s, 40 ms),
//   side by side with a bare xterm.js page that writes the same prompt
//   with the browser's own monospace font, in turns;
// - a 1 MB paste: the time the page is blocked in all (its long tasks)
//   until it is quiet again;
// - a typed key's echo: from the key to the frame that shows it;
// - matrixfill's pacing: the 10x10 spiral, 100 cells of 30 ms.
import {spawn} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

import {answer, launch, openProgram, root, screen, serve, siteDir} from '../tests/harness.mjs';

const RUNS = Number(process.env.RUNS || 5);
const SLOW = {offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8};

function median(values) {
  return [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(values).toFixed(1)}, min ${sorted[0].toFixed(1)}, ` +
         `max ${sorted[sorted.length - 1].toFixed(1)} (${sorted.length} runs)`;
}

function kb(bytes) {
  return `${(bytes / 1024).toFixed(1)} KB`;
}

// Counts what comes over the network for a page and its workers, from
// now on: Chromium's encoded length of each response (headers and body
// as sent).  Optionally on an emulated network.
async function recordTraffic(page, network = null) {
  const files = new Map();  // request id -> {url, bytes, done}
  const watch = async (cdp, emulate) => {
    cdp.on('Network.requestWillBeSent', (e) => {
      if (!files.has(e.requestId)) files.set(e.requestId, {url: e.request.url, bytes: 0, done: false});
    });
    cdp.on('Network.loadingFinished', (e) => {
      const file = files.get(e.requestId);
      if (file) Object.assign(file, {bytes: e.encodedDataLength, done: true, at: performance.now()});
    });
    await cdp.send('Network.enable');
    if (network && emulate) await cdp.send('Network.emulateNetworkConditions', network);
  };
  // Workers (the program's thread) fetch too: each is watched as it
  // starts.  The page's network is theirs: a worker's own emulation would
  // stall it.
  const root = await page.createCDPSession();
  root.on('Target.attachedToTarget', (e) => {
    const cdp = root.connection().session(e.sessionId);
    if (cdp) watch(cdp, false).catch(() => {});
  });
  await watch(root, true);
  await root.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: false, flatten: true});
  return {
    files,
    // What had arrived whole by the time the page reported its prompt.
    upTo(fn) { return [...files.values()].filter(fn); },
  };
}

async function promptShown(page, timeout = 60000) {
  await page.waitForFunction(() => window.play && window.play.firstOutputAt !== null,
                             {polling: 5, timeout});
  return page.evaluate(() => window.play.firstOutputAt);
}

// Milliseconds from navigation to the page's first prompt in its terminal
// (guessnum's, unless the address is the bare page's).
async function firstPrompt(browser, url, network = null) {
  const page = await browser.newPage();
  if (network) await recordTraffic(page, network);
  await page.goto(url.endsWith('/') ? `${url}play.html?p=guessnum` : url);
  const at = await promptShown(page);
  await page.close();
  return at;
}

// Bytes over the wire up to guessnum's first prompt, on a first visit.
async function firstVisitBytes(browser, url) {
  const page = await browser.newPage();
  const traffic = await recordTraffic(page);
  const start = performance.now();
  await page.goto(`${url}play.html?p=guessnum`);
  await promptShown(page);
  const promptAt = performance.now();
  // Whatever still arrives now (a slice of the font for the page's own
  // text, say) came after the prompt.
  await new Promise((r) => setTimeout(r, 1000));
  const before = [];
  const after = [];
  for (const file of traffic.files.values()) {
    (file.done && file.at <= promptAt ? before : after).push(file);
  }
  const shown = await screen(page);
  await page.close();
  const name = (file) => file.url.startsWith(url) ? file.url.slice(url.length) : file.url;
  console.log(`Over the wire up to guessnum's first prompt (first visit, ` +
              `${(promptAt - start).toFixed(0)} ms here):`);
  for (const file of before) console.log(`  ${name(file).padEnd(50)} ${kb(file.bytes).padStart(10)}`);
  const total = before.reduce((sum, f) => sum + f.bytes, 0);
  console.log(`  ${'all'.padEnd(50)} ${kb(total).padStart(10)}`);
  if (after.length > 0) {
    // The service worker keeping the site, a slice of the font, ...
    const rest = after.reduce((sum, f) => sum + f.bytes, 0);
    console.log(`  in the second after it: ${after.length} more files, ${kb(rest)}`);
  }
  return shown;
}

// A page with nothing but xterm.js, writing the text as soon as it can:
// the least a terminal on a page costs.  Served from a folder of its own
// by the same server.
function barePage(text) {
  const dir = mkdtempSync(path.join(tmpdir(), 'web-bench-bare-'));
  mkdirSync(path.join(dir, 'xterm'));
  for (const file of ['xterm.js', 'xterm.css']) {
    copyFileSync(path.join(siteDir, 'xterm', file), path.join(dir, 'xterm', file));
  }
  writeFileSync(path.join(dir, 'bare.html'), `<!DOCTYPE html>
<html lang="ko"><head><meta charset="utf-8"><title>bare</title>
<link rel="stylesheet" href="xterm/xterm.css">
<script src="xterm/xterm.js" defer></script>
<script type="module">
window.play = {firstOutputAt: null};
const term = new Terminal({cols: 100, rows: 32, fontSize: 15, convertEol: true});
term.open(document.getElementById('terminal'));
term.write(${JSON.stringify(text)}, () => { window.play.firstOutputAt = performance.now(); });
</script></head>
<body><div id="terminal"></div></body></html>
`);
  return dir;
}

// Resolves to the promise's value, or to `undefined` after the time.
function within(promise, ms) {
  let timer;
  return Promise.race([promise, new Promise((r) => { timer = setTimeout(r, ms); })])
      .finally(() => clearTimeout(timer));
}

// From a paste of 1 MB of lines into strcompare until the page has been
// quiet (no long task) for a second: the time the page was blocked in all
// (its long tasks, and the paste's own handling), and over how long.
// A page still blocked after LIMIT ms is given up on: its browser is
// closed by the caller.
const PASTE_LIMIT = 120000;

async function paste(browser, url) {
  const page = await openProgram(browser, url, 'strcompare');
  await page.waitForFunction(() => window.play.waitingForInput());
  await page.evaluate(() => {
    window.longTasks = {last: performance.now(), list: []};
    new PerformanceObserver((list) => {
      for (const task of list.getEntries()) {
        window.longTasks.list.push([task.startTime, task.startTime + task.duration]);
        window.longTasks.last = Math.max(window.longTasks.last, task.startTime + task.duration);
      }
    }).observe({type: 'longtask'});
  });
  const text = `${'0123456789'.repeat(6)}abc\n`.repeat(16384);  // 64 bytes a line
  const start = performance.now();
  const pasted = page.evaluate((text) => {
    window.pasteAt = [performance.now()];
    const data = new DataTransfer();
    data.setData('text/plain', text);
    window.play.term.textarea.dispatchEvent(
      new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    window.pasteAt.push(performance.now());
  }, text);
  if (await within(pasted.then(() => true), PASTE_LIMIT) === undefined) return null;
  for (;;) {
    const left = PASTE_LIMIT - (performance.now() - start);
    const seen = await within(page.evaluate(() => {
      const [from, to] = window.pasteAt;
      const tasks = window.longTasks;
      // The long tasks from the paste on (the task that hands the page the
      // bench's text starts before it), and the paste's own task when the
      // observer did not count it.
      const since = tasks.list.filter(([, end]) => end > from);
      const counted = since.some(([a, b]) => a <= from + 1 && b >= to - 1);
      return {
        quiet: performance.now() - tasks.last,
        blocked: since.reduce((sum, [a, b]) => sum + (b - Math.max(a, from)), 0) +
                 (counted ? 0 : to - from),
        took: Math.max(tasks.last, to) - from,
      };
    }), Math.max(left, 0));
    if (seen === undefined) return null;
    if (seen.quiet > 1000) {
      await page.close();
      return seen;
    }
    await new Promise((r) => setTimeout(r, 200));
  }
}

// Bytes that came over the network while a page of another program
// loaded, after guessnum's page had filled the cache.
async function secondProgramBytes(browser, url) {
  const page = await browser.newPage();
  await page.goto(`${url}play.html?p=guessnum`);
  await promptShown(page);
  const traffic = await recordTraffic(page);
  await page.goto(`${url}play.html?p=strcompare`);
  await promptShown(page);
  await page.close();
  const files = [...traffic.files.values()];
  return {
    total: files.reduce((sum, f) => sum + f.bytes, 0),
    // A file counts as sent when more than its headers came.
    fetched: files.filter((f) => f.bytes > 1024).map((f) => f.url.slice(url.length)),
  };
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

// Each run in a browser of its own: a fresh profile, an empty cache.
async function inFreshBrowser(fn) {
  const {browser, close} = await launch();
  try {
    return await fn(browser);
  } finally {
    await close();
  }
}

async function main() {
  const server = await serve();
  let bare = null;
  let bareDir = null;
  try {
    const prompt = await inFreshBrowser((browser) => firstVisitBytes(browser, server.url));

    const cold = [];
    const warm = [];
    for (let i = 0; i < RUNS; ++i) {
      await inFreshBrowser(async (browser) => {
        cold.push(await firstPrompt(browser, server.url));
        warm.push(await firstPrompt(browser, server.url));
      });
    }
    console.log(`First prompt, first visit: ${stats(cold)} ms`);
    console.log(`First prompt, warm cache:  ${stats(warm)} ms`);

    // The slow network, the site and the bare page in turns.
    bareDir = barePage(prompt);
    bare = await serveFolder(bareDir);
    const slowSite = [];
    const slowBare = [];
    for (let i = 0; i < RUNS; ++i) {
      slowSite.push(await inFreshBrowser((browser) => firstPrompt(browser, server.url, SLOW)));
      slowBare.push(await inFreshBrowser((browser) => firstPrompt(browser, `${bare.url}bare.html`, SLOW)));
    }
    console.log('First prompt at 10 Mbit/s and 40 ms, first visit:');
    console.log(`  guessnum's page:       ${stats(slowSite)} ms`);
    console.log(`  bare xterm.js page:    ${stats(slowBare)} ms`);
    console.log(`  ratio of the medians:  ${(median(slowSite) / median(slowBare)).toFixed(2)}`);

    const pasted = await inFreshBrowser((browser) => paste(browser, server.url));
    console.log('A 1 MB paste (16384 lines) into strcompare: ' + (pasted
      ? `the page blocked ${pasted.blocked.toFixed(0)} ms in all, over ${pasted.took.toFixed(0)} ms`
      : `the page still blocked after ${PASTE_LIMIT / 1000} s`));

    await inFreshBrowser(async (browser) => {
      const second = await secondProgramBytes(browser, server.url);
      console.log(`A second program: ${kb(second.total)} over the network, files sent whole: ` +
                  `${second.fetched.join(', ') || 'none (the others came from the cache)'}`);
      console.log(`Echo of a typed key, keydown to drawn: ${stats(await echoLatency(browser, server.url))} ms`);
      const spirals = [];
      for (let i = 0; i < 3; ++i) spirals.push(await spiral(browser, server.url));
      console.log(`matrixfill 10x10 spiral (3000 ms of pacing): ${stats(spirals)} ms`);
    });
  } finally {
    await bare?.stop();
    if (bareDir) rmSync(bareDir, {recursive: true, force: true});
    await server.stop();
  }
}

// web/serve.py on another folder; resolves to {url, stop}.
function serveFolder(dir) {
  const child = spawn('python3', [path.join(root, 'web/serve.py'), dir, '--port', '0', '--quiet'],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    child.stdout.once('data', (chunk) => {
      const url = String(chunk).match(/http:\/\/127\.0\.0\.1:\d+\//)[0];
      resolve({url, stop: () => new Promise((done) => { child.on('exit', done); child.kill(); })});
    });
  });
}

await main();
