// The real window: the built program under Xvfb, driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { Session, isAlive, localToday, runProgram } from './harness.mjs';

// The program's defaults are the ones the page starts with.
const DEFAULTS = JSON.parse(
  readFileSync(new URL('../../web/src/lib/default_settings.json', import.meta.url), 'utf8'),
);

const rejection = async (session, body) => {
  try {
    await session.evaluate(body);
  } catch (error) {
    return error.value;
  }
  assert.fail(`no rejection from: ${body}`);
};

describe('the window with the embedded page', () => {
  let session;
  before(async () => {
    session = await Session.start();
    await session.waitForPage();
  });
  after(() => session?.quit());

  test('loads the page from the embedded assets', async () => {
    assert.equal(await session.url(), 'mirvane://localhost/index.html');
    assert.notEqual(await session.title(), '');
    const version = await session.evaluate('return (await fetch("/_app/version.json")).json()');
    assert.equal(typeof version.version, 'string');
    // A route the table lacks answers the page, with the policy header.
    const page = await session.evaluate(`const answer = await fetch('/settings?x#y');
      return { status: answer.status, type: answer.headers.get('content-type'),
               policy: answer.headers.get('content-security-policy'), text: await answer.text() };`);
    assert.equal(page.status, 200);
    assert.equal(page.type, 'text/html');
    assert.match(page.policy, /^default-src 'self'; script-src 'self'( 'sha256-[A-Za-z0-9+/]{43}=')+; style-src 'self' 'unsafe-inline'; img-src 'self' data: https:$/);
    const index = await session.evaluate('return (await fetch("/")).text()');
    assert.equal(page.text, index);
    const script = await session.evaluate(`const answer = await fetch('/_app/version.json');
      return [answer.headers.get('content-type'), answer.headers.get('content-security-policy')];`);
    assert.deepEqual(script, ['application/json', null]);
  });

  test('own commands round-trip through the router', async () => {
    const settings = await session.evaluate('return window.mirvane.invoke("get_settings", {})');
    for (const [key, value] of Object.entries(DEFAULTS)) assert.deepEqual(settings[key], value, key);
    assert.equal(
      await rejection(session, 'return window.mirvane.invoke("save_memo", { content: "x", settings: {} })'),
      'invalid args `title` for command `save_memo`: command save_memo missing required key title',
    );
    assert.equal(await rejection(session, 'return window.mirvane.invoke("Get_settings", {})'),
      'Command Get_settings not found');
    // Typed arrays and ArrayBuffers travel as raw bytes.
    assert.equal(
      await rejection(session, 'return window.mirvane.invoke("save_settings", new Uint8Array([1, 2]).buffer)'),
      'invalid args `settings` for command `save_settings`: command save_settings expected a value for key settings but the IPC call used a bytes payload',
    );
  });

  test('an unpaired surrogate from the page becomes U+FFFD and the rest is kept', async () => {
    const folder = mkdtempSync(join(session.home, 'memos-'));
    const settings = { ...DEFAULTS, save_paths: [folder] };
    await session.evaluate(
      'return window.mirvane.invoke("save_memo", { title: "t\\ud800", content: "a\\ud800b\\udc00\\ud83d\\ude00\\n", settings: args[0] })',
      settings,
    );
    const name = `${localToday()}_t\ufffd.txt`;
    assert.deepEqual(readdirSync(folder), [name]);
    assert.deepEqual(readFileSync(join(folder, name)), Buffer.from('a\ufffdb\ufffd\u{1f600}\n'));
    assert.equal(await session.evaluate('return window.mirvane.invoke("load_file", { fileName: args[0], settings: args[1] })',
      name, settings), 'a\ufffdb\ufffd\u{1f600}\n');
    // The name is carried whole, not cut at the surrogate.
    assert.equal(await rejection(session, 'return window.mirvane.invoke("load_file\\ud800", {})'),
      'Command load_file\ufffd not found');
  });

  test('a call that cannot be sent rejects at once', async () => {
    const cases = [
      ['window.mirvane.invoke(() => 1, {})', 'a command call must name its command'],
      ['window.mirvane.invoke(Symbol("x"), {})', 'a command call must name its command'],
      ['window.mirvane.invoke("get_settings", () => 1)', 'they hold a function'],
      ['window.mirvane.invoke("get_settings", { key: Symbol("x") })', 'they hold a symbol'],
      ['window.mirvane.invoke("get_settings", { n: 1n })', 'they hold a bigint'],
      ['window.mirvane.invoke("get_settings", ((a) => (a.self = a))({}))', 'JSON.stringify cannot serialize cyclic structures.'],
    ];
    for (const [call, reason] of cases) {
      const answer = await session.evaluate(`return Promise.race([
        ${call}.then(() => 'resolved', (error) => error),
        new Promise((resolve) => setTimeout(() => resolve('never settled'), 2000))])`);
      const expected = reason.startsWith('a command') ? reason : `the arguments of get_settings cannot be sent: ${reason}`;
      assert.equal(answer, expected, call);
    }
  });

  test('opens the window "main" at its configured size', async () => {
    const rect = await session.command('GET', '/window/rect');
    assert.deepEqual([rect.width, rect.height], [1200, 800]);
  });

  test('service commands without a grant are refused', async () => {
    assert.equal(
      await rejection(session, 'return window.mirvane.invoke("plugin:fs|write_text_file", { path: "/tmp/x", data: "x" })'),
      'Command plugin:fs|write_text_file not allowed by ACL',
    );
    assert.equal(await rejection(session, 'return window.mirvane.invoke("plugin:dialog|confirm", { message: "x" })'),
      'Command plugin:dialog|confirm not allowed by ACL');
    assert.equal(await rejection(session, 'return window.mirvane.invoke("plugin:opener|open_url", { url: "file:///etc/passwd" })'),
      'Not allowed to open url file:///etc/passwd');
  });

  test('an inline script outside the policy does not run', async () => {
    const ran = await session.evaluate(`
      const violated = new Promise((resolve) => document.addEventListener('securitypolicyviolation', resolve, { once: true }));
      const element = document.createElement('script');
      element.textContent = 'window.__strayScriptRan = true';
      document.body.append(element);
      await violated;
      return window.__strayScriptRan === true;`);
    assert.equal(ran, false);
    // Inline styles still apply.
    assert.equal(await session.execute(`const p = document.createElement('p'); p.style.color = 'rgb(1, 2, 3)';
      document.body.append(p); const c = getComputedStyle(p).color; p.remove(); return c;`), 'rgb(1, 2, 3)');
  });

  test('alert and confirm are the shell\'s', async () => {
    assert.equal(await session.execute('return String(window.alert).includes("[native code]")'), false);
    assert.equal(await session.execute('return String(window.confirm).includes("[native code]")'), false);
  });

  test('the main frame loads the app\'s page once and keeps it', async () => {
    await session.execute(`const link = document.createElement('a'); link.id = 'away';
      link.href = 'https://example.com/'; link.textContent = 'away'; document.body.prepend(link);
      window.sameDocument = true;`);
    await session.click(await session.find('#away'));
    const ways = [
      'location.href = "https://example.com/other"',
      'location.href = "/other.md"',
      'location.assign("/index.html")',
      'location.reload()',
      'history.pushState(null, "", "/elsewhere"); history.go(0)',
    ];
    for (const way of ways) {
      await session.execute(way);
      await sleep(300);
      assert.equal(await session.execute('return window.sameDocument === true'), true, way);
    }
    // A move to a fragment stays in the page.
    await session.execute('history.replaceState(null, "", "/index.html"); location.hash = "part"');
    await sleep(300);
    assert.equal(await session.execute('return window.sameDocument === true'), true, 'fragment');
    assert.equal(await session.url(), 'mirvane://localhost/index.html#part');
    await session.execute('history.replaceState(null, "", "/index.html")');
    await session.execute('document.getElementById("away").remove()');
  });

  test('a child frame has no way to the backend', async () => {
    // Same-origin frames, one from markup and one empty; neither gets the
    // bridge, the backend's handler or an answer to the bridge's events.
    const found = await session.evaluate(`
      const frames = [Object.assign(document.createElement('iframe'), { srcdoc: '<p>child</p>' }),
                      document.createElement('iframe')];
      for (const frame of frames) document.body.append(frame);
      await new Promise((resolve) => setTimeout(resolve, 300));
      const call = { cmd: 'save_settings', args: JSON.stringify({ settings: { font_size: 31 } }) };
      const results = [];
      for (const frame of frames) {
        const child = frame.contentWindow;
        const handler = child.webkit?.messageHandlers?.mirvane;
        const posted = handler ? await handler.postMessage(call).then(() => 'answered', () => 'refused') : 'no handler';
        const answered = new Promise((resolve) => {
          child.document.addEventListener('mirvane-answer', () => resolve('answered'));
          setTimeout(() => resolve('no answer'), 1000);
        });
        child.document.dispatchEvent(new child.CustomEvent('mirvane-call', { detail: JSON.stringify([1, call]) }));
        results.push({ bridge: typeof child.mirvane, posted, event: await answered });
        frame.remove();
      }
      return results;`);
    for (const result of found) assert.deepEqual(result, { bridge: 'undefined', posted: 'no handler', event: 'no answer' });
    const settings = await session.evaluate('return window.mirvane.invoke("get_settings", {})');
    assert.equal(settings.font_size, DEFAULTS.font_size);
  });
});

