// The window and the desktop around it: the colour-scheme preference read from
// the XDG portal, and links handed to the desktop's default handler.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { Session } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// Starts a process and waits for a line of its output that matches.
function startUntil(command, args, pattern, env = process.env) {
  const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`${command} did not start`)), 10000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = pattern.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve({ child, match });
      }
    });
    child.once('exit', () => reject(new Error(`${command} ended: ${out}`)));
  });
}

async function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode) return;
  const ended = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  await ended;
}

const darkQuery = 'return matchMedia("(prefers-color-scheme: dark)").matches';

describe('the colour scheme follows the desktop portal', () => {
  for (const [scheme, dark] of [[1, true], [2, false]]) {
    test(`color-scheme ${scheme} gives dark ${dark}`, async () => {
      let bus;
      let portal;
      let session;
      try {
        const started = await startUntil('dbus-daemon', ['--session', '--nofork', '--print-address=1'], /^(unix:\S+)\n/m);
        bus = started.child;
        const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: started.match[1] };
        portal = (await startUntil('/usr/bin/python3', [join(here, 'fake_portal.py'), String(scheme)], /ready/, env)).child;
        session = await Session.start({ env: { DBUS_SESSION_BUS_ADDRESS: started.match[1] } });
        await session.waitForPage();
        assert.equal(await session.execute(darkQuery), dark);
      } finally {
        await session?.quit();
        await stop(portal);
        await stop(bus);
      }
    });
  }
});

describe('links and the default handler', () => {
  // A desktop whose default handler for https and for folders writes each
  // address it gets to a file.
  function recordingDesktop() {
    const home = mkdtempSync(join(tmpdir(), 'mirvane-desktop-'));
    const opened = join(home, 'opened.txt');
    const apps = join(home, '.local', 'share', 'applications');
    mkdirSync(apps, { recursive: true });
    mkdirSync(join(home, '.config'), { recursive: true });
    writeFileSync(join(apps, 'record-url.desktop'), `[Desktop Entry]
Type=Application
Name=Record URL
Exec=sh -c 'echo "$1" >> ${opened}' sh %u
MimeType=x-scheme-handler/https;inode/directory;
NoDisplay=true
`);
    writeFileSync(join(home, '.config', 'mimeapps.list'),
      '[Default Applications]\nx-scheme-handler/https=record-url.desktop\ninode/directory=record-url.desktop\n');
    const lines = () => (existsSync(opened) ? readFileSync(opened, 'utf8').trim().split('\n') : []);
    return { home, lines };
  }

  test('Ctrl-click and new-window links open the default handler; a plain click does nothing', async () => {
    const { home, lines } = recordingDesktop();
    const session = await Session.start({ home });
    try {
      await session.waitForPage();
      await session.execute(`for (const [id, target] of [['plain', ''], ['blank', '_blank']]) {
          const link = document.createElement('a');
          link.id = id; link.href = 'https://example.com/' + id; link.textContent = id;
          if (target) link.target = target;
          link.style.cssText = 'position:fixed;top:' + (id === 'plain' ? 10 : 60) + 'px;left:10px;z-index:99999;font-size:30px';
          document.body.append(link);
        }`);
      const plain = await session.find('#plain');
      await session.click(plain);
      await session.click(await session.find('#blank'));
      await session.actions([
        { type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: '\uE009' }] },
        { type: 'pointer', id: 'mouse', actions: [
          { type: 'pause', duration: 0 },
          { type: 'pointerMove', origin: { 'element-6066-11e4-a52e-4f735466cecf': plain }, x: 0, y: 0 },
          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] },
      ]);
      await session.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyUp', value: '\uE009' }] }]);
      for (let i = 0; i < 60 && lines().length < 2; i++) await sleep(100);
      assert.deepEqual(lines().sort(), ['https://example.com/blank', 'https://example.com/plain']);
      assert.equal(await session.url(), 'mirvane://localhost/index.html');
    } finally {
      await session.quit();
      rmSync(home, { recursive: true, force: true });
    }
  });

  test('an address or a path holding a control character is refused before it is passed on', async () => {
    const { home, lines } = recordingDesktop();
    const session = await Session.start({ home });
    try {
      await session.waitForPage();
      const refusals = await session.evaluate(`const refusals = [];
        for (const [command, payload] of args[0]) {
          try { await window.mirvane.invoke(command, payload); refusals.push(null); }
          catch (error) { refusals.push(error); }
        }
        return refusals;`, [
        ['plugin:opener|open_url', { url: 'https://example.com/a\0b' }],
        ['plugin:opener|open_url', { url: 'https://example.com/a\nb' }],
        ['plugin:opener|open_url', { url: 'https://example.com/\u0085' }],
        ['plugin:opener|reveal_item_in_dir', { path: `${home}\0/x` }],
        ['plugin:opener|reveal_item_in_dir', { path: `${home}/a\nb` }],
      ]);
      assert.deepEqual(refusals, [
        'Not allowed to open url https://example.com/a\0b: it holds a control character',
        'Not allowed to open url https://example.com/a\nb: it holds a control character',
        'Not allowed to open url https://example.com/\u0085: it holds a control character',
        `Not allowed to reveal ${home}\0/x: it holds a control character`,
        `Not allowed to reveal ${home}/a\nb: it holds a control character`,
      ]);
      // What is checked is what the handler gets.
      await session.evaluate('return window.mirvane.invoke("plugin:opener|open_url", { url: "https://example.com/a%0Ab" })');
      for (let i = 0; i < 60 && lines().length < 1; i++) await sleep(100);
      await sleep(500);
      assert.deepEqual(lines(), ['https://example.com/a%0Ab']);
    } finally {
      await session.quit();
      rmSync(home, { recursive: true, force: true });
    }
  });
});

describe('the native message boxes', () => {
  const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
  const windows = () => {
    try {
      return xdotool('search', '--onlyvisible', '--class', 'mirvane').split('\n');
    } catch {
      return []; // xdotool fails when nothing matches
    }
  };

  // Waits for a box beside the main window and presses a key in it.
  async function answerBox(mainWindows, key) {
    let box;
    for (let i = 0; i < 100 && !box; i++) {
      box = windows().find((id) => !mainWindows.includes(id));
      if (!box) await sleep(50);
    }
    assert.ok(box, 'a message box appeared');
    xdotool('windowfocus', '--sync', box);
    xdotool('key', '--clearmodifiers', key);
  }

  test('confirm asks asynchronously and gives the choice; alert does not wait', async () => {
    const session = await Session.start();
    try {
      await session.waitForPage();
      const main = windows();
      for (const [key, choice] of [['Escape', false], ['Return', true]]) {
        assert.equal(await session.execute(`window.choice = undefined;
          const asked = window.confirm('Copy the previous memo?');
          asked.then((answer) => (window.choice = answer));
          return asked instanceof Promise;`), true);
        await answerBox(main, key);
        assert.equal(await session.waitFor('return window.choice !== undefined && { choice: window.choice }')
          .then((r) => r.choice), choice);
      }
      assert.equal(await session.execute('return window.alert("Saved") === undefined'), true);
      await answerBox(main, 'Return');
    } finally {
      await session.quit();
    }
  });
});
