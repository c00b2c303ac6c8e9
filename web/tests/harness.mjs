// What the browser tests share: the built site served on 127.0.0.1 (by
// web/serve.py with the isolation headers, or by a plain static server),
// Debian's Chromium driven headless with puppeteer-core, and reading the
// terminal's screen back from its buffer.
import {spawn} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before} from 'node:test';

import puppeteer from 'puppeteer-core';

import {launchWebKit} from './webkit.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const buildDir = process.env.WEB_BUILD_DIR || path.join(root, 'build-web');
export const siteDir = path.join(buildDir, 'site');
export const shotDir = path.join(buildDir, 'screenshots');
// Every program of the table (cmake/programs.cmake) as the build lists
// them, each a row: name, start_menu (its Korean name), summary, ...
export const programs = JSON.parse(readFileSync(path.join(buildDir, 'programs.json'), 'utf8'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Starts a server on a free port; resolves to {url, stop}.  With
// isolation false it is a plain static server that sends no headers.
export function serve({isolation = true, dir = siteDir} = {}) {
  const args = isolation
    ? [path.join(root, 'web/serve.py'), dir, '--port', '0', '--quiet']
    : ['-u', '-c', PLAIN_SERVER, dir];
  const child = spawn('python3', args, {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`server ended with ${code}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) {
        child.removeAllListeners('exit');
        resolve({
          url: m[0],
          stop: () => new Promise((done) => {
            if (child.exitCode !== null || child.signalCode !== null) return done();
            child.on('exit', done);
            child.kill();
          }),
        });
      }
    });
  });
}

// A static host that sends no headers of its own.
const PLAIN_SERVER = `
import functools, http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args): pass
handler = functools.partial(Quiet, directory=sys.argv[1])
with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as s:
    print(f"http://127.0.0.1:{s.server_address[1]}/", flush=True)
    s.serve_forever()
`;

// Debian's Chromium (or Firefox ESR, driven over WebDriver BiDi, or
// WebKitGTK through its WebDriver: webkit.mjs), headless, with a profile
// of its own that is removed again by close().  Nothing is fetched from
// outside the machine.  A time zone, when given, is the browser's own
// (TZ); env adds to the browser's environment.
export async function launch({timezone = null, engine = 'chromium', env = {}} = {}) {
  if (engine === 'webkit') return launchWebKit({env: timezone ? {...env, TZ: timezone} : env});
  const profile = mkdtempSync(path.join(tmpdir(), 'web-test-profile-'));
  if (engine === 'firefox') {
    const browser = await puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      env: timezone ? {...process.env, TZ: timezone} : process.env,
      extraPrefsFirefox: {'browser.shell.checkDefaultBrowser': false,
                          'datareporting.policy.dataSubmissionEnabled': false},
    });
    const close = async () => {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    };
    return {browser, close};
  }
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    env: timezone ? {...process.env, TZ: timezone} : process.env,
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// The terminal's rows as text, trailing blanks removed (a wide character
// shows once, its second cell being empty).
export function screen(page) {
  return page.evaluate(() => {
    const buffer = window.play.term.buffer.active;
    const rows = [];
    for (let y = 0; y < buffer.length; ++y) {
      rows.push(buffer.getLine(y).translateToString(true).replace(/ +$/, ''));
    }
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows.join('\n');
  });
}

// Waits until the screen shows the text (a string or a RegExp).
export async function waitForText(page, text, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const shown = await screen(page);
    if (typeof text === 'string' ? shown.includes(text) : text.test(shown)) return shown;
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${JSON.stringify(String(text))}; the screen:\n${shown}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A desktop window, and a phone (the size of an iPhone 13) held upright
// and sideways: a touch screen without a keyboard.
export const DESKTOP = {width: 1100, height: 800};
export const PHONE_PORTRAIT = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                               hasTouch: true};
export const PHONE_LANDSCAPE = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true,
                                hasTouch: true, isLandscape: true};

// Opens a program's page and waits until the program has started.
export async function openProgram(browser, url, name, query = '', viewport = DESKTOP) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${url}play.html?p=${name}${query}`);
  // On a static host the first visit loads the page once more through the
  // service worker; Firefox's driver ends a wait whose page went away, so
  // the wait starts again on the new page.
  const end = Date.now() + 30000;
  for (;;) {
    try {
      await page.waitForFunction(() => window.play && window.play.term,
                                 {timeout: Math.max(1, end - Date.now())});
      return page;
    } catch (error) {
      if (Date.now() >= end) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}

// Types into the terminal as a person would: key by key through xterm.js.
export async function type(page, text) {
  await page.keyboard.type(text);
}

export async function pressEnter(page) {
  await page.keyboard.press('Enter');
}

// Types the lines, each followed by Enter.
export async function typeLines(page, lines) {
  for (const line of lines) {
    if (line.length > 0) await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
}

// Waits until the program has drawn everything and waits for input, as a
// person waits for the prompt, then types the line and Enter.
export async function answer(page, line, timeout = 20000) {
  await page.waitForFunction(() => window.play.waitingForInput(), {timeout});
  if (line.length > 0) await page.keyboard.type(line);
  await page.keyboard.press('Enter');
}

// The same for one key (a name puppeteer knows: 'Space', 'x', ...).
export async function answerKey(page, key) {
  await page.waitForFunction(() => window.play.waitingForInput(), {timeout: 20000});
  await page.keyboard.press(key);
}

// Types a session's steps (sessions.mjs): a string is a line answered at
// the prompt, {key} one key.
export async function typeSession(page, session) {
  for (const step of session.typed) {
    if (typeof step === 'string') {
      await answer(page, step);
    } else {
      await answerKey(page, step.key);
    }
  }
}

// The program's exit status, once it has ended.
export async function exitStatus(page, timeout = 20000) {
  await page.waitForFunction(() => window.play.exitStatus !== null, {timeout});
  return page.evaluate(() => window.play.exitStatus);
}

// Each expected row appears as a whole row of the screen, in this order.
export function assertRowsInOrder(shown, expected) {
  const rows = shown.split('\n');
  let at = 0;
  for (const row of expected) {
    const found = rows.indexOf(row, at);
    if (found < 0) {
      throw new Error(`row ${JSON.stringify(row)} missing (after row ${at}); the screen:\n${shown}`);
    }
    at = found + 1;
  }
}

export async function saveScreenshot(page, name) {
  mkdirSync(shotDir, {recursive: true});
  await page.screenshot({path: path.join(shotDir, `${name}.png`)});
}

// A served site and a browser for the tests of one file (or describe
// block): started before them, stopped after them.  The fields are there
// once the tests run.
export function siteInBrowser(options = {}, engine = 'chromium', env = {}) {
  const site = {url: null, browser: null};
  let server = null;
  let closeBrowser = null;
  before(async () => {
    server = await serve(options);
    site.url = server.url;
    const launched = await launch({engine, env});
    site.browser = launched.browser;
    closeBrowser = launched.close;
  });
  after(async () => {
    await closeBrowser?.();
    await server?.stop();
  });
  return site;
}
