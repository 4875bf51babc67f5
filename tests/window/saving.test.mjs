// Nothing typed is lost, in the real window with real keys: every way of
// leaving a memo writes it first, today's memo is the newest file, failed
// saves are shown and the close asks, another program's change is kept, an
// opened memo keeps its file and line ends, and the end signals flush.
// Run under xvfb-run with MIRVANE_PROGRAM (built with MIRVANE_AUTOMATION) and
// MIRVANE_CLOSE_REQUEST; MIRVANE_SCREENSHOTS names a folder for the screenshots.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  renameSync,
  writeFileSync,
} from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { PROGRAM, isAlive, localToday } from './harness.mjs';
import {
  clickButton,
  editorValue,
  openPage,
  prepareHome,
  startPage,
  pressCancel,
  pressOk,
  requestClose,
  skip,
  visibleWindows,
  waitForFile,
  waitForMessageBox,
  withPage,
} from './page_support.mjs';

const today = localToday();
const BACKSPACE = '\uE003';

const typeInEditor = async (session, keys) =>
  session.sendKeys(await session.find('main textarea'), keys);

const noticeText = (session) =>
  session.execute(`return document.getElementById('save_notice')?.textContent.trim() ?? null`);

async function waitForNotice(session, pattern) {
  await session.waitFor(
    `return new RegExp(arguments[0]).test(document.getElementById('save_notice')?.textContent ?? '')`.replace(
      'arguments[0]',
      JSON.stringify(pattern.source),
    ),
  );
  return noticeText(session);
}

function waitForContent(path, content, timeout = 5000) {
  return (async () => {
    const end = Date.now() + timeout;
    for (;;) {
      if (existsSync(path) && readFileSync(path, 'utf8') === content) return;
      if (Date.now() > end)
        assert.equal(existsSync(path) ? readFileSync(path, 'utf8') : '<missing>', content, path);
      await sleep(20);
    }
  })();
}

const waitForEditor = (session, text) =>
  session.waitFor(
    `return document.querySelector('main textarea').value === ${JSON.stringify(text)}`,
  );

// A folder the program cannot write into: immutable for root, whose mode bits
// do not count, and without write permission otherwise. Gives the undo.
function makeReadOnly(folder) {
  if (process.getuid?.() === 0) {
    try {
      execFileSync('chattr', ['+i', folder], { stdio: 'ignore' });
      return () => execFileSync('chattr', ['-i', folder]);
    } catch {
      return null;
    }
  }
  chmodSync(folder, 0o555);
  return () => chmodSync(folder, 0o755);
}

