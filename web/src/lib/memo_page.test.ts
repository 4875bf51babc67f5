import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MemoPage } from './memo_page.svelte';
import { counterText, TEXTS } from './texts';
import {
  emptyBackend,
  newPage,
  settingsWith,
  settle,
  TODAY,
  type Call,
  type FakeBridge,
} from './testing/fake_bridge';

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

async function startedPage(fake: FakeBridge, errors: unknown[] = []) {
  const page = newPage(fake, errors);
  await page.start();
  fake.clear();
  return page;
}

function type(page: ReturnType<typeof newPage>, text: string) {
  page.text = text;
  page.scheduleSave();
}

describe('auto-save', () => {
  it('sends one request 1000 ms after the last of many changes', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake);
    for (let i = 1; i <= 34; i++) {
      type(page, 'x'.repeat(i));
      await vi.advanceTimersByTimeAsync(300);
    }
    expect(fake.count('save_memo')).toBe(0);
    await vi.advanceTimersByTimeAsync(699);
    expect(fake.count('save_memo')).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    // The file is checked before it is replaced.
    expect(fake.commands()).toEqual(['load_file', 'save_memo', 'list_files']);
    expect(fake.last('save_memo')!.args).toEqual({
      title: '',
      content: 'x'.repeat(34),
      dateOverride: TODAY,
      settings: settingsWith({ save_paths: ['/memos'] }),
    });
    expect(Object.keys(fake.last('save_memo')!.args)).toEqual([
      'title',
      'content',
      'dateOverride',
      'settings',
    ]);
  });

  it('saves a change of the title alone', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake);
    page.title = 'Plan';
    page.scheduleSave();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args).toMatchObject({ title: 'Plan', content: '' });
  });

  it('carries the opened memo date and title, not today', async () => {
    const fake = emptyBackend();
    fake.answers.list_files = ['2024-05-01.txt', '2024-04-01_Plan.txt'];
    fake.answers.load_file = 'old';
    const page = await startedPage(fake);
    await page.loadMemoFile('2024-04-01_Plan.txt');
    type(page, 'old and new');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args).toMatchObject({
      title: 'Plan',
      content: 'old and new',
      dateOverride: '2024-04-01',
    });
  });

  it('does not reload the list after a rejected save', async () => {
    const fake = emptyBackend();
    const errors: unknown[] = [];
    const page = await startedPage(fake, errors);
    fake.failing.add('save_memo');
    type(page, 'a');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.commands()).toEqual(['load_file', 'save_memo']);
    expect(errors).toEqual(['save_memo failed']);
  });

  it('sends null as the date before any memo was loaded', async () => {
    const fake = emptyBackend();
    fake.failing.add('get_settings');
    const page = newPage(fake, []);
    await page.start();
    type(page, 'a');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args.dateOverride).toBeNull();
  });

  it('waits at close for a save already sent', async () => {
    const fake = emptyBackend();
    let answer!: () => void;
    fake.answers.save_memo = () => new Promise<null>((resolve) => (answer = () => resolve(null)));
    const page = await startedPage(fake);
    type(page, 'a');
    await vi.advanceTimersByTimeAsync(1000);
    let closed = false;
    void page.beforeClose().then(() => (closed = true));
    await settle();
    expect(closed).toBe(false);
    answer();
    await settle();
    expect(closed).toBe(true);
  });
});

