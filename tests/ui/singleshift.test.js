'use strict';
// The SingleShift question served from the built archive, with a fake host standing in for the program.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./lib/harness');

// Notes the body's state at each answer, to show that the answer comes before the closing starts.
function stateAtAnswers() {
  window.__stateAtAnswer = [];
  ['on_accept', 'on_decline'].forEach(function (name) {
    var answer = window.kestruneHost[name];
    window.kestruneHost[name] = function () {
      window.__stateAtAnswer.push(document.body.getAttribute('state'));
      return answer.apply(this, arguments);
    };
  });
}

describe('SingleShift question', () => {
  let browser;
  before(async () => { browser = await h.launchBrowser(); });
  after(async () => { await browser.close(); });

  it('stands 25 from the right and 50 from the bottom of the screen, then shows itself in 100 ms', async () => {
    const page = await h.openPage(browser, 'singleshift.htm', {
      clock: true,
      screen: { width: 1366, height: 768, availWidth: 1366, availHeight: 728 },
    });
    const calls = await h.hostCalls(page);
    assert.deepEqual(calls.map((c) => c.name), ['move_window', 'set_shape', 'show_window', 'on_load']);
    const [x, y, w, height] = calls[0].args;
    assert.deepEqual([x, y, w], [1366 - 430 - 25, 768 - height - 50, 430]);
    assert.deepEqual(calls[1].args, [24, 24, 382, height - 48, 7], 'only the card, with its rounded corners');
    assert.equal(await page.getAttribute('#body', 'state'), 'initial');
    await page.clock.runFor(99);
    assert.equal(await page.getAttribute('#body', 'state'), 'initial');
    await page.clock.runFor(1);
    assert.equal(await page.getAttribute('#body', 'state'), 'shown');

    await h.fitWindow(page);
    await h.waitForStyle(page, '#body', 'transform', 'none');
    const fit = await page.evaluate(() => ({
      scroll: document.documentElement.scrollHeight,
      bottom: document.getElementById('body').getBoundingClientRect().bottom + 24,
      inner: window.innerHeight,
    }));
    assert.ok(fit.scroll <= fit.inner && Math.abs(fit.bottom - fit.inner) <= 1, JSON.stringify(fit));
    assert.equal(await page.textContent('#title'), 'Quorzel Kestrune');
    assert.equal(await page.textContent('#yes'), 'ВКЛЮЧИТЬ');
    assert.equal(await page.textContent('#no'), 'ОТКЛЮЧИТЬ');
    assert.equal(await h.computed(page, '#yes', 'color'), 'rgb(255, 122, 0)');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  for (const [button, answer] of [['#yes', 'on_accept'], ['#no', 'on_decline']]) {
    it(`answers with ${answer} before closing, and closes 200 ms later`, async () => {
      const page = await h.openPage(browser, 'singleshift.htm', { clock: true, initScripts: [stateAtAnswers] });
      await page.clock.runFor(100);
      await h.clearCalls(page);
      await page.click(button);
      assert.deepEqual(await h.hostCalls(page), [{ name: answer, args: [], kind: 'script' }]);
      assert.deepEqual(await page.evaluate(() => window.__stateAtAnswer), ['shown']);
      assert.equal(await page.getAttribute('#body', 'state'), 'out');
      await page.clock.runFor(199);
      assert.equal((await h.windowCalls(page)).length, 0);
      await page.clock.runFor(1);
      assert.deepEqual(await h.windowCalls(page), [{ name: 'close_window', args: [], kind: 'window' }]);
      await page.context().close();
    });
  }

  it('draws a ripple under the pressed button and removes it after 600 ms', async () => {
    const page = await h.openPage(browser, 'singleshift.htm', { clock: true });
    await page.clock.runFor(100);
    const box = await page.locator('#no').boundingBox();
    await page.mouse.move(box.x + 5, box.y + 5);
    await page.mouse.down();
    assert.equal(await page.locator('#no .ripple-layer').count(), 1);
    await page.clock.runFor(310);
    const circle = await page.evaluate(() => {
      const c = document.querySelector('#no .ripple-layer div');
      const b = document.getElementById('no');
      return { width: parseFloat(c.style.width), opacity: c.style.opacity, color: getComputedStyle(c).backgroundColor,
        farthest: Math.hypot(b.offsetWidth - 5, b.offsetHeight - 5) };
    });
    assert.ok(Math.abs(circle.width / 2 - circle.farthest) < 1.5, JSON.stringify(circle));
    assert.ok(Number(circle.opacity) > 0.9, JSON.stringify(circle));
    assert.equal(circle.color, 'rgb(238, 238, 238)');
    await page.clock.runFor(310);
    assert.equal(await page.locator('#no .ripple-layer').count(), 0);
    assert.deepEqual(await h.scriptCalls(page).then((c) => c.map((x) => x.name)), ['on_load']);
    await page.context().close();
  });

  it('passes the host exactly the arguments the page gave, and the screen boxes from window.screen', async () => {
    const page = await h.openPage(browser, 'singleshift.htm', {
      screen: { width: 1280, height: 1024, availWidth: 1240, availHeight: 984 },
    });
    await h.clearCalls(page);
    const boxes = await page.evaluate(() => {
      view.did_toggle_autoswitch();
      view.did_toggle_singleshift(1);
      view.report_analytics_event('Open Link', 'EULA');
      view.report_analytics_event('Feedback');
      view.move(1, 2, 3, 4);
      view.set_topmost(true);
      view.open_address('https://kestrune.quorzel.com/');
      return [view.screenBox('#workarea'), view.screenBox('#frame')];
    });
    assert.deepEqual(boxes, [[0, 0, 1240, 984], [0, 0, 1280, 1024]]);
    assert.deepEqual((await h.hostCalls(page)).map((c) => [c.name, c.args]), [
      ['did_toggle_autoswitch', []],
      ['did_toggle_singleshift', [1]],
      ['report_analytics_event', ['Open Link', 'EULA']],
      ['report_analytics_event', ['Feedback']],
      ['move_window', [1, 2, 3, 4]],
      ['set_shape', [24, 24, 0, 0, 7]],
      ['set_topmost', [true]],
      ['open_address', ['https://kestrune.quorzel.com/']],
    ]);
    assert.equal(await page.evaluate(() => view.on_accept()), true, 'the host\'s answer is the call\'s result');
    await page.context().close();
  });

  it('writes a screenshot', async () => {
    const page = await h.openPage(browser, 'singleshift.htm');
    await h.fitWindow(page);
    await h.waitForStyle(page, '#body', 'opacity', '1');
    const file = await h.screenshot(page, 'singleshift');
    assert.ok(require('node:fs').statSync(file).size > 0);
    await page.context().close();
  });
});