describe('nothing typed is lost', { skip }, () => {
  test('every way of leaving a memo writes its last key first', async () => {
    const folders = {
      memos: { '2024-04-01_Plan.txt': 'plan', '2024-03-01.txt': 'march' },
      other: {},
    };
    const settings = (folder) => ({
      save_paths: [folder('memos'), folder('other')],
      auto_copy_mode: 'manual',
    });
    await withPage({ folders, settings }, async ({ session, folder }) => {
      const memos = (name) => join(folder('memos'), name);
      // Opening another memo.
      await clickButton(session, '2024-04-01_Plan');
      await waitForEditor(session, 'plan');
      await typeInEditor(session, 'A');
      await clickButton(session, '2024-03-01');
      await waitForEditor(session, 'march');
      assert.equal(readFileSync(memos('2024-04-01_Plan.txt'), 'utf8'), 'planA');
      // Refresh.
      await typeInEditor(session, 'B');
      await clickButton(session, 'Refresh');
      await waitForEditor(session, '');
      assert.equal(readFileSync(memos('2024-03-01.txt'), 'utf8'), 'marchB');
      // A folder switch.
      await typeInEditor(session, 'C');
      await session.click(await session.find('aside select option[value="1"]'));
      await session.waitFor(
        `return document.querySelectorAll('aside .flex-grow button').length === 0`,
      );
      assert.equal(readFileSync(memos(`${today}.txt`), 'utf8'), 'C');
      // Save & Close, which here also drops the folder the memo is in: the memo
      // is then carried into the folder now active, beside its memo of today.
      await typeInEditor(session, 'D');
      await clickButton(session, 'Settings');
      const paths = await session.find('#textarea_paths');
      await session.command('POST', `/element/${paths}/clear`, {});
      await session.sendKeys(paths, folder('memos'));
      await clickButton(session, 'Save & Close');
      await session.waitFor(`return document.getElementById('textarea_paths') === null`);
      assert.equal(
        await session.execute(`return document.querySelector('header input').value`),
        '(2)',
      );
      assert.equal(await editorValue(session), 'D');
      assert.equal(readFileSync(join(folder('other'), `${today}.txt`), 'utf8'), 'D');
      assert.equal(readFileSync(memos(`${today}_(2).txt`), 'utf8'), 'D');
      assert.equal(readFileSync(memos(`${today}.txt`), 'utf8'), 'C');
    });
  });

  test('a title typed with pauses: Refresh and the next start show the newest file', async () => {
    const page = await openPage({ settings: () => ({ auto_copy_mode: 'manual' }) });
    const { session, folder } = page;
    try {
      await typeInEditor(session, 'first part');
      await sleep(1200);
      const title = await session.find('header input');
      for (const letter of 'Plan') {
        await session.sendKeys(title, letter);
        await sleep(1200);
      }
      await typeInEditor(session, ', second part');
      await waitForContent(join(folder('memos'), `${today}_Plan.txt`), 'first part, second part');
      await clickButton(session, 'Refresh');
      await session.waitFor(`return document.querySelector('header input').value === 'Plan'`);
      assert.equal(await editorValue(session), 'first part, second part');
    } finally {
      await session.quit({ keepHome: true });
    }
    // Every file stays; nothing is renamed or deleted.
    const names = [
      `${today}.txt`,
      `${today}_P.txt`,
      `${today}_Pl.txt`,
      `${today}_Pla.txt`,
      `${today}_Plan.txt`,
    ];
    assert.deepEqual(readdirSync(folder('memos')).sort(), names);
    const again = await startPage(page, names.length);
    try {
      assert.equal(
        await again.session.execute(`return document.querySelector('header input').value`),
        'Plan',
      );
      assert.equal(await editorValue(again.session), 'first part, second part');
    } finally {
      await again.session.quit({ keepHome: true });
    }
  });

  const failures = [
    // case, settings, what makes the folder fail, the notice
    [
      'no folder chosen',
      () => ({ save_paths: [] }),
      null,
      /^Not saved: no save folder is chosen\. Choose one in Settings\.$/,
    ],
    [
      'a missing folder',
      (folder) => ({ save_paths: [folder('missing')] }),
      null,
      /^Not saved: .+ \(os error 2\)$/,
    ],
    ['a read-only folder', () => ({}), makeReadOnly, /^Not saved: .+ \(os error (1|13|30)\)$/],
  ];
  for (const [name, settings, spoil, notice] of failures) {
    test(`${name}: the window says so and the close asks`, async (t) => {
      const page = await openPage({ settings });
      const { session } = page;
      const undo = spoil?.(page.folder('memos'));
      try {
        if (spoil && !undo) return t.skip('the folder cannot be made read-only here');
        await typeInEditor(session, 'words to keep');
        const shown = await waitForNotice(session, notice);
        assert.match(shown, notice);
        // Visible in the header, beside the title field.
        const boxes = await session.execute(`
          const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
          return { notice: box(document.getElementById('save_notice')), title: box(document.querySelector('header input')),
                   header: box(document.querySelector('header')), color: getComputedStyle(document.getElementById('save_notice')).color };`);
        assert.ok(
          boxes.notice[2] - boxes.notice[0] > 50 &&
            boxes.notice[1] >= boxes.header[1] &&
            boxes.notice[3] <= boxes.header[3],
        );
        assert.ok(boxes.notice[0] >= boxes.title[2], 'the notice overlaps the title field');
        // Cancel keeps the window and the text; OK closes it.
        let known = visibleWindows();
        requestClose();
        pressCancel(await waitForMessageBox(known));
        await sleep(300);
        assert.equal(await editorValue(session), 'words to keep');
        known = visibleWindows();
        requestClose();
        pressOk(await waitForMessageBox(known));
        const end = Date.now() + 5000;
        while (session.programPids().some(isAlive) && Date.now() < end) await sleep(50);
        assert.deepEqual(session.programPids().filter(isAlive), []);
      } finally {
        undo?.();
        await session.quit({ keepHome: true });
      }
    });
  }

  test("another program's change: shown when the editor has none, kept beside when both changed", async () => {
    const folders = { memos: { '2024-04-01_Plan.txt': 'plan' } };
    await withPage(
      { folders, settings: () => ({ auto_copy_mode: 'manual' }) },
      async ({ session, folder }) => {
        const file = join(folder('memos'), '2024-04-01_Plan.txt');
        await clickButton(session, '2024-04-01_Plan');
        await waitForEditor(session, 'plan');
        writeFileSync(file, 'changed elsewhere');
        await typeInEditor(session, 'x' + BACKSPACE);
        await waitForEditor(session, 'changed elsewhere');
        await typeInEditor(session, '!');
        await waitForContent(file, 'changed elsewhere!');
        writeFileSync(file, 'theirs');
        await typeInEditor(session, '?');
        await waitForContent(
          join(folder('memos'), '2024-04-01_Plan (2).txt'),
          'changed elsewhere!?',
        );
        assert.equal(readFileSync(file, 'utf8'), 'theirs');
        await session.waitFor(`return document.querySelector('header input').value === 'Plan (2)'`);
        assert.equal(
          await noticeText(session),
          '2024-04-01_Plan.txt was changed by another program; your text was saved as 2024-04-01_Plan (2).txt.',
        );
      },
    );
  });

  test('an opened memo keeps its file, its extension and its CRLF line ends', async () => {
    const folders = { memos: { '2024-04-01_Plan.txt': 'one\r\ntwo\r\n' } };
    const settings = () => ({ extension: '.md', auto_copy_mode: 'manual' });
    await withPage({ folders, settings }, async ({ session, folder }) => {
      await clickButton(session, '2024-04-01_Plan.txt');
      await waitForEditor(session, 'one\ntwo\n');
      const counter = () =>
        session.execute(`return document.querySelector('main div.select-none').textContent.trim()`);
      assert.equal(await counter(), '8 characters');
      await typeInEditor(session, 'three');
      const file = join(folder('memos'), '2024-04-01_Plan.txt');
      await waitForContent(file, 'one\r\ntwo\r\nthree');
      assert.deepEqual(readFileSync(file), Buffer.from('one\r\ntwo\r\nthree'));
      assert.equal(await counter(), '13 characters');
      assert.deepEqual(readdirSync(folder('memos')), ['2024-04-01_Plan.txt']);
    });
  });

  // Started without the driver, typed into with xdotool, ended by the signal.
  for (const signal of ['SIGTERM', 'SIGHUP', 'SIGINT']) {
    test(`${signal} right after typing writes the last keys and exits 0`, async () => {
      const prepared = prepareHome({
        folders: { memos: { [`${today}.txt`]: 'seed' } },
        settings: () => ({}),
      });
      const file = join(prepared.folder('memos'), `${today}.txt`);
      const child = spawn(PROGRAM, [], {
        env: {
          ...process.env,
          HOME: prepared.home,
          XDG_CONFIG_HOME: join(prepared.home, '.config'),
        },
        stdio: 'ignore',
      });
      const exited = new Promise((resolve) =>
        child.once('exit', (code, sig) => resolve({ code, sig })),
      );
      try {
        const window = execFileSync(
          'xdotool',
          ['search', '--sync', '--onlyvisible', '--name', '^Mirvane$'],
          {
            encoding: 'utf8',
            timeout: 10000,
          },
        )
          .trim()
          .split('\n')[0];
        const { x, y } = Object.fromEntries(
          execFileSync('xdotool', ['getwindowgeometry', '--shell', window], { encoding: 'utf8' })
            .trim()
            .split('\n')
            .map((line) => line.split('='))
            .map(([k, v]) => [k.toLowerCase(), +v]),
        );
        // Keys reach the editor once the page is up: the first one is saved.
        const end = Date.now() + 15000;
        while (readFileSync(file, 'utf8') === 'seed') {
          assert.ok(Date.now() < end, 'the first key never reached the editor');
          execFileSync('xdotool', [
            'windowfocus',
            '--sync',
            window,
            'mousemove',
            String(x + 700),
            String(y + 400),
            'click',
            '1',
          ]);
          execFileSync('xdotool', ['key', 'End', 'type', 'a']);
          await sleep(1500);
        }
        const first = readFileSync(file, 'utf8');
        execFileSync('xdotool', ['type', 'bc']);
        child.kill(signal);
        const { code, sig } = await exited;
        assert.deepEqual({ code, sig }, { code: 0, sig: null });
        assert.equal(readFileSync(file, 'utf8'), first + 'bc');
      } finally {
        if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
        await exited;
      }
    });
  }

  // Each message of the header in both themes and both languages, checked in
  // place at several window widths and kept as screenshots.
  for (const theme of ['light', 'dark']) {
    for (const language of ['en', 'ja']) {
      test(`the messages in the ${theme} theme, language ${language}`, async () => {
        const folders = {
          memos: { '2024-04-01_Plan.txt': 'plan', 'bad.txt': Buffer.from([0xff, 0xfe]) },
        };
        const settings = () => ({
          theme,
          language,
          auto_copy_mode: 'manual',
          active_path_index: 5,
        });
        // No active folder at first: the index lies outside the list.
        const page = await openPage({ folders, settings, listed: 0 });
        const { session, folder } = page;
        const shots = process.env.MIRVANE_SCREENSHOTS;
        const look = async (name) => {
          for (const width of [600, 1200]) {
            await session.command('POST', '/window/rect', { width, height: 700 });
            await sleep(150);
            const place = await session.execute(`
              const notice = document.getElementById('save_notice');
              const r = (e) => e.getBoundingClientRect();
              return { notice: r(notice).toJSON(), title: r(document.querySelector('header input')).toJSON(),
                       header: r(document.querySelector('header')).toJSON(), width: innerWidth,
                       lines: Math.round(r(notice).height / parseFloat(getComputedStyle(notice).lineHeight)) };`);
            assert.ok(
              place.notice.left >= place.title.right,
              `${name} at ${width}: overlaps the title`,
            );
            assert.ok(
              place.notice.right <= place.width && place.notice.width > 100,
              `${name} at ${width}: off screen`,
            );
            assert.ok(
              place.notice.bottom <= place.header.bottom && place.lines <= 3,
              `${name} at ${width}`,
            );
            if (shots) {
              mkdirSync(shots, { recursive: true });
              writeFileSync(
                join(shots, `notice-${name}-${theme}-${language}-${width}.png`),
                await session.screenshot(),
              );
            }
          }
        };
        try {
          await typeInEditor(session, 'draft');
          await waitForNotice(session, /./);
          await look('no-folder');
          // Choosing the folder asks before the unsaved draft is given up.
          const known = visibleWindows();
          await session.click(await session.find('aside select option[value="0"]'));
          pressOk(await waitForMessageBox(known));
          await session.waitFor(
            `return document.querySelectorAll('aside .flex-grow button').length === 2`,
          );
          await clickButton(session, 'bad');
          await waitForNotice(session, /UTF-8/);
          await look('open-failed');
          await clickButton(session, '2024-04-01_Plan');
          await waitForEditor(session, 'plan');
          writeFileSync(join(folder('memos'), '2024-04-01_Plan.txt'), 'theirs');
          await typeInEditor(session, '!');
          await waitForNotice(session, /Plan \(2\)/);
          await look('kept-both');
          renameSync(folder('memos'), folder('away'));
          await typeInEditor(session, '?');
          await waitForNotice(session, /os error 2/);
          await look('save-failed');
        } finally {
          if (existsSync(folder('away'))) renameSync(folder('away'), folder('memos'));
          await session.quit({ keepHome: true });
        }
      });
    }
  }
});