describe('start-up', () => {
  it('moves an older single folder into the list and saves it back', async () => {
    const fake = emptyBackend(settingsWith({ save_path: '/old', save_paths: [] }));
    const page = newPage(fake);
    await page.start();
    expect(fake.commands()).toEqual([
      'get_settings',
      'save_settings',
      'get_todays_memo',
      'get_latest_previous_memo',
      'list_files',
    ]);
    expect(fake.last('save_settings')!.args.settings).toMatchObject({
      save_path: null,
      save_paths: ['/old'],
      active_path_index: 0,
    });
    expect(fake.last('get_todays_memo')!.args.settings.save_paths).toEqual(['/old']);
  });

  it.each([
    ['an empty older folder', { save_path: '', save_paths: [] }],
    ['a folder list already set', { save_path: '/old', save_paths: ['/new'] }],
  ])('does not move %s', async (_name, stored) => {
    const fake = emptyBackend(settingsWith(stored));
    const page = newPage(fake);
    await page.start();
    expect(fake.count('save_settings')).toBe(0);
    expect(page.settings).toMatchObject(stored);
  });

  it('keeps the defaults when the settings cannot be read', async () => {
    const fake = emptyBackend();
    fake.failing.add('get_settings');
    const errors: unknown[] = [];
    const page = newPage(fake, errors);
    await page.start();
    expect(fake.commands()).toEqual(['get_settings']);
    expect(page.settings.language).toBe('ja');
    expect(page.texts.noMemos).toBe('メモが見つかりません');
    expect([page.title, page.text, page.fileList]).toEqual(['', '', []]);
    expect(errors).toEqual(['get_settings failed']);
  });

  it('does not load today when the moved folder cannot be saved', async () => {
    const fake = emptyBackend(settingsWith({ save_path: '/old' }));
    fake.failing.add('save_settings');
    const page = newPage(fake, []);
    await page.start();
    expect(fake.commands()).toEqual(['get_settings', 'save_settings']);
    expect(page.settings.save_paths).toEqual(['/old']);
  });
});

describe('loadToday', () => {
  const earlier = ['Yesterday', 'from before'];
  it.each([
    // mode, today's answer, earlier answer, expected title and text, earlier asked
    ['auto', ['T', 'today'], earlier, ['T', 'today'], false],
    ['auto', ['T', ' \u3000\t\n\uFEFF'], earlier, ['Yesterday', 'from before'], true],
    ['', ['', ''], earlier, ['Yesterday', 'from before'], true],
    ['anything', ['', ''], earlier, ['Yesterday', 'from before'], true],
    ['auto', ['', ''], ['', ''], ['', ''], true],
    ['auto', ['', ''], ['Blank', '  '], ['Blank', '  '], true],
    ['manual', ['T', '  '], earlier, ['', ''], false],
    ['manual', ['T', 'today'], earlier, ['T', 'today'], false],
  ])('mode %j, today %j, earlier %j gives %j', async (mode, today, previous, shown, asked) => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/m'], auto_copy_mode: mode }));
    fake.answers.get_todays_memo = today;
    fake.answers.get_latest_previous_memo = previous;
    const page = newPage(fake);
    await page.start();
    expect([page.title, page.text]).toEqual(shown);
    expect(page.memoDate).toBe(TODAY);
    expect(fake.count('get_latest_previous_memo')).toBe(asked ? 1 : 0);
    expect(fake.commands().at(-1)).toBe('list_files');
    // An automatic copy is not written until the user changes it.
    await vi.advanceTimersByTimeAsync(5000);
    expect(fake.count('save_memo')).toBe(0);
  });

  it('clears the editor first and stops at a failed question', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake);
    page.title = 'old';
    page.text = 'old';
    page.memoDate = '2020-01-01';
    fake.failing.add('get_todays_memo');
    await page.loadToday();
    expect([page.title, page.text, page.memoDate]).toEqual(['', '', TODAY]);
    expect(fake.commands()).toEqual(['get_todays_memo']);
  });

  it('keeps the file list when listing fails', async () => {
    const fake = emptyBackend();
    fake.answers.list_files = ['2024-05-01.txt'];
    const page = await startedPage(fake);
    fake.failing.add('list_files');
    await page.loadToday();
    expect(page.fileList).toEqual(['2024-05-01.txt']);
  });
});

