// The programs in the other browser engines: Firefox ESR (puppeteer over
// WebDriver BiDi) plays the main paths of a set of programs (line input,
// Hangul, a pause, single keys and a second thread, a menu), served with
// the isolation headers and by a plain static host through the service
// worker alone.  Chromium plays all fifteen (programs.test.mjs).
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {answer, answerKey, assertRowsInOrder, exitStatus, openProgram, saveScreenshot, screen,
        siteInBrowser, waitForText} from './harness.mjs';
import {sessions} from './sessions.mjs';

const PLAYED = ['guessnum', 'strcompare', 'drills', 'leaguetable', 'meetroom'];

async function play(site, session, shot) {
  const page = await openProgram(site.browser, site.url, session.name);
  try {
    await page.waitForFunction(() => window.play.waitingForInput(), {timeout: 30000});
    assert.equal(await page.evaluate(() => crossOriginIsolated), true);
    for (const step of session.typed) {
      if (typeof step === 'string') {
        await answer(page, step);
      } else {
        await answerKey(page, step.key);
      }
    }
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
