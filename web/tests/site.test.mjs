// The site around the programs: the index, Korean names and an icon on
// every page, serving with the server's headers and through the service
// worker alone (reloads, restarts and reloads past the worker), offline
// after a first visit and a new build replacing what was kept, the font,
// the screen-reader setting, and addrbook's book.txt in the browser's
// storage, full storage included.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';

import {execFileSync} from 'node:child_process';

import {answer, assertRowsInOrder, exitStatus, launch, openProgram, programs, root,
        saveScreenshot, screen, serve, siteDir, siteInBrowser, waitForText} from './harness.mjs';

const G = '숫자 입력(1부터 30까지) :';
// Every program of the table, and its name in Korean (its Start-menu name).
const PROGRAMS = programs.map((p) => p.name);
const NAMES = Object.fromEntries(programs.map((p) => [p.name, p.start_menu]));
const ENTRIES = ['2', '홍길동', '010-1234-5678', '01012345678', 'hong@mail.com', '친구',
                 '김 철수', '01098765432', 'kim@x.kr', ''];
const BLOCKS = '\nname [0] : 홍길동\nphone[0] : 01012345678\n' +
               'email[0] : hong@mail.com\nnote [0] : 친구\n' +
               '\nname [1] : 김 철수\nphone[1] : 01098765432\n' +
               'email[1] : kim@x.kr\nnote [1] : \n';