describe('loadMemoFile', () => {
  it.each([
    ['2024-05-01.md', '2024-05-01', ''],
    ['2024-05-01_Plan.txt', '2024-05-01', 'Plan'],
    ['2024-05-01_a.b.txt', '2024-05-01', 'a.b'],
    ['2024-05-01_.txt', '2024-05-01', ''],
    ['2024-05-01-notes.txt', '2024-05-01', ''],
    ['2023-13-45_x.md', '2023-13-45', 'x'],
    ['plan.old.md', TODAY, 'plan'],
    ['notes', TODAY, 'notes'],
  ])('opens %s with the date %s and the title %j', async (name, date, title) => {
    const fake = emptyBackend();
    fake.answers.load_file = 'body';
    const page = await startedPage(fake);
    await page.loadMemoFile(name);
    expect([page.memoDate, page.title, page.text]).toEqual([date, title, 'body']);
    expect(fake.commands()).toEqual(['load_file']);
    expect(fake.last('load_file')!.args.fileName).toBe(name);
  });

  it('keeps the memo when the file cannot be read', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake);
    page.title = 'mine';
    page.text = 'mine';
    fake.failing.add('load_file');
    await page.loadMemoFile('2024-04-01_x.txt');
    expect([page.memoDate, page.title, page.text]).toEqual([TODAY, 'mine', 'mine']);
  });
});

describe('copyPreviousMemo', () => {
  async function pageWithText(text: string) {
    const fake = emptyBackend();
    fake.answers.get_latest_previous_memo = ['Prev', 'previous text'];
    fake.answers.get_todays_memo = ['', text];
    const page = await startedPage(fake, []);
    return { fake, page };
  }

  it('asks in the page language before replacing, and copies on yes', async () => {
    const { fake, page } = await pageWithText('mine');
    page.settings.language = 'en';
    await page.copyPreviousMemo();
    expect(fake.questions).toEqual(['Replace current content with the latest previous memo?']);
    expect([page.title, page.text, page.memoDate]).toEqual(['Prev', 'previous text', TODAY]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args).toMatchObject({ title: 'Prev', dateOverride: TODAY });
  });

  it('asks in Japanese for any other language', async () => {
    const { fake, page } = await pageWithText('mine');
    page.settings.language = 'fr';
    await page.copyPreviousMemo();
    expect(fake.questions).toEqual(['現在の内容を前回のメモで上書きしますか？']);
  });

  it.each([
    ['no', false],
    ['a failed question', new Error('no dialog')],
  ])('changes nothing on %s', async (_name, answer) => {
    const { fake, page } = await pageWithText('mine');
    fake.confirmAnswer = answer;
    await page.copyPreviousMemo();
    await vi.advanceTimersByTimeAsync(5000);
    expect(page.text).toBe('mine');
    expect(fake.commands()).toEqual([]);
  });

  it('replaces white space without asking', async () => {
    const { fake, page } = await pageWithText(' \n ');
    // Start-up copied automatically already; put white space back.
    page.text = ' \n ';
    await page.copyPreviousMemo();
    expect(fake.questions).toEqual([]);
    expect(page.text).toBe('previous text');
  });

  it('changes nothing when there is no earlier memo', async () => {
    const { fake, page } = await pageWithText('mine');
    fake.answers.get_latest_previous_memo = ['', ''];
    await page.copyPreviousMemo();
    await vi.advanceTimersByTimeAsync(5000);
    expect(page.text).toBe('mine');
    expect(fake.count('save_memo')).toBe(0);
  });

  it('saves the copy under the opened memo date', async () => {
    const { fake, page } = await pageWithText('mine');
    fake.answers.load_file = 'opened';
    await page.loadMemoFile('2024-04-02_Old.txt');
    await page.copyPreviousMemo();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args).toMatchObject({
      title: 'Prev',
      content: 'previous text',
      dateOverride: '2024-04-02',
    });
  });
});

