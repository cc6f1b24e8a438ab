'use strict';
// The settings page served from the built archive, with a fake host standing in for the program.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./lib/harness');

const site = 'https://kestrune.quorzel.com/';
const program = {
  version: '2020.2.20.1',
  edition: 'Corporate',
  autoswitching: true,
  singleshift: false,
  accent: '#00a536',
  update_url: site + 'update',
  eula_url: site + 'eula',
  contact_url: site + 'contact',
  features_url: site + 'features',
  site_url: site,
};

const text = (page, selector) => page.textContent(selector);
const state = (page, id) => page.getAttribute('#' + id, 'state');
// The page on its real timers, once its 10 ms timer has shown it and left topmost, so that the timer's call
// cannot land among the calls a test looks at.
const shownPage = async (browser, options) => {
  const page = await h.openPage(browser, 'dashboard.htm', options);
  await h.waitForCall(page, 'set_topmost');
  return page;
};

describe('settings page', () => {
  let browser;
  before(async () => { browser = await h.launchBrowser(); });
  after(async () => { await browser.close(); });

  it('places itself centred in the work area, shows itself, then reports on_load and leaves topmost', async () => {
    const page = await h.openPage(browser, 'dashboard.htm', {
      clock: true, program,
      screen: { width: 1600, height: 900, availWidth: 1600, availHeight: 860 },
    });
    const calls = await h.hostCalls(page);
    assert.deepEqual(calls.map((c) => c.name), ['move_window', 'set_shape', 'show_window', 'on_load']);
    const [x, y, w, height] = calls[0].args;
    assert.equal(w, 800);
    assert.equal(x, 400);
    assert.equal(y, Math.floor(860 / 2 - height / 2));
    assert.deepEqual(calls[1].args, [24, 24, 752, height - 48, 10], 'only the card, with its rounded corners');
    assert.deepEqual(await Promise.all(['body', 'about', 'about__wnd'].map((id) => state(page, id))),
      ['initial', 'initial', 'initial']);

    await page.clock.runFor(10);
    assert.equal(await state(page, 'body'), 'shown');
    assert.deepEqual((await h.hostCalls(page)).slice(4), [{ name: 'set_topmost', args: [false], kind: 'window' }]);

    // The size fits the card without the About window: nothing is cut off and nothing is left over, and the
    // shape given is the card's box.
    await h.fitWindow(page);
    await h.waitForStyle(page, '#body', 'transform', 'none');
    const fit = await page.evaluate(() => {
      const card = document.getElementById('body').getBoundingClientRect();
      return {
        scroll: document.documentElement.scrollHeight,
        bottom: document.getElementById('footer').getBoundingClientRect().bottom + 24,
        inner: window.innerHeight,
        card: [card.left, card.top, card.width, card.height].map(Math.round),
      };
    });
    assert.ok(fit.scroll <= fit.inner, JSON.stringify(fit));
    assert.ok(Math.abs(fit.bottom - fit.inner) <= 1, JSON.stringify(fit));
    assert.deepEqual(fit.card, calls[1].args.slice(0, 4));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('labels the version and the edition', async () => {
    const page = await h.openPage(browser, 'dashboard.htm', { program });
    assert.equal(await text(page, '#version_label'), 'v. 2020.02.20 Corporate');
    assert.equal(await text(page, '#version_label_about'), 'v. 2020.02.20 Corporate');
    assert.equal(await text(page, '#window_title'), 'QUORZEL KESTRUNE CORPORATE');

    const cases = [
      ['2020.12.3', 'Home', 'v. 2020.12.03 Home', 'QUORZEL KESTRUNE HOME'],
      ['2021.1.0', 'Pro', 'v. 2021.01.00 Pro', 'QUORZEL KESTRUNE PRO'],
      ['2021.10.100.7', 'Corporate', 'v. 2021.10.100 Corporate', 'QUORZEL KESTRUNE CORPORATE'],
      ['2022.3', 'Home', 'v. 2022.03 Home', 'QUORZEL KESTRUNE HOME'],
    ];
    for (const [version, edition, label, title] of cases) {
      await h.callApi(page, 'set_version', version, edition);
      assert.equal(await text(page, '#version_label'), label, version);
      assert.equal(await text(page, '#version_label_about'), label, version);
      assert.equal(await text(page, '#window_title'), title, version);
    }
    await page.context().close();
  });

  it('colours the header with the accent and its items black or white by brightness', async () => {
    const page = await h.openPage(browser, 'dashboard.htm', { program });
    assert.equal(await page.locator('#window_close_button svg path').count(), 1, 'the close icon is inline');
    const cases = [
      ['#ffd700', 'rgb(255, 215, 0)', 'rgb(0, 0, 0)'],
      ['#00a536', 'rgb(0, 165, 54)', 'rgb(255, 255, 255)'],
      ['#808080', 'rgb(128, 128, 128)', 'rgb(255, 255, 255)'],
      ['rgb(186, 186, 186)', 'rgb(186, 186, 186)', 'rgb(0, 0, 0)'],
      ['#b9b9b9', 'rgb(185, 185, 185)', 'rgb(255, 255, 255)'],
      ['#fff', 'rgb(255, 255, 255)', 'rgb(0, 0, 0)'],
    ];
    for (const [accent, background, item] of cases) {
      await h.callApi(page, 'set_accent_color', accent);
      assert.equal(await h.computed(page, '#app_header', 'background-color'), background, accent);
      assert.equal(await h.computed(page, '#window_title', 'color'), item, accent);
      assert.equal(await h.computed(page, '#window_close_button svg path', 'stroke'), item, accent);
      await page.hover('#share_vk');
      assert.equal(await h.computed(page, '#share_vk', 'color'), background, 'share button under the pointer');
      await page.hover('#thanks_line');
      assert.equal(await h.computed(page, '#share_vk', 'color'), 'rgb(0, 0, 0)');
    }
    await h.callApi(page, 'set_accent_color', 'not a colour');
    assert.equal(await h.computed(page, '#app_header', 'background-color'), 'rgb(255, 255, 255)');
    await page.context().close();
  });

  it('sends one call with the new state per toggle click and none when the program sets a state', async () => {
    const page = await shownPage(browser, { program });
    const auto = '#action_toggle_autoswitching';
    const shift = '#action_toggle_singleshift';
    await h.waitForStyle(page, auto + ' svg path', 'stroke', 'rgb(0, 128, 0)');
    await h.waitForStyle(page, shift + ' svg path', 'stroke', 'rgb(204, 204, 204)');
    await h.clearCalls(page);

    const clicks = [
      [auto, { name: 'did_toggle_autoswitch', args: [false], kind: 'script' }],
      [auto, { name: 'did_toggle_autoswitch', args: [true], kind: 'script' }],
      [shift, { name: 'did_toggle_singleshift', args: [true], kind: 'script' }],
      [shift, { name: 'did_toggle_singleshift', args: [false], kind: 'script' }],
    ];
    for (const [tile, call] of clicks) {
      await page.click(tile);
      assert.deepEqual(await h.hostCalls(page), [call]);
      await h.clearCalls(page);
    }

    await h.callApi(page, 'set_singleshift_enabled', true);
    await h.callApi(page, 'set_autoswitching_enabled', false);
    await h.waitForStyle(page, shift + ' svg path', 'stroke', 'rgb(0, 128, 0)');
    await h.waitForStyle(page, auto + ' svg path', 'stroke', 'rgb(204, 204, 204)');
    assert.deepEqual(await h.hostCalls(page), []);
    await page.click(shift);
    assert.deepEqual(await h.hostCalls(page), [{ name: 'did_toggle_singleshift', args: [false], kind: 'script' }]);
    await page.context().close();
  });

  it('starts the window\'s move on a left press on the header itself, not on what lies on it', async () => {
    const page = await h.openPage(browser, 'dashboard.htm', { program });
    await h.fitWindow(page);
    await h.waitForStyle(page, '#body', 'opacity', '1');
    const header = await page.locator('#app_header').boundingBox();
    const title = await page.locator('#window_title').boundingBox();
    const close = await page.locator('#window_close_button').boundingBox();
    const press = async (x, y, button) => {
      await h.clearCalls(page);
      await page.mouse.move(x, y);
      await page.mouse.down({ button });
      await page.mouse.up({ button });
      // The close button closes the window 300 ms after its click, which a slow machine reaches before the
      // calls are read; what is looked at here is the move.
      return (await h.windowCalls(page)).map((c) => c.name).filter((name) => name !== 'close_window');
    };
    const presses = [
      [header.x + 20, header.y + 20, 'left', ['start_move'], 'the header\'s corner'],
      [header.x + header.width / 2, header.y + header.height - 10, 'left', ['start_move'], 'below the title'],
      [header.x + 20, header.y + 20, 'right', [], 'a right press'],
      [title.x + title.width / 2, title.y + title.height / 2, 'left', ['open_address'], 'the title opens the site'],
      [header.x + 20, header.y + header.height + 60, 'left', [], 'below the header'],
      [close.x + close.width / 2, close.y + close.height / 2, 'left', [], 'the close button'],
    ];
    for (const [x, y, button, expected, what] of presses) {
      assert.deepEqual(await press(x, y, button), expected, what);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('dismisses and closes itself 300 ms after the close button', async () => {
    const page = await h.openPage(browser, 'dashboard.htm', { clock: true, program });
    await page.clock.runFor(10);
    await h.clearCalls(page);
    await page.click('#window_close_button');
    assert.equal(await state(page, 'body'), 'initial');
    await page.clock.runFor(299);
    assert.deepEqual(await h.hostCalls(page), []);
    await page.clock.runFor(1);
    assert.deepEqual((await h.hostCalls(page)).map((c) => c.name), ['on_dismiss', 'close_window']);
    await page.context().close();
  });

  it('opens and closes the About panel, whose overlay lets clicks through', async () => {
    const page = await h.openPage(browser, 'dashboard.htm', { program });
    await h.fitWindow(page);
    await h.waitForStyle(page, '#about__wnd', 'visibility', 'hidden');
    await page.click('#about_button');
    assert.equal(await state(page, 'about'), 'shown');
    assert.equal(await state(page, 'about__wnd'), 'shown');
    await h.waitForStyle(page, '#about__wnd', 'opacity', '1');
    await h.waitForStyle(page, '#about', 'opacity', '1');
    assert.equal(await text(page, '#about_name'), 'Quorzel Kestrune');
    await h.screenshot(page, 'dashboard-about');

    // The version link lies under the overlay, beside the About window.
    await h.clearCalls(page);
    const link = await page.locator('#version_label').boundingBox();
    const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).id,
      [link.x + link.width / 2, link.y + link.height / 2]);
    assert.equal(hit, 'version_label');
    await page.mouse.click(link.x + link.width / 2, link.y + link.height / 2);
    assert.deepEqual((await h.scriptCalls(page)).map((c) => c.args), [['Click', 'Version Label']]);

    await page.click('#about_close_button');
    assert.equal(await state(page, 'about'), 'initial');
    assert.equal(await state(page, 'about__wnd'), 'initial');
    await h.waitForStyle(page, '#about__wnd', 'visibility', 'hidden');
    await h.waitForStyle(page, '#about', 'opacity', '0');
    await page.context().close();
  });

  it('opens each link\'s address and reports its pair', async () => {
    const page = await shownPage(browser, { program });
    const title = 'Quorzel Kestrune – новый автопереключатель раскладки! Скачать: ';
    const cases = [
      ['#action_feedback', program.contact_url, 'Feedback', ''],
      ['#version_label', program.update_url, 'Click', 'Version Label'],
      ['#window_title', site, 'Click', 'App Bar'],
      ['#help_button', program.features_url, 'Social Buttons', 'Help'],
      ['#share_fb', 'https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fkestrune.quorzel.com%2F',
        'Social Buttons', 'Facebook'],
      ['#share_vk', 'https://vk.com/share.php?url=https%3A%2F%2Fkestrune.quorzel.com%2F&title=' +
        'Quorzel%20Kestrune%20%E2%80%93%20%D0%BD%D0%BE%D0%B2%D1%8B%D0%B9%20%D0%B0%D0%B2%D1%82%D0%BE%D0%BF%D0%B5' +
        '%D1%80%D0%B5%D0%BA%D0%BB%D1%8E%D1%87%D0%B0%D1%82%D0%B5%D0%BB%D1%8C%20%D1%80%D0%B0%D1%81%D0%BA%D0%BB%D0%B0' +
        '%D0%B4%D0%BA%D0%B8!%20%D0%A1%D0%BA%D0%B0%D1%87%D0%B0%D1%82%D1%8C%3A%20', 'Social Buttons', 'VK'],
      ['#share_ig', 'https://www.instagram.com/quorzel.kestrune/', 'Social Buttons', 'Instagram'],
      ['#share_tg', 'https://t.me/quorzel_kestrune', 'Social Buttons', 'Telegram'],
      ['#vc_button', 'https://vc.ru/quorzel', 'Social Buttons', 'VC'],
      ['#about_button'],
      ['#eula_button', program.eula_url, 'Open Link', 'EULA'],
      ['#sciter_button', 'https://sciter.com/', 'Open Link', 'Sciter'],
    ];
    for (const [selector, address, category, label] of cases) {
      if (!address) {
        await page.click(selector);
        await h.waitForStyle(page, '#about__wnd', 'opacity', '1');
        continue;
      }
      await h.clearCalls(page);
      await page.click(selector);
      assert.deepEqual(await h.hostCalls(page), [
        { name: 'open_address', args: [address], kind: 'window' },
        { name: 'report_analytics_event', args: [category, label], kind: 'script' },
      ], selector);
    }
    assert.equal(decodeURIComponent(cases[5][1].split('&title=')[1]), title);
    assert.deepEqual(page.blocked, [], 'the page itself asks for nothing outside the archive');
    await page.context().close();
  });

  it('opens only https addresses: other and empty ones are only reported', async () => {
    const addresses = ['mailto:support@quorzel.com', 'http://kestrune.quorzel.com/update', 'file:///C:/Windows/notepad.exe',
      'javascript:alert(1)', 'HTTPS://kestrune.quorzel.com/', ''];
    const page = await shownPage(browser, { program });
    for (const address of addresses) {
      await h.callApi(page, 'set_contact_url', address);
      await h.clearCalls(page);
      await page.click('#action_feedback');
      assert.deepEqual(await h.hostCalls(page), [
        { name: 'report_analytics_event', args: ['Feedback', ''], kind: 'script' },
      ], address);
    }
    assert.equal(page.url(), 'http://app.test/dashboard.htm');
    assert.deepEqual(page.blocked, []);
    await page.context().close();
  });

  it('opens no product site link before the program gave the site', async () => {
    const page = await shownPage(browser, { program: Object.assign({}, program, { site_url: undefined }) });
    const cases = [['#window_title', 'Click', 'App Bar'], ['#share_fb', 'Social Buttons', 'Facebook'],
      ['#share_vk', 'Social Buttons', 'VK']];
    for (const [selector, category, label] of cases) {
      await h.clearCalls(page);
      await page.click(selector);
      assert.deepEqual(await h.hostCalls(page), [
        { name: 'report_analytics_event', args: [category, label], kind: 'script' },
      ], selector);
    }
    await page.context().close();
  });

  it('keeps running when host calls fail or the host has nothing to call', async () => {
    const failing = () => {
      window.kestruneHost.open_address = () => { throw new Error('refused'); };
      window.kestruneHost.show_window = () => { throw new Error('refused'); };
    };
    const page = await h.openPage(browser, 'dashboard.htm', { program, initScripts: [failing] });
    assert.equal(await text(page, '#version_label'), 'v. 2020.02.20 Corporate', 'on_load came after the failed show');
    await page.click('#share_tg');
    assert.deepEqual((await h.scriptCalls(page)).slice(-1)[0].args, ['Social Buttons', 'Telegram']);
    assert.deepEqual(page.errors, []);
    await page.context().close();

    const bare = await h.openPage(browser, 'dashboard.htm', { host: false });
    await bare.waitForFunction(() => document.body.getAttribute('state') === 'shown');
    await bare.click('#action_toggle_autoswitching');
    assert.deepEqual(bare.errors, []);
    await bare.context().close();
  });

  it('writes a screenshot', async () => {
    const page = await h.openPage(browser, 'dashboard.htm', { program });
    await h.fitWindow(page);
    await h.waitForStyle(page, '#body', 'opacity', '1');
    const file = await h.screenshot(page, 'dashboard');
    assert.ok(require('node:fs').statSync(file).size > 0);
    await page.context().close();
  });
});
