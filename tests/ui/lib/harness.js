'use strict';
// Browser harness for the program's pages: headless Debian Chromium driven by playwright-core, the pages
// served from the items of the BUILT UI archive, and a fake host that records what the pages ask of it.
//
//   buildFolder()                      the build folder: $KESTRUNE_BUILD, else <repo>/build/linux.
//   itemsFolder()                      a folder holding the archive's items, read out of
//                                      <build>/ui/ui.sar with <build>/tools/ui-pack/ui-unpack; the runner
//                                      unpacks once and passes it as $KESTRUNE_UI_ITEMS, otherwise the
//                                      harness unpacks into a fresh temporary folder itself.
//   launchBrowser()                    /usr/bin/chromium, headless, no network services, playwright's own fresh
//                                      user data folder (removed again when the browser closes).
//   openPage(browser, item, options)   a new context and page at "http://app.test/<item>", served from the
//                                      items; every other request is refused and listed in page.blocked.
//                                      Resolves once the page's load event has fired. Options:
//       viewport {width, height}       the window's first client size (default 800 x 700);
//       screen {width, height, availWidth, availHeight}
//                                      what window.screen reports (default 1920 x 1080, work area 1920 x 1040);
//       program {version, edition, autoswitching, singleshift, accent, update_url, eula_url, contact_url,
//                features_url, site_url}
//                                      when given, the fake host's on_load answers like the program: it calls
//                                      the nine API.* functions with these values, in the program's order,
//                                      before returning (values left out are not passed to their function);
//       clock true                     install playwright's fake clock, paused, before the page loads: the
//                                      page's timers then run only on page.clock.runFor(ms);
//       host false                     inject no fake host (for a test that brings its own kestruneHost);
//       initScripts [fn or {content}]  further init scripts, run after the fake host is in place;
//       onCall(name, args)             a Node function told (asynchronously) of every host call.
//   hostCalls(page)                    every call the page made on the host so far, in order, each
//                                      {name, args, kind} with kind "script" (reaches the program's script-call
//                                      handler) or "window" (a window operation).
//   scriptCalls(page), windowCalls(page)  the calls of one kind only.
//   clearCalls(page)                   forget the calls recorded so far.
//   waitForCall(page, name)            resolves with the first recorded call of that name once it is there.
//   callApi(page, name, ...args)       calls API.<name>(...args) in the page, as the program does.
//   fitWindow(page)                    gives the page the client size of its last move_window call.
//   screenshot(page, name)             writes <repo>/build/ui-artifacts/<name>.png and returns its path.
//   computed(page, selector, property) the computed style value of the first element matching selector.
//   waitForStyle(page, selector, property, value)
//                                      resolves once that computed value is reached (for values that change
//                                      through a CSS transition); rejects after 15 s.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const repoRoot = path.resolve(__dirname, '..', '..', '..');
const origin = 'http://app.test/';