describe('switchFolder', () => {
  it('saves settings with the new index and loads that folder', async () => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/a', '/b'] }));
    const page = await startedPage(fake);
    await page.switchFolder(1);
    expect(fake.commands()).toEqual([
      'save_settings',
      'get_todays_memo',
      'get_latest_previous_memo',
      'list_files',
    ]);
    expect(fake.last('save_settings')!.args.settings.active_path_index).toBe(1);
    expect(fake.last('list_files')!.args.settings.active_path_index).toBe(1);
  });

  it('goes on after a failed save of the memo', async () => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/a', '/b'] }));
    const page = await startedPage(fake, []);
    page.text = 'note';
    fake.failing.add('save_memo');
    await page.switchFolder(1);
    expect(fake.commands()).toContain('get_todays_memo');
  });

  it('stays in the previous folder when the settings cannot be saved', async () => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/a', '/b'] }));
    const page = await startedPage(fake, []);
    fake.failing.add('save_settings');
    page.text = 'note';
    await page.switchFolder(1);
    expect(fake.commands()).toEqual(['load_file', 'save_memo', 'save_settings']);
    expect(page.settings.active_path_index).toBe(0);
    expect(page.text).toBe('note');
    type(page, 'note 2');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args.settings.active_path_index).toBe(0);
  });
});

describe('settings dialog', () => {
  it('opens with the folder list as text', async () => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/a', 'C:\\b'] }));
    const page = await startedPage(fake);
    page.openSettings();
    expect(page.dialogOpen).toBe(true);
    expect(page.folderText).toBe('/a\nC:\\b');
    expect(fake.commands()).toEqual([]);
  });

  it('stores settings, then the memo, then reloads and closes', async () => {
    const fake = emptyBackend(
      settingsWith({ save_paths: ['/a', '/b', '/c'], active_path_index: 2 }),
    );
    const page = await startedPage(fake);
    page.openSettings();
    page.folderText = ' /a \n\n  \n/b\r\n';
    page.text = 'memo';
    let savedAtSaveMemo: unknown;
    fake.answers.save_memo = (args: any) => {
      savedAtSaveMemo = args.settings;
      return null;
    };
    const closing = page.saveAndCloseSettings();
    expect(page.dialogOpen).toBe(true);
    await closing;
    expect(page.dialogOpen).toBe(false);
    expect(fake.commands()).toEqual([
      'save_settings',
      'list_files',
      'save_memo',
      'get_settings',
      'get_todays_memo',
      'get_latest_previous_memo',
      'list_files',
    ]);
    expect(fake.last('save_settings')!.args.settings).toMatchObject({
      save_paths: ['/a', '/b'],
      active_path_index: 1,
    });
    expect(savedAtSaveMemo).toMatchObject({ save_paths: ['/a', '/b'], active_path_index: 1 });
  });

  it("stores no blank memo, so that its empty file cannot hide the day's memo", async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake);
    page.openSettings();
    page.text = ' \n';
    await page.saveAndCloseSettings();
    expect(fake.commands().slice(0, 2)).toEqual(['save_settings', 'get_settings']);
    expect(fake.count('save_memo')).toBe(0);
  });

  it.each([
    ['save_settings', ['save_settings']],
    ['save_memo', ['save_settings', 'save_memo']],
  ])('stops at a failed %s and still closes', async (failing, expected) => {
    const fake = emptyBackend();
    const errors: unknown[] = [];
    const page = await startedPage(fake, errors);
    page.openSettings();
    page.folderText = '/x';
    page.settings.theme = 'dark';
    page.text = 'memo';
    fake.failing.add(failing);
    fake.answers.list_files = [];
    await page.saveAndCloseSettings();
    expect(fake.commands().filter((c) => c !== 'list_files')).toEqual(expected);
    expect(page.dialogOpen).toBe(false);
    // Edits stay in the copy.
    expect(page.settings).toMatchObject({ save_paths: ['/x'], theme: 'dark' });
    expect(errors).toEqual([`${failing} failed`]);
  });

  it('still closes when the reload fails', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake, []);
    page.openSettings();
    fake.failing.add('get_settings');
    await page.saveAndCloseSettings();
    expect(page.dialogOpen).toBe(false);
  });

  it.each([
    ['', '/picked', '/picked\n'],
    ['/a', '/picked', '/a\n/picked\n'],
    ['/a\n', '/picked', '/a\n/picked\n'],
    ['/a', null, '/a'],
    ['/a', '', '/a'],
  ])('browsing with the text %j and the answer %j gives %j', async (text, answer, expected) => {
    const fake = emptyBackend();
    fake.answers['plugin:dialog|open'] = answer;
    const page = await startedPage(fake);
    page.folderText = text;
    await page.browseAndAddFolder();
    expect(page.folderText).toBe(expected);
    expect(fake.calls).toEqual([
      { command: 'plugin:dialog|open', args: { directory: true, multiple: false } },
    ]);
  });

  it('keeps the folder text when the picker fails', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake, []);
    page.folderText = '/a';
    fake.failing.add('plugin:dialog|open');
    await page.browseAndAddFolder();
    expect(page.folderText).toBe('/a');
  });
});

