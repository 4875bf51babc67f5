// Typing in the real window with the marks on, against a bare textarea holding
// the same text in the same run, for memos of 10 KB, 100 KB, 1 MB and 5 MB:
// - open: from the click on the memo in the list to the first painted frame
//   with its text and marks, against reading the same file over the bridge
//   into a bare textarea and its first painted frame;
// - memory: the web process's PSS and RSS after opening and after 50 keys;
// - key press to the next painted frame, in rounds that alternate the page's
//   editor and the bare textarea.
// Each size checks that the mirror's blocks joined are exactly mirrorHtml.
// Run under xvfb-run with MIRVANE_PROGRAM naming the program built with
// MIRVANE_AUTOMATION (the program gets the bench's environment):
//   MIRVANE_PROGRAM=out/test/backend/src/mirvane xvfb-run -a -s "-screen 0 1920x1080x24" \
//     node bench/typing/typing_bench.mjs
// Options: --sizes=10240,102400 --rounds=5 --keys=8 --memory-keys=50
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Session } from '../../tests/window/harness.mjs';

const option = (name, fallback) =>
  process.argv.find((arg) => arg.startsWith(`--${name}=`))?.split('=')[1] ?? fallback;
const SIZES = option('sizes', '10240,102400,1048576,5242880').split(',').map(Number);
const ROUNDS = Number(option('rounds', '0'));
const KEYS = Number(option('keys', '0'));
const MEMORY_KEYS = Number(option('memory-keys', '50'));
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const MEMO = '2024-01-02.txt';

// Rounds and keys per round: fewer where each key takes seconds.
const plan = (size) => ({
  rounds: ROUNDS || (size >= 5e6 ? 3 : size >= 1e6 ? 4 : 6),
  keys: KEYS || (size >= 5e6 ? 4 : size >= 1e6 ? 6 : 10),
});

