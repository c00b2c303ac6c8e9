// The site around the programs: the index, serving with the server's
// headers and through the service worker alone, the font, the
// screen-reader setting, and addrbook's book.txt in the browser's storage.
import assert from 'node:assert/strict';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';

import {answer, assertRowsInOrder, exitStatus, openProgram, saveScreenshot, siteInBrowser,
        waitForText} from './harness.mjs';

const G = '숫자 입력(1부터 30까지) :';
const PROGRAMS = ['guessnum', 'strcompare', 'drills', 'meetroom', 'windowseat', 'windowseat7',
                  'meetroom2', 'rentcar', 'cowfriend', 'parkguide', 'addrbook', 'leaguetable',
                  'memberdesk', 'matrixfill', 'slotline'];
const ENTRIES = ['2', '홍길동', '010-1234-5678', '01012345678', 'hong@mail.com', '친구',
                 '김 철수', '01098765432', 'kim@x.kr', ''];
const BLOCKS = '\nname [0] : 홍길동\nphone[0] : 01012345678\n' +
               'email[0] : hong@mail.com\nnote [0] : 친구\n' +
               '\nname [1] : 김 철수\nphone[1] : 01098765432\n' +
               'email[1] : kim@x.kr\nnote [1] : \n';

describe('the site', () => {
  const site = siteInBrowser();

  test('the index lists the fifteen programs, each with its description', async () => {
    const page = await site.browser.newPage();
    try {
      await page.goto(site.url);
      const items = await page.$$eval('.programs li', (lis) => lis.map((li) => ({
        name: li.querySelector('code').textContent,
        href: li.querySelector('a').getAttribute('href'),
        text: li.textContent,
      })));
      assert.deepEqual(items.map((i) => i.name).sort(), [...PROGRAMS].sort());
      for (const item of items) {
        assert.equal(item.href, `play.html?p=${item.name}`);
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
});