describe('a save never replaces another memo', () => {
  it('keeps a memo of the same date and title when the extension changes', async () => {
    const fake = emptyBackend();
    fake.answers.list_files = ['2024-05-01.txt', '2024-05-01.md'];
    fake.answers.get_todays_memo = ['', 'text memo'];
    const page = newPage(fake);
    await page.start();
    page.openSettings();
    page.settings.extension = '.md';
    fake.answers.get_settings = settingsWith({ save_paths: ['/memos'], extension: '.md' });
    await page.saveAndCloseSettings();
    expect(fake.last('save_memo')!.args).toMatchObject({ title: '(2)', content: 'text memo' });
  });

  it('keeps the memo of the same name in a newly chosen folder', async () => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/a'] }));
    fake.answers.get_todays_memo = ['', 'from a'];
    fake.answers.list_files = (args: any) =>
      args.settings.save_paths[args.settings.active_path_index] === '/b' ? ['2024-05-01.txt'] : [];
    const page = newPage(fake);
    await page.start();
    page.openSettings();
    page.folderText = '/b';
    await page.saveAndCloseSettings();
    expect(fake.last('save_memo')!.args).toMatchObject({ title: '(2)', content: 'from a' });
  });

  it('rewrites the memo own file, the opened one and an earlier title of it', async () => {
    const fake = emptyBackend();
    const files = fake.useFolder({ '2024-05-01_A.txt': 'today', '2024-04-01.txt': 'april' });
    fake.answers.get_todays_memo = ['A', 'today'];
    const page = newPage(fake);
    await page.start();
    for (const title of ['AB', 'A']) {
      page.title = title;
      page.scheduleSave();
      await vi.advanceTimersByTimeAsync(1000);
      expect(fake.last('save_memo')!.args.title).toBe(title);
    }
    await page.loadMemoFile('2024-04-01.txt');
    type(page, 'april!');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args).toMatchObject({ title: '', dateOverride: '2024-04-01' });
    expect(files).toEqual({
      '2024-05-01_A.txt': 'today',
      '2024-05-01_AB.txt': 'today',
      '2024-04-01.txt': 'april!',
    });
  });

  it('takes a free title when a typed title meets another memo of the day', async () => {
    const fake = emptyBackend();
    fake.answers.list_files = ['2024-05-01.txt', '2024-05-01_Plan.txt'];
    fake.answers.get_todays_memo = ['', 'untitled memo'];
    const page = await startedPage(fake);
    page.title = 'Plan';
    page.scheduleSave();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args.title).toBe('Plan (2)');
  });
});

// A page with an opened memo "2024-04-01_Plan.txt" of the folder /a (of /a and /b).
async function openedMemo(files: Record<string, string> = {}) {
  const fake = emptyBackend(settingsWith({ save_paths: ['/a', '/b'], language: 'en' }));
  const folder = fake.useFolder({ '2024-04-01_Plan.txt': 'plan', ...files });
  const errors: unknown[] = [];
  const page = await startedPage(fake, errors);
  await page.loadMemoFile('2024-04-01_Plan.txt');
  fake.clear();
  return { fake, folder, page, errors };
}

