// The Markdown preview in the real window: key press to next painted frame
// with the preview off and on, for ".md" memos of 10 KB and 100 KB of ordinary
// Markdown; then the time from a change of the text to the preview showing it
// (or saying it cannot), for ordinary memos of 10 KB, 100 KB and 1 MB and for
// inputs that make marked slow, with the longest stretch the page's main
// thread was busy meanwhile (keys wait at most that long).
// Run under xvfb-run with MIRVANE_PROGRAM naming the program built with
// MIRVANE_AUTOMATION:
//   MIRVANE_PROGRAM=out/test/backend/src/mirvane xvfb-run -a node bench/preview/preview_bench.mjs
// Options: --typing=10240,102400 --keys=20 --renders=ordinary-10k,stars-20k,...
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Session, localToday } from '../../tests/window/harness.mjs';

const option = (name, fallback) =>
  process.argv.find((arg) => arg.startsWith(`--${name}=`))?.split('=')[1] ?? fallback;
const TYPING = option('typing', '10240,102400').split(',').filter(Boolean).map(Number);
const KEYS = Number(option('keys', '20'));
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

// Headings, paragraphs with inline marks and links, lists, tables, quotes, code.
function ordinary(size) {
  const parts = [
    '## Notes for the day\n\n',
    'Met with the team about the *plan*; **decided** to ship `v2` first, see [the board](https://example.com/board).\nA second line of the same paragraph, a little longer than the first.\n\n',
    '- call the office\n- write the summary\n  - attach the figures\n- book the room\n\n',
    '| item | count | price |\n| :-- | :--: | --: |\n| paper | 3 | 4.50 |\n| pens | 12 | 9.00 |\n\n',
    '> a quote worth keeping\n\n',
    '```\nconst total = items.reduce((a, b) => a + b, 0);\n```\n\n',
  ];
  let text = '';
  for (let i = 0; text.length < size; i++) text += parts[i % parts.length];
  return text.slice(0, size);
}

const RENDERS = {
  'ordinary-10k': () => ordinary(10 * 1024),
  'ordinary-100k': () => ordinary(100 * 1024),
  'ordinary-1m': () => ordinary(1024 * 1024),
  'stars-20k': () => '**a '.repeat(5 * 1024),
  'paragraph-1m': () => 'a [b](c) `d` '.repeat(Math.ceil((1024 * 1024) / 13)).slice(0, 1024 * 1024),
  'ordinary-5m': () => ordinary(5 * 1024 * 1024),
};
const RENDER_NAMES = option('renders', Object.keys(RENDERS).join(',')).split(',').filter(Boolean);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

// With `folder` false the page has no folder to save in, so that a change
// starts no save, whose work on the main thread is not the preview's.
async function startOn(text, { folder = true } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'mirvane-preview-'));
  const memos = join(home, 'memos');
  mkdirSync(memos);
  const config = join(home, '.config', 'com.mirvane.app');
  mkdirSync(config, { recursive: true });
  writeFileSync(
    join(config, 'settings.json'),
    JSON.stringify({
      save_paths: folder ? [memos] : [],
      extension: '.md',
      language: 'en',
    }),
  );
  if (folder) writeFileSync(join(memos, `${localToday()}.md`), text);
  const session = await Session.start({ home });
  session.benchHome = home;
  // Start-up is over once the settings' language has arrived.
  await session.waitFor(`return document.querySelector('aside span')?.textContent === 'Files'`);
  await sleep(500);
  if (!folder)
    await session.execute(
      `const editor = document.querySelector('main textarea');
       editor.value = arguments[0];
       editor.dispatchEvent(new Event('input', { bubbles: true }));`,
      text,
    );
  await session.waitFor(
    `return document.querySelector('main textarea')?.value.length === ${text.length}`,
    { timeout: 120000 },
  );
  await session.command('POST', '/window/rect', { width: 1200, height: 800 });
  await sleep(500);
  return session;
}

async function stop(session) {
  await session.quit();
  rmSync(session.benchHome, { recursive: true, force: true });
}

const togglePreview = (session) =>
  session.execute(
    `Array.from(document.querySelectorAll('button')).find((b) => b.textContent.trim() === 'Preview').click()`,
  );

