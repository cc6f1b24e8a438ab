'use strict';
// The program and its real pages together: kestrune-ui-bridge runs the whole program on the simulated
// desktop; each page it opens is shown in headless Chromium with a host that relays the page's view.* calls
// to the program's windows and replays the program's API.* calls into the page.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const h = require('../lib/harness');

const scriptCalls = ['on_load', 'on_dismiss', 'did_toggle_autoswitch', 'did_toggle_singleshift',
  'report_analytics_event', 'on_accept', 'on_decline'];

// The bridge program and its line protocol (described at the top of bridge_main.cpp).
class Bridge {
  constructor() {
    const program = path.join(h.buildFolder(), 'tests', 'ui', 'bridge', 'kestrune-ui-bridge');
    assert.ok(fs.existsSync(program), program + ' is missing; build the linux preset first');
    this.child = spawn(program, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.windows = [];
    this.closed = [];
    this.answers = [];
    this.pageCall = () => {};
    this.exited = new Promise((resolve) => this.child.on('exit', (code) => resolve(code)));
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => this.take(JSON.parse(line)));
  }

  take(items) {
    const [kind, ...rest] = items;
    if (kind === 'window') {
      this.windows.push({ id: rest[0], address: rest[1] });
    } else if (kind === 'call') {
      this.pageCall({ window: rest[0], name: rest[1], args: rest.slice(2) });
    } else if (kind === 'closed') {
      this.closed.push(rest[0]);
    } else {
      this.answers.shift()(items);
    }
  }

  request(...items) {
    return new Promise((resolve) => {
      this.answers.push(resolve);
      this.child.stdin.write(JSON.stringify(items) + '\n');
    });
  }

  window(address) {
    return this.windows.filter((w) => w.address === address).pop();
  }

  async end() {
    this.child.stdin.end();
    return this.exited;
  }
}

// Shows the page of one of the program's windows. Every step of the exchange runs in order on one chain,
// which starts once the page has loaded: a relayed view call, then the page functions the program called
// meanwhile.
async function showWindow(browser, bridge, window) {
  let loaded;
  const shown = { results: [], chain: new Promise((resolve) => { loaded = resolve; }), page: null };
  const then = (step) => { shown.chain = shown.chain.then(step); };
  bridge.pageCall = (call) => {
    if (call.window === window.id) {
      then(() => h.callApi(shown.page, call.name.replace(/^API\./, ''), ...call.args));
    }
  };
  const relay = (name, args) => {
    if (scriptCalls.includes(name)) {
      then(async () => {
        const [, result] = await bridge.request('view', window.id, name, ...args);
        shown.results.push({ name, args, result });
      });
    } else if (name === 'close_window') {
      then(() => bridge.request('close', window.id));
    } else if (name === 'open_address') {
      then(() => bridge.request('open', window.id, args[0]));
    }
  };
  const item = window.address.replace(/^this:\/\/app\//, '');
  shown.page = await h.openPage(browser, item, { onCall: relay });
  loaded();
  shown.settled = async () => {
    let last;
    do {
      last = shown.chain;
      await last;
      await new Promise((resolve) => setTimeout(resolve, 50));
    } while (last !== shown.chain);
  };
  return shown;
}

describe('program and pages through the bridge', () => {
  let browser;
  let bridge;
  before(async () => {
    bridge = new Bridge();
    browser = await h.launchBrowser();
  });
  after(async () => {
    if (browser) {
      await browser.close();
    }
    if (bridge) {
      assert.equal(await bridge.end(), 0, 'the program ended normally');
    }
  });

  it('toggling automatic switching on the settings page changes the program\'s setting', async () => {
    assert.deepEqual(await bridge.request('tray_click'), ['done']);
    const window = bridge.window('this://app/dashboard.htm');
    assert.ok(window, 'the tray click opened the settings window');
    const shown = await showWindow(browser, bridge, window);
    const page = shown.page;
    await shown.settled();
    assert.deepEqual(shown.results, [{ name: 'on_load', args: [], result: true }]);
    assert.equal(await page.textContent('#version_label'), 'v. 2020.02.20 Corporate');

    const tile = '#action_toggle_autoswitching';
    await h.waitForStyle(page, tile + ' svg path', 'stroke', 'rgb(0, 128, 0)');
    assert.deepEqual(await bridge.request('setting'), ['setting', true, null]);

    await page.click(tile);
    await shown.settled();
    assert.deepEqual(shown.results.pop(), { name: 'did_toggle_autoswitch', args: [false], result: true });
    assert.deepEqual(await bridge.request('setting'), ['setting', false, null]);
    await h.waitForStyle(page, tile + ' svg path', 'stroke', 'rgb(204, 204, 204)');

    await page.click(tile);
    await shown.settled();
    assert.deepEqual(shown.results.pop(), { name: 'did_toggle_autoswitch', args: [true], result: true });
    assert.deepEqual(await bridge.request('setting'), ['setting', true, null]);
    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.blocked, []);
    await page.context().close();
  });

  it('the SingleShift question shown at start-up stores the answer and closes its window', async () => {
    const window = bridge.window('this://app/singleshift.htm');
    assert.ok(window, 'start-up asked the question');
    const shown = await showWindow(browser, bridge, window);
    const page = shown.page;
    await page.click('#yes');
    await page.waitForFunction(() => (window.__kestruneCalls || []).some((c) => c.name === 'close_window'));
    await shown.settled();
    assert.deepEqual(shown.results.map((r) => [r.name, r.result]), [['on_load', true], ['on_accept', true]]);
    assert.deepEqual(await bridge.request('setting'), ['setting', true, true]);
    assert.ok(bridge.closed.includes(window.id), 'the program was told its window is gone');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});