describe('every way of leaving a memo writes its last change first', () => {
  const command = (name: string) => (call: Call) => call.command === name;
  const ways: [string, (page: MemoPage) => Promise<unknown>, (call: Call) => boolean][] = [
    // way, how, the first call of what follows
    [
      'opening another memo',
      (page) => page.loadMemoFile('2024-03-01.txt'),
      (call) => call.args.fileName === '2024-03-01.txt',
    ],
    ['Refresh', (page) => page.refreshAll(), command('get_settings')],
    ['a folder switch', (page) => page.switchFolder(1), command('save_settings')],
    [
      'Save & Close',
      (page) => {
        page.openSettings();
        page.folderText = '/b';
        return page.saveAndCloseSettings();
      },
      command('save_settings'),
    ],
    ['closing the window', (page) => page.beforeClose(), () => false],
  ];

  it.each(ways)('%s', async (_way, leave, next) => {
    const { fake, folder, page } = await openedMemo({ '2024-03-01.txt': 'march' });
    type(page, 'plan!');
    await vi.advanceTimersByTimeAsync(500);
    await leave(page);
    const save = fake.calls.findIndex((call) => call.command === 'save_memo');
    expect(fake.calls[save].args).toEqual({
      title: 'Plan',
      content: 'plan!',
      dateOverride: '2024-04-01',
      settings: settingsWith({ save_paths: ['/a', '/b'], language: 'en' }),
    });
    const following = fake.calls.findIndex(next);
    if (following >= 0) expect(following).toBeGreaterThan(save);
    expect(folder['2024-04-01_Plan.txt']).toBe('plan!');
    // The timer of the memo left never fires afterwards.
    const saves = fake.count('save_memo');
    await vi.advanceTimersByTimeAsync(5000);
    expect(fake.count('save_memo')).toBe(saves);
  });

  it.each(ways.filter(([way]) => !['a folder switch', 'Save & Close'].includes(way)))(
    '%s sends nothing without a change',
    async (_way, leave) => {
      const { fake, page } = await openedMemo({ '2024-03-01.txt': 'march' });
      await leave(page);
      expect(fake.count('save_memo')).toBe(0);
    },
  );

  it('asks before leaving text that could not be saved, and stays on no', async () => {
    const { fake, page } = await openedMemo({ '2024-03-01.txt': 'march' });
    fake.failing.add('save_memo');
    type(page, 'plan!');
    fake.confirmAnswer = false;
    await page.loadMemoFile('2024-03-01.txt');
    expect(fake.questions).toEqual([page.texts.leaveUnsaved]);
    expect([page.title, page.text]).toEqual(['Plan', 'plan!']);
    await page.switchFolder(1);
    expect(page.settings.active_path_index).toBe(0);
    expect(fake.count('save_settings')).toBe(0);
    expect(await page.beforeClose()).toBe(page.texts.closeUnsaved);
    // Yes gives the text up.
    fake.confirmAnswer = true;
    await page.loadMemoFile('2024-03-01.txt');
    expect(page.text).toBe('march');
    expect(page.notice).toBeNull();
    expect(await page.beforeClose()).toBeNull();
  });
});

