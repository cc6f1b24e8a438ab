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
// The engine's window operations that the simulated desktop carries out as the page asks them.
const windowOperations = ['move_window', 'show_window', 'set_topmost', 'set_shape', 'start_move'];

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
// meanwhile. The results of the script calls are kept in shown.results, those of the window operations in
// shown.operations.
async function showWindow(browser, bridge, window) {
  let loaded;
  const shown = { results: [], operations: [], chain: new Promise((resolve) => { loaded = resolve; }), page: null };
  const then = (step) => { shown.chain = shown.chain.then(step); };
  bridge.pageCall = (call) => {
    if (call.window === window.id) {
      then(() => h.callApi(shown.page, call.name.replace(/^API\./, ''), ...call.args));
    }
  };
  const relay = (name, args) => {
    if (scriptCalls.includes(name) || windowOperations.includes(name)) {
      then(async () => {
        const [, result] = await bridge.request('view', window.id, name, ...args);
        (scriptCalls.includes(name) ? shown.results : shown.operations).push({ name, args, result });
      });
    } else if (name === 'close_window') {
      then(() => bridge.request('close', window.id));
    } else if (name === 'open_address') {
      then(async () => { shown.opened = (await bridge.request('open', window.id, args[0])).slice(1); });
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

  it('the settings window shows only the card, moves by its header and links to the one product site', async () => {
    assert.deepEqual(await bridge.request('tray_click'), ['done']);
    const window = bridge.window('this://app/dashboard.htm');
    const shown = await showWindow(browser, bridge, window);
    const page = shown.page;
    await shown.settled();
    const [kind, x, , width, height, visible, topmost, moves, ...shape] = await bridge.request('frame', window.id);
    assert.equal(kind, 'frame');
    assert.deepEqual([x, width, visible, topmost, moves], [1920 / 2 - 800 / 2, 800, true, false, 0]);
    assert.deepEqual(shape, [24, 24, 752, height - 48, 10]);

    const header = await page.locator('#app_header').boundingBox();
    await page.mouse.click(header.x + 20, header.y + 20);
    await shown.settled();
    assert.equal((await bridge.request('frame', window.id))[7], 1, 'the press on the header started a move');
    assert.deepEqual(shown.operations.pop(), { name: 'start_move', args: [], result: true });

    const links = ['#window_title', '#version_label', '#action_feedback', '#help_button', '#share_fb'];
    for (const link of links) {
      await page.click(link);
    }
    await shown.settled();
    assert.equal((await bridge.request('frame', window.id))[7], 1, 'a press on the title starts no move');
    const [site, update, contact, features, share] = shown.opened.slice(-links.length);
    assert.match(site, /^https:\/\/[^/]+\/$/);
    assert.doesNotMatch(new URL(site).hostname, /(^|\.)(example|test|invalid|localhost)$|^example\.(com|net|org)$/,
      'not a placeholder host');
    for (const address of [update, contact, features]) {
      assert.ok(address.startsWith(site), address + ' is on ' + site);
    }
    assert.equal(new URL(share).searchParams.get('u'), site);
    assert.deepEqual(page.errors, []);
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
