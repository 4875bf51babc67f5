// What the page tests share: a temporary home with settings and memo folders,
// the window opened on it once start-up is done, buttons found by their text,
// files waited for, and the native message boxes found and answered with xdotool.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { PROGRAM, Session } from './harness.mjs';

export const skip = PROGRAM ? false : 'MIRVANE_PROGRAM is not set';
const homes = [];
after(() => homes.forEach((home) => rmSync(home, { recursive: true, force: true })));

// A home with settings.json and memo folders; `folders` maps a folder name to
// its files. Settings name the folders by their names through `folder(name)`.
export function prepareHome({ folders = { memos: {} }, settings = {} }) {
  const home = mkdtempSync(join(tmpdir(), 'mirvane-page-'));
  homes.push(home);
  const folder = (name) => join(home, name);
  for (const [name, files] of Object.entries(folders)) {
    mkdirSync(folder(name));
    for (const [file, text] of Object.entries(files)) writeFileSync(join(folder(name), file), text);
  }
  const config = join(home, '.config', 'com.mirvane.app');
  mkdirSync(config, { recursive: true });
  const record = { save_paths: [folder('memos')], language: 'en', ...settings(folder) };
  writeFileSync(join(config, 'settings.json'), JSON.stringify(record));
  return { home, folder, settingsFile: join(config, 'settings.json'), record };
}

export async function openPage(setup) {
  const prepared = prepareHome({ ...setup, settings: setup.settings ?? (() => ({})) });
  const listed =
    setup.listed ??
    Object.keys((setup.folders ?? { memos: {} }).memos ?? {}).filter((name) =>
      /\.(txt|md)$/.test(name),
    ).length;
  return startPage(prepared, listed);
}

// Starts the program on a prepared home whose memo list holds `listed` names.
export async function startPage(prepared, listed) {
  const session = await Session.start({ home: prepared.home });
  try {
    // Start-up is done once the stored settings (their language) and the memo list have arrived.
    const files = prepared.record.language === 'ja' ? 'ファイル' : 'Files';
    await session.waitFor(
      `return document.querySelector('aside span')?.textContent === '${files}' &&
              document.querySelectorAll('aside .flex-grow button').length === ${listed}`,
    );
    if (listed === 0) await sleep(300);
  } catch (error) {
    await session.quit();
    throw error;
  }
  return { ...prepared, session };
}

export async function withPage(setup, body) {
  const page = await openPage(setup);
  try {
    await body(page);
  } finally {
    await page.session.quit({ keepHome: true });
  }
}

// An expression for page scripts: the shadow root that holds the rendered memo,
// null while the preview is hidden, as in `${previewRoot()}?.querySelector('h1')`.
export const previewRoot = () => `(document.getElementById('preview_content')?.shadowRoot ?? null)`;

export const editorValue = (session) =>
  session.execute(`return document.querySelector('main textarea').value`);

export function clickButton(session, text) {
  return session.execute(
    `const button = Array.from(document.querySelectorAll('button'))
       .find((b) => b.textContent.trim() === arguments[0]);
     if (!button) throw new Error('no button ' + arguments[0]);
     button.click();`,
    text,
  );
}

export async function waitForFile(path, timeout = 5000) {
  const end = Date.now() + timeout;
  while (!existsSync(path)) {
    if (Date.now() > end) throw new Error(`${path} was not written`);
    await sleep(20);
  }
  return Date.now();
}

// The X windows on the display; a native message box is the new one of some size.
export function visibleWindows() {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '.*'], {
      encoding: 'utf8',
    })
      .split('\n')
      .filter(Boolean);
  } catch {
    return [];
  }
}

export function geometry(window) {
  const text = execFileSync('xdotool', ['getwindowgeometry', '--shell', window], {
    encoding: 'utf8',
  });
  const values = Object.fromEntries(
    text
      .trim()
      .split('\n')
      .map((line) => line.split('=')),
  );
  return { x: +values.X, y: +values.Y, width: +values.WIDTH, height: +values.HEIGHT };
}

export async function waitForMessageBox(known) {
  for (let i = 0; i < 100; i++) {
    const box = visibleWindows()
      .filter((w) => !known.includes(w))
      .find((w) => geometry(w).width > 50);
    if (box) return box;
    await sleep(50);
  }
  throw new Error('no native message box appeared');
}

// GTK places OK at the right end of the box's button row.
export function pressOk(box) {
  const { x, y, width, height } = geometry(box);
  execFileSync('xdotool', [
    'mousemove',
    String(x + width - 30),
    String(y + height - 18),
    'click',
    '1',
  ]);
}

// Escape answers a box with Cancel.
export function pressCancel(box) {
  execFileSync('xdotool', ['windowfocus', '--sync', box]);
  execFileSync('xdotool', ['key', 'Escape']);
}

// Asks the program's window to close as a window manager's close button does.
export function requestClose() {
  const window = execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Mirvane$'], {
    encoding: 'utf8',
  }).trim();
  execFileSync(process.env.MIRVANE_CLOSE_REQUEST, [window.split('\n')[0]]);
}