describe('what the window says about saving', () => {
  it('says that nothing is saved while no folder is chosen, until one is', async () => {
    const fake = emptyBackend(settingsWith({ save_paths: [], language: 'en' }));
    const files = fake.useFolder({});
    const page = await startedPage(fake);
    expect(page.notice).toBeNull();
    type(page, 'first words');
    expect(page.notice).toEqual({ text: page.texts.noFolderNotice, warning: true });
    page.settings.language = 'ja';
    expect(page.notice!.text).toBe(TEXTS.ja.noFolderNotice);
    await vi.advanceTimersByTimeAsync(1000);
    expect(page.notice).not.toBeNull();
    expect(await page.beforeClose()).toBe(TEXTS.ja.closeUnsaved);
    page.openSettings();
    page.folderText = '/memos';
    fake.answers.get_settings = settingsWith({ save_paths: ['/memos'] });
    fake.answers.get_todays_memo = () => ['', files[`${TODAY}.txt`]];
    await page.saveAndCloseSettings();
    expect(files).toEqual({ [`${TODAY}.txt`]: 'first words' });
    expect(page.text).toBe('first words');
    expect(page.notice).toBeNull();
  });

  it('shows a failed save with its error until a later save succeeds', async () => {
    const { fake, page, errors } = await openedMemo();
    fake.failing.add('save_memo');
    type(page, 'plan!');
    await vi.advanceTimersByTimeAsync(1000);
    expect(page.notice).toEqual({ text: 'Not saved: save_memo failed', warning: true });
    expect(errors).toEqual(['save_memo failed']);
    expect(await page.beforeClose()).toBe(page.texts.closeUnsaved);
    fake.failing.delete('save_memo');
    type(page, 'plan!!');
    await vi.advanceTimersByTimeAsync(1000);
    expect(page.notice).toBeNull();
    expect(await page.beforeClose()).toBeNull();
  });

  it('shows why a memo did not open, and keeps the memo in the editor', async () => {
    const { fake, page } = await openedMemo();
    fake.answers.load_file = () => {
      throw 'stream did not contain valid UTF-8';
    };
    await page.loadMemoFile('2024-03-01.txt');
    expect([page.title, page.text, page.memoDate]).toEqual(['Plan', 'plan', '2024-04-01']);
    expect(page.notice!.text).toBe('Could not open the memo: stream did not contain valid UTF-8');
    // Today's memo that cannot be read is shown the same way.
    fake.failing.add('get_todays_memo');
    await page.loadToday();
    expect(page.notice!.text).toBe('Could not open the memo: get_todays_memo failed');
  });
});

describe('a save request holds the memo as it was when the save was decided', () => {
  it('carries the text of that moment while its file check is answered', async () => {
    const { fake, page } = await openedMemo();
    let answer!: () => void;
    fake.answers.load_file = () => new Promise((resolve) => (answer = () => resolve('plan')));
    type(page, 'plan 1');
    await vi.advanceTimersByTimeAsync(1000);
    page.title = 'Other';
    type(page, 'plan 2');
    answer();
    await settle();
    expect(fake.last('save_memo')!.args).toMatchObject({ title: 'Plan', content: 'plan 1' });
  });

  it('never gives its text or free title to a memo loaded meanwhile', async () => {
    const fake = emptyBackend();
    let answer!: (text: string) => void;
    const page = await startedPage(fake);
    fake.answers.load_file = () => new Promise((resolve) => (answer = resolve));
    type(page, 'first memo');
    await vi.advanceTimersByTimeAsync(1000);
    fake.answers.get_todays_memo = ['Second', 'second memo'];
    await page.loadToday();
    // Another program wrote the first memo's file: its save takes a free title.
    answer('theirs');
    await settle();
    expect(fake.last('save_memo')!.args).toMatchObject({ title: '(2)', content: 'first memo' });
    expect([page.title, page.text]).toEqual(['Second', 'second memo']);
    expect(page.notice).toBeNull();
  });
});