// Memo-like text: words, double spaces, a tab and an ideographic space now and then.
function memoText(size) {
  const words = ['memo', 'today', 'the', 'plan', 'meeting', 'notes', 'and', 'then', 'list', 'idea'];
  const lines = [];
  let length = 0;
  let line = '';
  for (let i = 0; length + line.length < size; i++) {
    const word = words[(i * 7) % words.length];
    const gap = i % 23 === 0 ? '\t' : i % 31 === 0 ? '\u3000' : i % 17 === 0 ? '  ' : ' ';
    line += word + gap;
    if (line.length > 70) {
      lines.push(line);
      length += line.length + 1;
      line = '';
    }
  }
  return (lines.join('\n') + '\n' + line).slice(0, size);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Resolves with the time of the next painted frame: a task posted from the
// frame's animation callback runs once its style, layout and paint are done.
const PAINTED = `
  window.benchPainted = () => new Promise((done) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now());
    channel.port2.postMessage(0);
  }));`;

// Records, for each key down on the element, the time until the next painted frame.
const PROBE = `
  const target = arguments[0];
  window.benchLatencies = [];
  if (!target.benchProbe) {
    target.benchProbe = true;
    target.addEventListener('keydown', () => {
      const start = performance.now();
      window.benchPainted().then((end) => window.benchLatencies.push(end - start));
    }, true);
  }
  target.focus();
  const middle = Math.floor(target.value.length / 2);
  target.setSelectionRange(middle, middle);
`;

async function typeKeys(session, element, count) {
  await session.execute(PROBE, { [ELEMENT]: element });
  for (let i = 0; i < count; i++) {
    await session.sendKeys(element, 'a');
    await session.waitFor(`return window.benchLatencies.length > ${i}`, {
      timeout: 120000,
      interval: 10,
    });
  }
  return session.execute('return window.benchLatencies');
}

// PSS and RSS of the web process, in MiB.
function webProcessMemory(session) {
  for (const pid of session.programPids()) {
    let command;
    try {
      command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    if (!command.includes('WebKitWebProcess')) continue;
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+)`, 'm'))[1]) / 1024;
    return { pss: field('Pss'), rss: field('Rss') };
  }
  throw new Error('no web process');
}

// Memory once the engine has settled (the collector runs on a timer).
async function settledMemory(session) {
  await sleep(3000);
  return webProcessMemory(session);
}

// The blocks' HTML joined against mirrorHtml of the editor's text, parsed.
const MIRROR_IS_EXACT = `
  const editor = document.querySelector('main textarea');
  const mirror = editor.previousElementSibling;
  const joined = Array.from(mirror.children).flatMap((group) => Array.from(group.children))
    .map((block) => block.innerHTML).join('');
  const expected = document.createElement('div');
  const source = editor.value.endsWith('\\n') ? editor.value + ' ' : editor.value;
  expected.innerHTML = source.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;')
    .replace(/[ \\u3000\\t]/g, (c) => c === ' ' ? '<span class="invisible-char space-half"> </span>'
      : c === '\\t' ? '<span class="invisible-char tab-char">\\t</span>'
      : '<span class="invisible-char space-full">\\u3000</span>');
  return joined === expected.innerHTML;`;

async function measure(size) {
  const { rounds, keys } = plan(size);
  const home = mkdtempSync(join(tmpdir(), 'mirvane-typing-'));
  const memos = join(home, 'memos');
  mkdirSync(memos);
  const config = join(home, '.config', 'com.mirvane.app');
  mkdirSync(config, { recursive: true });
  const settings = {
    save_paths: [memos],
    show_invisible_chars: true,
    language: 'en',
    auto_copy_mode: 'manual',
  };
  writeFileSync(join(config, 'settings.json'), JSON.stringify(settings));
  const text = memoText(size);
  writeFileSync(join(memos, MEMO), text);

  const session = await Session.start({ home });
  try {
    // Opening and each key of a 5 MB memo take longer than the driver's default 30 s.
    await session.command('POST', '/timeouts', { script: 600000 });
    await session.waitFor(
      `return Array.from(document.querySelectorAll('aside button')).some((b) => b.textContent.trim() === '${MEMO.slice(0, -4)}')`,
      { timeout: 30000 },
    );
    await session.execute(PAINTED);
    await sleep(1000);

    // Open: click to the frame with the text and the marks of the view.
    await session.execute(`
      window.benchOpen = null;
      const start = performance.now();
      const button = Array.from(document.querySelectorAll('aside button'))
        .find((b) => b.textContent.trim() === arguments[0]);
      const editor = document.querySelector('main textarea');
      const mirror = editor.previousElementSibling;
      const check = () => {
        if (editor.value.length === arguments[1] && mirror.querySelector('.marks-drawn .invisible-char'))
          window.benchPainted().then((end) => (window.benchOpen = end - start));
        else requestAnimationFrame(check);
      };
      button.click();
      requestAnimationFrame(check);`,
      MEMO.slice(0, -4),
      text.length,
    );
    const open = await session.waitFor('return window.benchOpen', { timeout: 300000 });
    const opened = await settledMemory(session);
    const editor = await session.find('main textarea');
    const first = await typeKeys(session, editor, MEMORY_KEYS);
    const typed = await settledMemory(session);
    const mirrorIsExact = await session.execute(MIRROR_IS_EXACT);

    // The same text in a bare textarea laid over the editor, same font, size
    // and padding, read over the same bridge. Only the one being typed into is
    // visible, so that what the engine does for the other does not slow it.
    const bareOpen = await session.evaluate(
      `const editor = document.querySelector('main textarea');
       const box = editor.getBoundingClientRect();
       const style = getComputedStyle(editor);
       editor.parentElement.style.visibility = 'hidden';
       const bare = document.createElement('textarea');
       bare.id = 'bench_bare';
       Object.assign(bare.style, { position: 'fixed', left: box.left + 'px', top: box.top + 'px',
         width: box.width + 'px', height: box.height + 'px', zIndex: 100, background: 'white',
         fontFamily: style.fontFamily, fontSize: style.fontSize, padding: style.padding });
       document.body.append(bare);
       await window.benchPainted();
       const start = performance.now();
       bare.value = await window.mirvane.invoke('load_file', { fileName: arguments[0], settings: arguments[1] });
       return (await window.benchPainted()) - start;`,
      MEMO,
      settings,
    );
    await sleep(1000);
    const bare = await session.find('#bench_bare');
    const show = (which) =>
      session.execute(
        `const page = document.querySelector('main textarea').parentElement;
         const bare = document.getElementById('bench_bare');
         page.style.visibility = arguments[0] === 'page' ? '' : 'hidden';
         bare.style.visibility = arguments[0] === 'bare' ? '' : 'hidden';`,
        which,
      );
    const pageKeys = [];
    const bareKeys = [];
    const ratios = [];
    for (let round = 0; round < rounds; round++) {
      // Each round starts with the other side, so that neither always goes first.
      const order = round % 2 ? ['bare', 'page'] : ['page', 'bare'];
      const medians = {};
      for (const which of order) {
        await show(which);
        await sleep(300);
        // The first key after a switch warms caches; it is left out.
        const latencies = (await typeKeys(session, which === 'page' ? editor : bare, keys + 1)).slice(1);
        (which === 'page' ? pageKeys : bareKeys).push(...latencies);
        medians[which] = median(latencies);
      }
      ratios.push(medians.page / medians.bare);
    }
    return {
      size,
      open,
      bareOpen,
      opened,
      typed,
      firstKeys: median(first.slice(1)),
      page: median(pageKeys),
      bare: median(bareKeys),
      ratios,
      mirrorIsExact,
    };
  } finally {
    await session.quit();
    rmSync(home, { recursive: true, force: true });
  }
}

const mib = (value) => `${value.toFixed(0)} MiB`;
const results = [];
for (const size of SIZES) {
  const r = await measure(size);
  results.push(r);
  console.log(
    `${String(size).padStart(8)} B: key ${r.page.toFixed(1)} ms, bare ${r.bare.toFixed(1)} ms, ` +
      `ratio ${(r.page / r.bare).toFixed(2)} (rounds ${r.ratios.map((x) => x.toFixed(2)).join(' ')}); ` +
      `open ${r.open.toFixed(0)} ms, bare ${r.bareOpen.toFixed(0)} ms, ratio ${(r.open / r.bareOpen).toFixed(2)}; ` +
      `web process PSS ${mib(r.opened.pss)} / RSS ${mib(r.opened.rss)} opened, ` +
      `${mib(r.typed.pss)} / ${mib(r.typed.rss)} after ${MEMORY_KEYS} keys ` +
      `(${((r.typed.pss / r.opened.pss - 1) * 100).toFixed(1)}%); mirror exact: ${r.mirrorIsExact}`,
  );
}
const one = results.find((r) => r.size === 1048576);
const five = results.find((r) => r.size === 5242880);
if (one && five)
  console.log(
    `5 MB / 1 MB web process after opening: PSS ${(five.opened.pss / one.opened.pss).toFixed(2)}x, ` +
      `RSS ${(five.opened.rss / one.opened.rss).toFixed(2)}x`,
  );
process.exitCode = results.every((r) => r.mirrorIsExact) ? 0 : 1;