// For each key down on the editor, the time until the frame after it has been
// painted (a task posted from the frame's animation callback runs once the
// frame's style, layout and paint are done).
const PROBE = `
  const target = arguments[0];
  window.benchLatencies = [];
  target.onkeydown = () => {
    const start = performance.now();
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.benchLatencies.push(performance.now() - start);
      channel.port2.postMessage(0);
    });
  };
  target.focus();
  const middle = Math.floor(target.value.length / 2);
  target.setSelectionRange(middle, middle);
`;

async function typeKeys(session) {
  const editor = await session.find('main textarea');
  await session.execute(PROBE, { [ELEMENT]: editor });
  for (let i = 0; i < KEYS; i++) {
    await session.sendKeys(editor, 'a');
    await session.waitFor(`return window.benchLatencies.length > ${i}`, {
      timeout: 60000,
      interval: 5,
    });
  }
  // The first key warms caches; it is left out.
  return (await session.execute('return window.benchLatencies')).slice(1);
}

async function typing(size) {
  const session = await startOn(ordinary(size));
  try {
    const off = await typeKeys(session);
    await togglePreview(session);
    await session.waitFor(
      `return document.getElementById('preview_content')?.shadowRoot?.querySelector('table') != null`,
      { timeout: 60000 },
    );
    await sleep(1000);
    const on = await typeKeys(session);
    return { size, off, on };
  } finally {
    await stop(session);
  }
}

// Sets the text as one change, then watches until the preview shows its end
// (or the pane says it cannot), sampling the main thread every 5 ms from the
// first frame after the change on (the editor's own work on the change, before
// that frame, is not the preview's) until 2 s after that, so that the frames
// that lay out and paint what was shown are counted too.
const RENDER = `
  const done = arguments[arguments.length - 1];
  const [text, marker] = arguments;
  const prose = document.getElementById('preview_content').shadowRoot.querySelector('.prose');
  const editor = document.querySelector('main textarea');
  editor.value = text;
  editor.dispatchEvent(new Event('input', { bubbles: true }));
  const start = performance.now();
  let last = 0;
  let longest = 0;
  let result = null;
  const tick = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (result === null) {
      const unavailable = document.getElementById('preview_unavailable') !== null;
      const shown = prose.lastElementChild?.textContent.includes(marker);
      if (unavailable || shown || now - start > 120000)
        result = { ms: now - start, outcome: shown ? 'shown' : unavailable ? 'not available' : 'timeout' };
    }
    if (result !== null && now - start > result.ms + 2000) done({ ...result, longest });
    else setTimeout(tick, 5);
  };
  requestAnimationFrame(() => setTimeout(() => { last = performance.now(); tick(); }, 0));
`;

async function render(name) {
  const session = await startOn('# start\n', { folder: false });
  try {
    await togglePreview(session);
    await session.waitFor(
      `return document.getElementById('preview_content')?.shadowRoot?.querySelector('h1') != null`,
    );
    const marker = `end${Date.now()}`;
    const text = `${RENDERS[name]()}\n\n${marker}\n`;
    await session.command('POST', '/timeouts', { script: 180000 });
    return {
      name,
      size: text.length,
      ...(await session.executeAsync(RENDER, text, marker)),
    };
  } finally {
    await stop(session);
  }
}

const kb = (size) => `${Math.round(size / 1024)} KB`;
for (const size of TYPING) {
  const { off, on } = await typing(size);
  console.log(
    `typing ${kb(size).padStart(7)}: preview off median ${median(off).toFixed(1)} ms, mean ${mean(off).toFixed(1)} ms; ` +
      `on median ${median(on).toFixed(1)} ms, mean ${mean(on).toFixed(1)} ms; ` +
      `ratio of means ${(mean(on) / mean(off)).toFixed(2)}, worst key on ${Math.max(...on).toFixed(0)} ms`,
  );
}
for (const name of RENDER_NAMES) {
  const result = await render(name);
  console.log(
    `render ${name.padEnd(14)} ${kb(result.size).padStart(8)}: ${result.outcome} after ${result.ms.toFixed(0)} ms, ` +
      `main thread busy at most ${result.longest.toFixed(0)} ms at a time`,
  );
}