describe("another program's change of the memo's file", () => {
  it('is shown when the editor has no change of its own', async () => {
    const { fake, folder, page } = await openedMemo();
    folder['2024-04-01_Plan.txt'] = 'changed elsewhere';
    type(page, 'plan'); // typed and taken back
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.count('save_memo')).toBe(0);
    expect(page.text).toBe('changed elsewhere');
    expect(page.notice).toBeNull();
    // Its next change replaces the file it now shows.
    type(page, 'changed elsewhere, and here');
    await vi.advanceTimersByTimeAsync(1000);
    expect(folder['2024-04-01_Plan.txt']).toBe('changed elsewhere, and here');
  });

  it('is kept when both changed, and the memo goes under the next free title', async () => {
    const { folder, page } = await openedMemo({ '2024-04-01_Plan (2).txt': 'another' });
    type(page, 'mine');
    folder['2024-04-01_Plan.txt'] = 'theirs';
    await vi.advanceTimersByTimeAsync(1000);
    expect(folder).toMatchObject({
      '2024-04-01_Plan.txt': 'theirs',
      '2024-04-01_Plan (2).txt': 'another',
      '2024-04-01_Plan (3).txt': 'mine',
    });
    expect(page.title).toBe('Plan (3)');
    expect(page.notice).toEqual({
      text: '2024-04-01_Plan.txt was changed by another program; your text was saved as 2024-04-01_Plan (3).txt.',
      warning: false,
    });
    type(page, 'mine, more');
    await vi.advanceTimersByTimeAsync(1000);
    expect(folder['2024-04-01_Plan (3).txt']).toBe('mine, more');
    expect(Object.keys(folder)).toHaveLength(3);
  });

  it.each([
    ['a file it cannot read', (fake: FakeBridge) => fake.failing.add('load_file'), 'Plan (2)'],
    [
      'a removed file',
      (_: FakeBridge, folder: Record<string, string>) => delete folder['2024-04-01_Plan.txt'],
      'Plan',
    ],
  ])('%s', async (_name, change, title) => {
    const { fake, folder, page } = await openedMemo();
    change(fake, folder);
    type(page, 'mine');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args.title).toBe(title);
    expect(folder[`2024-04-01_${title}.txt`]).toBe('mine');
  });
});

describe('an opened memo is saved to the file it came from', () => {
  it.each([
    // opened name, extension setting, file written after a change
    ['2024-04-01_Plan.txt', '.md', '2024-04-01_Plan.txt'],
    ['2024-04-01.md', '.txt', '2024-04-01.md'],
    ['plan.old.md', '.txt', 'plan.old.md'],
    ['2024-04-01-notes.txt', '.txt', '2024-04-01-notes.txt'],
    ['2024-04-01_.txt', '.txt', '2024-04-01_.txt'],
  ])('%s with the setting %s', async (name, extension, written) => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/m'], extension }));
    const folder = fake.useFolder({ [name]: 'old', [`${TODAY}_plan.txt`]: 'another memo' });
    const page = await startedPage(fake);
    await page.loadMemoFile(name);
    type(page, 'new');
    await vi.advanceTimersByTimeAsync(1000);
    expect(folder[written]).toBe('new');
    type(page, 'newer');
    await vi.advanceTimersByTimeAsync(1000);
    expect(folder[written]).toBe('newer');
    expect(Object.keys(folder)).toHaveLength(2);
  });

  it('keeps its extension under a new title', async () => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/m'], extension: '.md' }));
    const folder = fake.useFolder({ '2024-04-01_Plan.txt': 'old' });
    const page = await startedPage(fake);
    await page.loadMemoFile('2024-04-01_Plan.txt');
    page.title = 'Renamed';
    type(page, 'old');
    await vi.advanceTimersByTimeAsync(1000);
    expect(folder).toEqual({ '2024-04-01_Plan.txt': 'old', '2024-04-01_Renamed.txt': 'old' });
  });
});

describe('line ends of a memo', () => {
  it('shows line feeds, counts what it shows and writes CRLF back', async () => {
    const { fake, folder, page } = await openedMemo({ '2024-03-01.txt': 'one\r\ntwo\r\n' });
    await page.loadMemoFile('2024-03-01.txt');
    expect(page.text).toBe('one\ntwo\n');
    expect(counterText(page.text, page.texts)).toBe('8 characters');
    type(page, 'one\ntwo\nthree');
    await vi.advanceTimersByTimeAsync(1000);
    expect(folder['2024-03-01.txt']).toBe('one\r\ntwo\r\nthree');
    expect(fake.last('save_memo')!.args.content).toBe('one\r\ntwo\r\nthree');
  });
});