const contentTypes = {
  '.htm': 'text/html; charset=utf-8',
  '.tis': 'text/javascript; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

function buildFolder() {
  return path.resolve(process.env.KESTRUNE_BUILD || path.join(repoRoot, 'build', 'linux'));
}

// Item paths as the packer names them: the files under ui/, relative, with "/" between folders.
function itemPaths() {
  const out = [];
  const walk = (folder, prefix) => {
    for (const name of fs.readdirSync(folder).sort()) {
      const full = path.join(folder, name);
      if (fs.statSync(full).isDirectory()) {
        walk(full, prefix + name + '/');
      } else {
        out.push(prefix + name);
      }
    }
  };
  walk(path.join(repoRoot, 'ui'), '');
  return out;
}

let unpacked = null;
function itemsFolder() {
  if (process.env.KESTRUNE_UI_ITEMS) {
    return process.env.KESTRUNE_UI_ITEMS;
  }
  if (!unpacked) {
    const build = buildFolder();
    unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrune-ui-'));
    execFileSync(path.join(build, 'tools', 'ui-pack', 'ui-unpack'),
      [path.join(build, 'ui', 'ui.sar'), unpacked, ...itemPaths()], { stdio: 'inherit' });
    process.on('exit', () => fs.rmSync(unpacked, { recursive: true, force: true }));
  }
  return unpacked;
}

function launchBrowser() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// Runs in the page before any of its scripts: window.screen as asked, and the recording host.
function installFakeHost(setup) {
  var screenValues = setup.screen;
  Object.keys(screenValues).forEach(function (key) {
    Object.defineProperty(Screen.prototype, key, { configurable: true, get: function () { return screenValues[key]; } });
  });
  if (!setup.host) {
    return;
  }
  var calls = [];
  window.__kestruneCalls = calls;
  var record = function (name, kind, args) {
    var list = Array.prototype.slice.call(args);
    calls.push({ name: name, args: list, kind: kind });
    if (window.__kestruneHostCall) {
      window.__kestruneHostCall(name, list);
    }
    return true;
  };
  var host = {};
  ['on_load', 'on_dismiss', 'did_toggle_autoswitch', 'did_toggle_singleshift', 'report_analytics_event',
    'on_accept', 'on_decline'].forEach(function (name) {
    host[name] = function () { return record(name, 'script', arguments); };
  });
  ['move_window', 'show_window', 'close_window', 'set_topmost', 'open_address', 'set_shape',
    'start_move'].forEach(function (name) {
    host[name] = function () { return record(name, 'window', arguments); };
  });
  var program = setup.program;
  if (program) {
    var answers = [
      ['set_version', [program.version, program.edition]],
      ['set_autoswitching_enabled', [program.autoswitching]],
      ['set_singleshift_enabled', [program.singleshift]],
      ['set_accent_color', [program.accent]],
      ['set_update_url', [program.update_url]],
      ['set_eula_url', [program.eula_url]],
      ['set_contact_url', [program.contact_url]],
      ['set_features_url', [program.features_url]],
      ['set_site_url', [program.site_url]],
    ];
    host.on_load = function () {
      record('on_load', 'script', arguments);
      answers.forEach(function (answer) {
        if (answer[1].some(function (value) { return value === undefined; })) {
          return;
        }
        try {
          window.API[answer[0]].apply(window.API, answer[1]);
        } catch (e) {
          calls.push({ name: 'error', args: [answer[0], String(e)], kind: 'page' });
        }
      });
      return true;
    };
  }
  window.kestruneHost = host;
}

async function openPage(browser, item, options = {}) {
  const viewport = options.viewport || { width: 800, height: 700 };
  const screen = Object.assign({ width: 1920, height: 1080, availWidth: 1920, availHeight: 1040 }, options.screen);
  const context = await browser.newContext({ viewport, screen: { width: screen.width, height: screen.height } });
  const folder = itemsFolder();
  const blocked = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (!url.startsWith(origin)) {
      blocked.push(url);
      return route.abort();
    }
    const rel = decodeURIComponent(new URL(url).pathname).replace(/^\/+/, '').toLowerCase();
    const file = path.join(folder, rel);
    if (!rel || rel.split('/').includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      return route.fulfill({ status: 404, body: '' });
    }
    return route.fulfill({
      status: 200,
      contentType: contentTypes[path.extname(rel)] || 'application/octet-stream',
      body: fs.readFileSync(file),
    });
  });
  if (options.onCall) {
    await context.exposeFunction('__kestruneHostCall', options.onCall);
  }
  await context.addInitScript(installFakeHost, {
    screen,
    host: options.host !== false,
    program: options.program || null,
  });
  for (const script of options.initScripts || []) {
    await context.addInitScript(script);
  }
  const page = await context.newPage();
  page.blocked = blocked;
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  if (options.clock) {
    // The fake clock runs from its install to the pause; the pause lies an hour ahead, so that a slow machine
    // cannot have passed it already.
    await page.clock.install({ time: 1000 });
    await page.clock.pauseAt(1000 + 3600 * 1000);
  }
  await page.goto(origin + item, { waitUntil: 'load' });
  return page;
}

async function hostCalls(page) {
  return page.evaluate(() => (window.__kestruneCalls || []).map((c) => ({ name: c.name, args: c.args, kind: c.kind })));
}

async function scriptCalls(page) {
  return (await hostCalls(page)).filter((c) => c.kind === 'script');
}

async function windowCalls(page) {
  return (await hostCalls(page)).filter((c) => c.kind === 'window');
}

async function clearCalls(page) {
  await page.evaluate(() => { window.__kestruneCalls.length = 0; });
}

async function waitForCall(page, name) {
  const handle = await page.waitForFunction(
    (n) => (window.__kestruneCalls || []).filter((c) => c.name === n)[0], name);
  return handle.jsonValue();
}

async function callApi(page, name, ...args) {
  return page.evaluate(({ name, args }) => window.API[name].apply(window.API, args), { name, args });
}

async function fitWindow(page) {
  const moves = (await windowCalls(page)).filter((c) => c.name === 'move_window');
  if (moves.length) {
    const [, , width, height] = moves[moves.length - 1].args;
    await page.setViewportSize({ width: Math.round(width), height: Math.round(height) });
  }
}

async function screenshot(page, name) {
  const folder = path.join(repoRoot, 'build', 'ui-artifacts');
  fs.mkdirSync(folder, { recursive: true });
  const file = path.join(folder, name + '.png');
  await page.screenshot({ path: file, animations: 'disabled', omitBackground: true });
  return file;
}

async function computed(page, selector, property) {
  return page.evaluate(({ selector, property }) =>
    getComputedStyle(document.querySelector(selector)).getPropertyValue(property), { selector, property });
}

async function waitForStyle(page, selector, property, value) {
  await page.waitForFunction(({ selector, property, value }) => {
    const element = document.querySelector(selector);
    return element && getComputedStyle(element).getPropertyValue(property) === value;
  }, { selector, property, value }, { timeout: 15000, polling: 20 });
}

module.exports = {
  buildFolder, itemsFolder, itemPaths, launchBrowser, openPage, hostCalls, scriptCalls, windowCalls, clearCalls,
  waitForCall, callApi, fitWindow, screenshot, computed, waitForStyle,
};