describe('closing the window', () => {
  const settingsFile = (session) => join(session.home, '.config', 'com.mirvane.app', 'settings.json');

  // The page sets its own hook at the end of its start-up; the test's replaces it.
  async function startWithHook(hook) {
    const session = await Session.start();
    try {
      await session.waitForPage();
      await session.waitFor('return typeof window.mirvaneBeforeClose === "function"');
      await session.execute(`window.mirvaneBeforeClose = ${hook};`);
      return session;
    } catch (error) {
      await session.quit();
      throw error;
    }
  }

  async function closeAndWait(session) {
    const pids = session.programPids();
    const start = Date.now();
    await session.closeWindow();
    while (pids.some(isAlive) && Date.now() - start < 10000) await sleep(25);
    assert.ok(!pids.some(isAlive), 'the program ended');
    return Date.now() - start;
  }

  test('lets the page store its pending work first', async () => {
    const session = await startWithHook(`() => new Promise((resolve) => setTimeout(() =>
      window.mirvane.invoke('save_settings', { settings: { font_size: 21 } }).then(resolve, resolve), 400))`);
    try {
      await closeAndWait(session);
      assert.equal(JSON.parse(readFileSync(settingsFile(session), 'utf8')).font_size, 21);
    } finally {
      await session.quit();
    }
  });

  test('does not wait for a page that never answers', async () => {
    // Held by the page, so that the collector cannot end the wait early.
    const session = await startWithHook('() => (window.neverSettles = new Promise(() => {}))');
    try {
      const took = await closeAndWait(session);
      assert.ok(took >= 2900 && took < 6000, `closed after ${took} ms`);
      assert.equal(existsSync(settingsFile(session)), false);
    } finally {
      await session.quit();
    }
  });
});

test('an exception in a call is its rejection and the window keeps running', async () => {
  const session = await Session.start({ program: process.env.MIRVANE_THROWING_PROGRAM });
  try {
    await session.waitForPage();
    for (const name of ['get_settings', 'list_files'])
      assert.equal(await rejection(session, `return window.mirvane.invoke("${name}", {})`), `the router threw for ${name}`);
    assert.equal(await rejection(session, 'return window.mirvane.invoke("plugin:fs|write_text_file", {})'),
      'Command plugin:fs|write_text_file not allowed by ACL');
  } finally {
    await session.quit();
  }
});

test('a context that fails to build ends the program with 101 and no window', async () => {
  const program = process.env.MIRVANE_FAILING_PROGRAM;
  assert.ok(program, 'MIRVANE_FAILING_PROGRAM names the failing build');
  const { code, stderr } = await runProgram(program);
  assert.equal(code, 101);
  const lines = stderr.trimEnd().split('\n');
  assert.equal(lines.length, 2, stderr);
  assert.match(lines[0], /building the application context failed: the configuration could not be read/);
  assert.equal(lines[1], 'mirvane: the generated application context failed during its creation');
});