describe('the site', () => {
  const site = siteInBrowser();

  test('the index lists every program of the table, each with its description', async () => {
    const page = await site.browser.newPage();
    try {
      await page.goto(site.url);
      const items = await page.$$eval('.programs li', (lis) => lis.map((li) => ({
        name: li.querySelector('code').textContent,
        href: li.querySelector('a').getAttribute('href'),
        link: li.querySelector('a').textContent,
        text: li.textContent,
      })));
      assert.deepEqual(items.map((i) => i.name).sort(), [...PROGRAMS].sort());
      for (const item of items) {
        assert.equal(item.href, `play.html?p=${item.name}`);
        assert.equal(item.link, NAMES[item.name]);
        assert.match(item.text, /[가-힣]/, `${item.name} has a Korean description`);
      }
      assert.ok(items.some((i) => i.text.includes('숨은 수를 맞히는 게임')));
      // The site carries the licence, linked from the index.
      await Promise.all([page.waitForNavigation(), page.click('a[href="LICENSE.txt"]')]);
      assert.match(await page.evaluate(() => document.body.textContent), /MIT License/);
    } finally {
      await page.close();
    }
  });

  test('the play page names the program and its input in Korean', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      assert.equal(await page.$eval('#title', (h) => h.textContent), '숫자 맞히기');
      assert.equal(await page.title(), '숫자 맞히기 - 한국어 콘솔 프로그램');
      assert.equal(await page.evaluate(() => window.play.term.textarea.getAttribute('aria-label')),
                   '터미널 입력');
    } finally {
      await page.close();
    }
  });

  test('every page has an icon', async () => {
    const page = await site.browser.newPage();
    try {
      for (const address of ['', 'index.html', 'play.html?p=guessnum']) {
        await page.goto(site.url + address);
        const icon = await page.$eval('link[rel="icon"]', (link) => link.href);
        const answered = await page.evaluate(async (icon) => {
          const response = await fetch(icon);
          return [response.status, response.headers.get('content-type')];
        }, icon);
        assert.equal(answered[0], 200, `${address}: ${icon}`);
        assert.match(answered[1], /^image\//);
      }
      // Asked for by browsers on pages that name none (the licence's text).
      const ico = await page.evaluate(async () => (await fetch('favicon.ico')).status);
      assert.equal(ico, 200);
    } finally {
      await page.close();
    }
  });

  test('every program of the table starts on its page', async () => {
    // Four pages at a time.
    const waiting = [...PROGRAMS];
    await Promise.all([0, 1, 2, 3].map(async () => {
      for (let name = waiting.shift(); name; name = waiting.shift()) {
        const page = await openProgram(site.browser, site.url, name);
        try {
          // Every program's first screen speaks Korean.
          const shown = await waitForText(page, /[가-힣]/, 30000);
          assert.doesNotMatch(shown, /그런 프로그램은 없습니다/, name);
        } finally {
          await page.close();
        }
      }
    }));
  });

  test('a name that is no program is answered on the page', async () => {
    const page = await openProgram(site.browser, site.url, 'nosuch');
    try {
      assert.equal(await exitStatus(page), 127);
      await waitForText(page, 'nosuch: 그런 프로그램은 없습니다.');
    } finally {
      await page.close();
    }
  });

  test('the Korean font is loaded before the terminal draws', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      await waitForText(page, G);
      assert.ok(await page.evaluate(() => document.fonts.check("15px 'Nanum Gothic Coding'", '가')));
      assert.equal(await page.evaluate(() => crossOriginIsolated), true);
    } finally {
      await page.close();
    }
  });

  test('with the screen-reader setting on, the accessibility tree holds the prompt', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      await page.click('#screen-reader');
      // Remembered across visits.
      await page.reload();
      await page.waitForFunction(() => window.play && window.play.term);
      assert.equal(await page.$eval('#screen-reader', (box) => box.checked), true);
      await waitForText(page, G);
      const texts = [];
      const walk = (node) => {
        if (node.name) texts.push(node.name);
        for (const child of node.children ?? []) walk(child);
      };
      const deadline = Date.now() + 10000;
      while (!texts.some((t) => t.includes('숫자 입력'))) {
        assert.ok(Date.now() < deadline, `no prompt in the accessibility tree: ${texts}`);
        texts.length = 0;
        walk(await page.accessibility.snapshot({interestingOnly: false}));
        await new Promise((r) => setTimeout(r, 100));
      }
      await page.click('#screen-reader');
    } finally {
      await page.close();
    }
  });

  test('addrbook: book.txt kept across a reload, downloaded, and emptied', async () => {
    const downloads = mkdtempSync(path.join(tmpdir(), 'web-test-downloads-'));
    const page = await openProgram(site.browser, site.url, 'addrbook');
    try {
      page.on('dialog', (dialog) => dialog.accept());
      for (const line of ENTRIES) await answer(page, line);
      assert.equal(await exitStatus(page), 0);
      const shown = await waitForText(page, 'note [1] :');
      assertRowsInOrder(shown, ['입력 수 : 2', '잘못 입력하셨습니다.', 'name [0] : 홍길동',
                                'phone[0] : 01012345678', 'email[0] : hong@mail.com',
                                'note [0] : 친구', 'name [1] : 김 철수']);
      await saveScreenshot(page, 'addrbook');
      // A second run appends after the first run's blocks, after a reload.
      await page.reload();
      await page.waitForFunction(() => window.play && window.play.term);
      for (const line of ENTRIES) await answer(page, line);
      assert.equal(await exitStatus(page), 0);
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
      await page.click('#book-download');
      const file = path.join(downloads, 'book.txt');
      const deadline = Date.now() + 10000;
      while (!readdirSync(downloads).includes('book.txt')) {
        assert.ok(Date.now() < deadline, 'book.txt was never downloaded');
        await new Promise((r) => setTimeout(r, 100));
      }
      assert.equal(readFileSync(file, 'utf8'), BLOCKS + BLOCKS);
      await page.click('#book-empty');
      assert.equal(await page.evaluate(() => localStorage.getItem('file:book.txt')), null);
    } finally {
      await page.close();
      rmSync(downloads, {recursive: true, force: true});
    }
  });
  test('addrbook: a full storage is told in Korean, named by the program', async () => {
    const page = await openProgram(site.browser, site.url, 'addrbook');
    try {
      await page.evaluate(() => {
        let i = 0;
        for (const size of [1 << 18, 1 << 12, 64, 1]) {
          const block = 'x'.repeat(size);
          for (;;) {
            try {
              localStorage.setItem(`filler${i++}`, block);
            } catch {
              break;
            }
          }
        }
      });
      for (const line of ENTRIES) await answer(page, line);
      assert.equal(await exitStatus(page), 1);
      const shown = await screen(page);
      assert.match(shown, /^addrbook: book\.txt 파일에 쓰지 못했습니다: 브라우저의 저장 공간이 가득 찼습니다$/m);
      assert.match(shown, /^book\.txt 파일에 저장하지 못했습니다\.$/m);
    } finally {
      await page.evaluate(() => {
        for (const key of Object.keys(localStorage)) {
          if (key.startsWith('filler')) localStorage.removeItem(key);
        }
      });
      await page.close();
    }
  });
});

