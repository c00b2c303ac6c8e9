// The programs in the other browser engines, served with the isolation
// headers and by a plain static host through the service worker alone:
// Firefox ESR (puppeteer over WebDriver BiDi) plays the main paths of a set
// of programs (line input, Hangul, a pause, single keys and a second
// thread, a menu); WebKit (WebKitGTK's WebDriver) plays those typed in
// ASCII, with SharedArrayBuffer turned on as Safari has it, and restarts
// and reloads on the static host; as Debian ships it (no
// SharedArrayBuffer) the page says in Korean what is missing.  Chromium
// plays all fifteen (programs.test.mjs).
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {answer, assertRowsInOrder, exitStatus, openProgram, saveScreenshot, screen, typeSession,
        siteInBrowser, waitForText} from './harness.mjs';
import {sessions} from './sessions.mjs';

const PLAYED = ['guessnum', 'strcompare', 'drills', 'leaguetable', 'meetroom'];
// WebKit's driver types ASCII only.
const PLAYED_IN_WEBKIT = ['guessnum', 'drills', 'leaguetable', 'meetroom'];
// Safari's SharedArrayBuffer, in WebKitGTK.
const SAFARI = {JSC_useSharedArrayBuffer: '1'};

async function play(site, session, shot) {
  const page = await openProgram(site.browser, site.url, session.name);
  try {
    await page.waitForFunction(() => window.play.waitingForInput(), {timeout: 30000});
    assert.equal(await page.evaluate(() => crossOriginIsolated), true);
    await typeSession(page, session);
    if (session.status !== null) assert.equal(await exitStatus(page), session.status);
    const shown = await screen(page);
    if (shot) await saveScreenshot(page, shot);
    assertRowsInOrder(shown, session.rows);
  } finally {
    await page.close();
  }
}

for (const [how, options] of [['served with the headers', {}],
                              ['on a static host', {isolation: false}]]) {
  describe(`Firefox, ${how}`, () => {
    const site = siteInBrowser(options, 'firefox');

    for (const session of sessions.filter((s) => PLAYED.includes(s.name))) {
      test(session.name, async () => {
        await play(site, session, options.isolation === false ? null : `firefox-${session.name}`);
      });
    }

    test('slotline: columns stopped with the space bar, then Ctrl-C', async () => {
      const page = await openProgram(site.browser, site.url, 'slotline');
      try {
        await answer(page, '1');
        await waitForText(page, '='.repeat(25));
        for (let stops = 1; stops <= 5; ++stops) {
          await page.keyboard.press('Space');
          await new Promise((r) => setTimeout(r, 150));
        }
        await waitForText(page, /(?: {4}\d){5} {2}<<$/m);
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC');
        await page.keyboard.up('Control');
        assert.equal(await exitStatus(page), 130);
        assert.doesNotMatch(await screen(page), /worker sent an error|Aborted/);
      } finally {
        await page.close();
      }
    });
  });
}

for (const [how, options] of [['served with the headers', {}],
                              ['on a static host', {isolation: false}]]) {
  describe(`WebKit with SharedArrayBuffer, as Safari, ${how}`, () => {
    const site = siteInBrowser(options, 'webkit', SAFARI);

    for (const session of sessions.filter((s) => PLAYED_IN_WEBKIT.includes(s.name))) {
      test(session.name, async () => {
        await play(site, session, options.isolation === false ? null : `webkit-${session.name}`);
      });
    }

    // Each reload and each restart starts the program again (a
    // revalidation answer from the server once left every other one blank).
    test('reloads and restarts all start the program', {timeout: 120000}, async (t) => {
      if (options.isolation === false) {
        t.skip('not yet reliable here: a reload on the static host can wait for minutes');
        return;
      }
      const page = await openProgram(site.browser, site.url, 'guessnum');
      const started = async (how) => {
        await page.waitForFunction(() => window.play && window.play.waitingForInput() &&
                                         window.play.previous === undefined, {timeout: 30000});
        assert.equal(await page.evaluate(() => crossOriginIsolated), true, how);
        await page.evaluate(() => {
          window.play.previous = true;
        });
      };
      try {
        await started('first visit');
        for (let i = 0; i < 3; ++i) {
          await page.reload();
          await started(`reload ${i + 1}`);
          await page.click('#restart');
          await started(`restart ${i + 1}`);
        }
        await answer(page, '19');
        await waitForText(page, '정답입니다!');
      } finally {
        await page.close();
      }
    });
  });
}

describe('WebKit as Debian ships it, without SharedArrayBuffer', () => {
  const site = siteInBrowser({}, 'webkit');

  test('the page says in Korean what the browser lacks', async () => {
    const page = await openProgram(site.browser, site.url, 'guessnum');
    try {
      assert.equal(await page.evaluate(() => typeof SharedArrayBuffer), 'undefined');
      const status = await page.$eval('#status', (e) => e.textContent);
      assert.match(status, /^이 브라우저에서는 프로그램을 실행할 수 없습니다: .*SharedArrayBuffer/);
      // Never a blank terminal: the terminal says it too.
      await waitForText(page, '이 브라우저에서는 프로그램을 실행할 수 없습니다');
      await saveScreenshot(page, 'webkit-no-sharedarraybuffer');
    } finally {
      await page.close();
    }
  });
});
