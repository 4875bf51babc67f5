// Key press to next painted frame in the real window, for memos of 10 KB,
// 100 KB and 1 MB with the marks on, against a bare textarea holding the same
// text in the same run. Run under xvfb-run with MIRVANE_PROGRAM naming the
// program built with MIRVANE_AUTOMATION:
//   MIRVANE_PROGRAM=out/web/backend/src/mirvane xvfb-run -a node bench/typing/typing_bench.mjs
// Options: --sizes=10240,102400 --keys=15
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Session, localToday } from '../../tests/window/harness.mjs';

const option = (name, fallback) =>
  process.argv.find((arg) => arg.startsWith(`--${name}=`))?.split('=')[1] ?? fallback;
const SIZES = option('sizes', '10240,102400,1048576').split(',').map(Number);
const KEYS = Number(option('keys', '15'));

// Memo-like text: words, double spaces, a tab and an ideographic space now and then.
function memoText(size) {
  const words = ['memo', 'today', 'the', 'plan', 'meeting', 'notes', 'and', 'then', 'list', 'idea'];
  let text = '';
  let line = '';
  for (let i = 0; text.length + line.length < size; i++) {
    const word = words[(i * 7) % words.length];
    const gap = i % 23 === 0 ? '\t' : i % 31 === 0 ? '\u3000' : i % 17 === 0 ? '  ' : ' ';
    line += word + gap;
    if (line.length > 70) {
      text += line + '\n';
      line = '';
    }
  }
  return (text + line).slice(0, size);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Records, for each key down on the element, the time until the frame after it
// has been painted (a task posted from the frame's animation callback runs once
// that frame's style, layout and paint are done).
const PROBE = `
  const target = arguments[0];
  window.benchLatencies = [];
  target.addEventListener('keydown', () => {
    const start = performance.now();
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.benchLatencies.push(performance.now() - start);
      channel.port2.postMessage(0);
    });
  }, true);
  target.focus();
  const middle = Math.floor(target.value.length / 2);
  target.setSelectionRange(middle, middle);
`;

async function typeKeys(session, element) {
  for (let i = 0; i < KEYS; i++) {
    await session.sendKeys(element, 'a');
    await session.waitFor(`return window.benchLatencies.length > ${i}`, {
      timeout: 60000,
      interval: 10,
    });
  }
  const latencies = await session.execute('return window.benchLatencies');
  // The first key warms caches; it is left out.
  return latencies.slice(1);
}

async function measure(size) {
  const home = mkdtempSync(join(tmpdir(), 'mirvane-typing-'));
  const memos = join(home, 'memos');
  mkdirSync(memos);
  const config = join(home, '.config', 'com.mirvane.app');
  mkdirSync(config, { recursive: true });
  writeFileSync(
    join(config, 'settings.json'),
    JSON.stringify({ save_paths: [memos], show_invisible_chars: true, language: 'en' }),
  );
  const text = memoText(size);
  writeFileSync(join(memos, `${localToday()}.txt`), text);

  const session = await Session.start({ home });
  try {
    await session.waitFor(
      `return document.querySelector('main textarea')?.value.length === ${text.length}`,
      { timeout: 60000 },
    );
    await sleep(500);
    const editor = await session.find('main textarea');
    await session.execute(PROBE, { 'element-6066-11e4-a52e-4f735466cecf': editor });
    const page = await typeKeys(session, editor);
    const mirrorIsExact = await session.execute(`
      const editor = document.querySelector('main textarea');
      const mirror = editor.previousElementSibling;
      const reference = document.createElement('div');
      reference.innerHTML = mirror.innerHTML;
      const expected = document.createElement('div');
      const source = editor.value.endsWith('\\n') ? editor.value + ' ' : editor.value;
      expected.innerHTML = source.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;')
        .replace(/[ \\u3000\\t]/g, (c) => c === ' ' ? '<span class="invisible-char space-half"> </span>'
          : c === '\\t' ? '<span class="invisible-char tab-char">\\t</span>'
          : '<span class="invisible-char space-full">\\u3000</span>');
      return mirror.innerHTML === expected.innerHTML;`);

    // The same text in a bare textarea laid over the editor, same font and size.
    // The editor beneath is hidden first, so that what the engine still does
    // for its layers does not slow the bare textarea down.
    await session.execute(`
      const editor = document.querySelector('main textarea');
      const box = editor.getBoundingClientRect();
      editor.parentElement.style.visibility = 'hidden';
      const bare = document.createElement('textarea');
      bare.id = 'bench_bare';
      Object.assign(bare.style, { position: 'fixed', left: box.left + 'px', top: box.top + 'px',
        width: box.width + 'px', height: box.height + 'px', zIndex: 100, background: 'white',
        fontFamily: getComputedStyle(editor).fontFamily, fontSize: getComputedStyle(editor).fontSize,
        padding: getComputedStyle(editor).padding });
      bare.value = editor.value;
      document.body.append(bare);`);
    await sleep(500);
    const bare = await session.find('#bench_bare');
    await session.execute(PROBE, { 'element-6066-11e4-a52e-4f735466cecf': bare });
    const bareLatencies = await typeKeys(session, bare);
    return { size, page: median(page), bare: median(bareLatencies), mirrorIsExact };
  } finally {
    await session.quit();
    rmSync(home, { recursive: true, force: true });
  }
}

const results = [];
for (const size of SIZES) {
  const result = await measure(size);
  results.push(result);
  console.log(
    `${String(size).padStart(8)} B: page ${result.page.toFixed(1)} ms, bare textarea ${result.bare.toFixed(1)} ms, ` +
      `ratio ${(result.page / result.bare).toFixed(2)}, mirror exact: ${result.mirrorIsExact}`,
  );
}
process.exitCode = results.every((r) => r.mirrorIsExact) ? 0 : 1;