describe('a static host that sends no headers', () => {
  const site = siteInBrowser({isolation: false});

  test('the service worker isolates the page after one reload, and the program runs', async () => {
    const page = await site.browser.newPage();
    try {
      let loads = 0;
      page.on('load', () => ++loads);
      await page.goto(`${site.url}play.html?p=guessnum`);
      await page.waitForFunction(() => window.play && window.play.term, {timeout: 20000});
      await answer(page, '19');
      assertRowsInOrder(await waitForText(page, '정답입니다!'), [G + '19', '정답입니다!']);
      assert.equal(await page.evaluate(() => crossOriginIsolated), true);
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
      assert.equal(loads, 2, 'one reload');
    } finally {
      await page.close();
    }
  });

  // Reloads, restarts and reloads that bypass the service worker (which
  // then serves the page once more) all start the program.
  test('reloads, restarts and hard reloads all start the program', {timeout: 180000}, async () => {
    const page = await site.browser.newPage();
    const started = async (how) => {
      await page.waitForFunction(() => window.play && window.play.waitingForInput(), {timeout: 30000});
      assert.equal(await page.evaluate(() => crossOriginIsolated), true, how);
      assert.doesNotMatch(await page.$eval('#status', (e) => e.textContent), /실행할 수 없습니다/, how);
    };
    try {
      await page.goto(`${site.url}play.html?p=guessnum`);
      await started('first visit');
      for (let i = 0; i < 3; ++i) {
        await page.reload();
        await started(`reload ${i + 1}`);
      }
      for (let i = 0; i < 3; ++i) {
        await Promise.all([page.waitForNavigation(), page.click('#restart')]);
        await started(`restart ${i + 1}`);
      }
      for (let i = 0; i < 2; ++i) {
        await page.reload({ignoreCache: true});
        await started(`hard reload ${i + 1}`);
      }
    } finally {
      await page.close();
    }
  });
});

describe('offline, after a first visit', () => {
  test('the index and every program open with the server gone', {timeout: 180000}, async () => {
    const server = await serve();
    const {browser, close} = await launch();
    try {
      const page = await openProgram(browser, server.url, 'guessnum');
      await page.waitForFunction(() => window.play.siteCached, {timeout: 60000});
      await server.stop();
      await page.goto(server.url);
      assert.equal((await page.$$('.programs li')).length, PROGRAMS.length);
      for (const name of PROGRAMS) {
        await page.goto(`${server.url}play.html?p=${name}`);
        await page.waitForFunction(() => window.play && window.play.firstOutputAt !== null,
                                   {timeout: 30000});
        assert.equal(await page.evaluate(() => crossOriginIsolated), true, name);
      }
      await page.goto(`${server.url}play.html?p=guessnum`);
      await page.waitForFunction(() => window.play && window.play.term);
      await answer(page, '19');
      await waitForText(page, '정답입니다!');
    } finally {
      await close();
      await server.stop();
    }
  });

  test('a new build of the site replaces what was kept', {timeout: 180000}, async () => {
    const copy = mkdtempSync(path.join(tmpdir(), 'web-test-site-'));
    cpSync(siteDir, copy, {recursive: true});
    const server = await serve({isolation: false, dir: copy});
    const {browser, close} = await launch();
    try {
      let page = await browser.newPage();
      await page.goto(`${server.url}play.html?p=guessnum`);
      await page.waitForFunction(() => window.play && window.play.siteCached, {timeout: 60000});
      const [kept] = await page.evaluate(() => caches.keys());
      const style = path.join(copy, 'style.css');
      writeFileSync(style, `${readFileSync(style, 'utf8')}/* the next build */\n`);
      execFileSync(process.execPath, [path.join(root, 'web/offline.mjs'), path.join(root, 'web/sw.js'),
                                      copy]);
      // The browser looks for a new worker when a page of the site opens;
      // it takes over once the site's pages are closed, and drops what the
      // old one kept.
      await page.reload();
      await page.waitForFunction(async (kept) =>
        (await navigator.serviceWorker.getRegistration()).waiting !== null ||
        !(await caches.keys()).includes(kept),
      {timeout: 30000, polling: 200}, kept);
      await page.close();
      page = await browser.newPage();
      await page.goto(`${server.url}LICENSE.txt`);
      await page.waitForFunction(async (kept) => !(await caches.keys()).includes(kept),
                                 {timeout: 30000, polling: 200}, kept);
      await page.goto(`${server.url}play.html?p=guessnum`);
      await page.waitForFunction(() => window.play && window.play.siteCached, {timeout: 60000});
      const names = await page.evaluate(() => caches.keys());
      assert.equal(names.length, 1);
      assert.notEqual(names[0], kept);
      assert.match(await page.evaluate(async () => (await fetch('style.css')).text()), /the next build/);
    } finally {
      await close();
      await server.stop();
      rmSync(copy, {recursive: true, force: true});
    }
  });
});
