import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  emptyBackend,
  newPage,
  settingsWith,
  settle,
  TODAY,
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
    expect(fake.commands()).toEqual(['save_memo', 'list_files']);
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
    expect(fake.commands()).toEqual(['save_memo']);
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

  // Every point at which a pending save is dropped: nothing of the previous memo is written.
  it.each([
    ['loadToday', (page: any) => page.loadToday()],
    ['refreshAll', (page: any) => page.refreshAll()],
    ['loadMemoFile', (page: any) => page.loadMemoFile('2024-04-01_Plan.txt')],
    ['switchFolder (blank memo)', (page: any) => page.switchFolder(1)],
  ])('drops the pending save at %s', async (_name, cut) => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/a', '/b'] }));
    const page = await startedPage(fake);
    type(page, '   ');
    await vi.advanceTimersByTimeAsync(500);
    await cut(page);
    await vi.advanceTimersByTimeAsync(5000);
    expect(fake.count('save_memo')).toBe(0);
  });

  it('writes a non-blank memo into its own folder before switching, then never again', async () => {
    const fake = emptyBackend(settingsWith({ save_paths: ['/a', '/b'] }));
    const page = await startedPage(fake);
    type(page, 'note');
    await vi.advanceTimersByTimeAsync(500);
    await page.switchFolder(1);
    await vi.advanceTimersByTimeAsync(5000);
    const saves = fake.calls.filter((call) => call.command === 'save_memo');
    expect(saves).toHaveLength(1);
    expect(saves[0].args.settings.active_path_index).toBe(0);
    expect(saves[0].args.content).toBe('note');
  });

  it('keeps a pending save while a load fails', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake);
    fake.failing.add('load_file');
    type(page, 'kept');
    await page.loadMemoFile('2024-04-01.txt');
    await vi.advanceTimersByTimeAsync(1000);
    expect(page.text).toBe('kept');
    expect(fake.last('save_memo')!.args.content).toBe('kept');
  });

  it('flushes a pending save when the window closes', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake);
    type(page, 'last words');
    await page.flushPendingSave();
    expect(fake.commands()).toEqual(['save_memo']);
    expect(fake.last('save_memo')!.args.content).toBe('last words');
    await vi.advanceTimersByTimeAsync(5000);
    expect(fake.count('save_memo')).toBe(1);
    // Nothing pending: nothing to send.
    await page.flushPendingSave();
    expect(fake.count('save_memo')).toBe(1);
  });

  it('waits at close for a save already sent', async () => {
    const fake = emptyBackend();
    let answer!: () => void;
    fake.answers.save_memo = () => new Promise<null>((resolve) => (answer = () => resolve(null)));
    const page = await startedPage(fake);
    type(page, 'a');
    await vi.advanceTimersByTimeAsync(1000);
    let closed = false;
    void page.flushPendingSave().then(() => (closed = true));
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
    expect(fake.commands()).toEqual(['save_memo', 'save_settings']);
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

  it('stores an empty memo too when nothing changed', async () => {
    const fake = emptyBackend();
    const page = await startedPage(fake);
    page.openSettings();
    await page.saveAndCloseSettings();
    expect(fake.commands().slice(0, 3)).toEqual(['save_settings', 'save_memo', 'get_settings']);
    expect(fake.last('save_memo')!.args).toMatchObject({ title: '', content: '' });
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
  it('gives a free title when an opened name does not come back', async () => {
    // plan.old.md opens as "plan" of today; today's "plan" memo is another file.
    const fake = emptyBackend();
    fake.answers.list_files = ['plan.old.md', '2024-05-01_plan.txt', '2024-05-01_plan (2).txt'];
    fake.answers.load_file = 'old plan';
    const page = await startedPage(fake);
    await page.loadMemoFile('plan.old.md');
    type(page, 'old plan, edited');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args).toMatchObject({ title: 'plan (3)', dateOverride: TODAY });
    expect(page.title).toBe('plan (3)');
    // The memo now owns its new file: later saves go there without a further change.
    type(page, 'again');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args.title).toBe('plan (3)');
  });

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
    fake.answers.list_files = ['2024-05-01_A.txt', '2024-04-01.txt'];
    fake.answers.get_todays_memo = ['A', 'today'];
    const page = newPage(fake);
    await page.start();
    page.title = 'AB';
    page.scheduleSave();
    await vi.advanceTimersByTimeAsync(1000);
    fake.answers.list_files = ['2024-05-01_AB.txt', '2024-05-01_A.txt', '2024-04-01.txt'];
    await page.refreshFileList();
    page.title = 'A';
    page.scheduleSave();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args.title).toBe('A');
    fake.answers.load_file = 'april';
    await page.loadMemoFile('2024-04-01.txt');
    type(page, 'april!');
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.last('save_memo')!.args).toMatchObject({ title: '', dateOverride: '2024-04-01' });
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
