import { tick } from 'svelte';
import type { Bridge } from './bridge';
import type { Edit } from './editing';
import { selectEdit, selectionWrapEdit, syncMirrorScroll, tabKeyEdit } from './editor_dom';
import { appendFolder, clampActiveIndex, folderTextToPaths } from './folder_text';
import { lineEndsOf, shownText, storedText, type LineEnds } from './line_ends';
import { buildMemoName, freeTitle, memoExtension, nameParts, parseMemoName } from './memo_name';
import { activeFolder, defaultSettings, type AppSettings } from './settings';
import { copyQuestion, fillText, textsFor } from './texts';
import { isBlank, localToday } from './today';

export const SAVE_DELAY_MS = 1000;

export interface PageHooks {
  // Resolves once the page has rendered the latest state change.
  afterRender: () => Promise<void>;
  today: () => string;
  logError: (error: unknown) => void;
}

const defaultHooks: PageHooks = {
  afterRender: tick,
  today: () => localToday(),
  logError: (error) => console.error(error),
};

function fileKey(folder: string | null, name: string): string {
  return `${folder ?? ''}\n${name}`;
}

function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return JSON.stringify(error) ?? String(error);
}

// What the page knows of the memo in the editor; a new record for each memo
// loaded, so that a save or load still running for the previous memo can tell.
interface MemoRecord {
  // The memo's files, each with the text this editor last read from it or wrote.
  known: Map<string, string>;
  // A memo opened from the list has a file of its own, which its saves rewrite
  // while the title is the one shown for it; a new title keeps its extension.
  // Null: today's memo, named by the date, the title and the extension setting.
  file: { name: string; title: string } | null;
  lineEnds: LineEnds;
}

function newRecord(): MemoRecord {
  return { known: new Map(), file: null, lineEnds: 'lf' };
}

// One save, every value taken when the save is decided, before any await.
interface SaveSnapshot {
  record: MemoRecord;
  change: number;
  pageTitle: string;
  title: string;
  content: string;
  dateOverride: string | null;
  settings: AppSettings;
}

// written: the file holds the memo; kept: the file was left as another program
// wrote it (its text is shown when the editor had no change of its own).
export type SaveOutcome = 'written' | 'kept' | 'noFolder' | 'failed';

// A step's value, or the failure it ended in, which has been reported.
type Attempt<T> = { ok: true; value: T } | { ok: false; error: unknown };

export interface Notice {
  text: string;
  warning: boolean;
}

// The one state of the memo page and the routines that change it.
export class MemoPage {
  settings = $state<AppSettings>(defaultSettings());
  title = $state('');
  text = $state('');
  memoDate = $state('');
  fileList = $state<string[]>([]);
  sidebarOpen = $state(true);
  dialogOpen = $state(false);
  previewOn = $state(false);
  folderText = $state('');
  texts = $derived(textsFor(this.settings.language));

  editor: HTMLTextAreaElement | null = null;
  mirror: HTMLElement | null = null;

  private readonly hooks: PageHooks;
  private pendingSave: ReturnType<typeof setTimeout> | null = null;
  // Saves run one after another, so each one's check sees what the one before wrote.
  private saving: Promise<unknown> = Promise.resolve();
  private record: MemoRecord = newRecord();
  // Changes of the memo in the editor, and the last of them that its file holds.
  private change = $state(0);
  private savedChange = $state(0);
  private saveError = $state<string | null>(null);
  private openError = $state<string | null>(null);
  private keptBoth = $state<{ name: string; saved: string } | null>(null);
  // The folder the file list was answered for (undefined: never listed).
  private listedFolder: string | null | undefined = undefined;

  // What the window shows about saving, until a later save succeeds.
  notice = $derived.by((): Notice | null => {
    const texts = this.texts;
    if (this.saveError !== null)
      return { text: fillText(texts.saveFailedNotice, { error: this.saveError }), warning: true };
    if (activeFolder(this.settings) === null && this.holdsUnsavedText)
      return { text: texts.noFolderNotice, warning: true };
    if (this.openError !== null)
      return { text: fillText(texts.openFailedNotice, { error: this.openError }), warning: true };
    if (this.keptBoth !== null)
      return { text: fillText(texts.keptBothNotice, this.keptBoth), warning: false };
    return null;
  });

  constructor(
    private readonly bridge: Bridge,
    hooks: Partial<PageHooks> = {},
  ) {
    this.hooks = { ...defaultHooks, ...hooks };
  }

  private snapshot(): AppSettings {
    return $state.snapshot(this.settings) as AppSettings;
  }

  private fail(error: unknown): void {
    this.hooks.logError(error);
  }

  // Runs one step of a routine and reports its failure, so that the routine
  // decides only what else a failure undoes or shows.
  private async attempt<T>(step: () => Promise<T>): Promise<Attempt<T>> {
    try {
      return { ok: true, value: await step() };
    } catch (error) {
      this.fail(error);
      return { ok: false, error };
    }
  }

  // Text in the editor that its file does not hold; with no folder, only
  // text that is not blank counts.
  get holdsUnsavedText(): boolean {
    if (this.change === this.savedChange) return false;
    return activeFolder(this.settings) !== null || !isBlank(this.text);
  }

  // A new memo goes into the editor: nothing of the previous one stays.
  private beginMemo(): MemoRecord {
    this.cancelPendingSave();
    this.record = newRecord();
    this.change = 0;
    this.savedChange = 0;
    this.saveError = null;
    this.openError = null;
    this.keptBoth = null;
    return this.record;
  }

  // Start-up and reloading

  async start(): Promise<void> {
    const started = await this.attempt(async () => {
      this.settings = await this.bridge.getSettings();
      const older = this.settings.save_path;
      if (
        (this.settings.save_paths ?? []).length === 0 &&
        typeof older === 'string' &&
        older !== ''
      ) {
        this.settings.save_paths = [older];
        this.settings.save_path = null;
        await this.bridge.saveSettings(this.snapshot());
      }
    });
    if (!started.ok) return;
    await this.loadToday();
  }

  async loadToday(): Promise<void> {
    const record = this.beginMemo();
    const today = this.hooks.today();
    this.title = '';
    this.text = '';
    this.memoDate = today;
    const loaded = await this.attempt(async () => {
      const settings = this.snapshot();
      const [title, content] = await this.bridge.getTodaysMemo(settings);
      record.known.set(
        fileKey(activeFolder(settings), buildMemoName(today, title, settings.extension)),
        content,
      );
      if (!isBlank(content)) {
        this.title = title;
        this.show(record, content);
      } else if (this.settings.auto_copy_mode !== 'manual') {
        const [previousTitle, previous] = await this.bridge.getLatestPreviousMemo(this.snapshot());
        if (previous !== '') {
          this.title = previousTitle;
          this.show(record, previous);
        }
      }
    });
    if (!loaded.ok) {
      if (this.record === record) this.openError = errorText(loaded.error);
      return;
    }
    await this.refreshFileList();
  }

  // Puts a memo's stored text into the editor, which edits line feeds only.
  private show(record: MemoRecord, stored: string): void {
    record.lineEnds = lineEndsOf(stored);
    this.text = shownText(stored);
  }

  async refreshAll(): Promise<void> {
    if (!(await this.leave())) return;
    const read = await this.attempt(async () => {
      this.settings = await this.bridge.getSettings();
    });
    if (!read.ok) return;
    await this.loadToday();
  }

  async refreshFileList(): Promise<void> {
    const settings = this.snapshot();
    await this.attempt(async () => {
      this.fileList = await this.bridge.listFiles(settings);
      this.listedFolder = activeFolder(settings);
    });
  }

  // Saving

  cancelPendingSave(): void {
    if (this.pendingSave !== null) {
      clearTimeout(this.pendingSave);
      this.pendingSave = null;
    }
  }

  scheduleSave(): void {
    this.cancelPendingSave();
    this.change++;
    void this.hooks.afterRender().then(() => this.syncMirrorScroll());
    this.pendingSave = setTimeout(() => {
      this.pendingSave = null;
      void this.save(this.takeSnapshot()).then(async (outcome) => {
        if (outcome !== 'failed') await this.refreshFileList();
      });
    }, SAVE_DELAY_MS);
  }

  // Sends the pending save now and waits for every save already sent. True
  // when the memo's files hold what the editor shows.
  async flush(): Promise<boolean> {
    while (this.pendingSave !== null) {
      this.cancelPendingSave();
      await this.save(this.takeSnapshot());
    }
    await this.saving;
    return !this.holdsUnsavedText;
  }

  // Every way of leaving the memo in the editor: its last changes are written
  // first, and text that could not be written is given up only when the user
  // agrees.
  private async leave(): Promise<boolean> {
    if (await this.flush()) return true;
    const answer = await this.attempt(() => this.bridge.confirm(this.texts.leaveUnsaved));
    return answer.ok && answer.value;
  }

  // The window asks before it closes: the question to put to the user, or
  // null when everything is written.
  async beforeClose(): Promise<string | null> {
    return (await this.flush()) ? null : this.texts.closeUnsaved;
  }

  private takeSnapshot(): SaveSnapshot {
    const record = this.record;
    const settings = this.snapshot();
    let title = this.title;
    let dateOverride = this.memoDate === '' ? null : this.memoDate;
    const extension = record.file && memoExtension(record.file.name);
    if (record.file && extension) {
      settings.extension = extension;
      if (title === record.file.title) {
        const parts = nameParts(record.file.name, extension);
        title = parts.title;
        dateOverride = parts.date;
      }
    }
    return {
      record,
      change: this.change,
      pageTitle: this.title,
      title,
      content: storedText(this.text, record.lineEnds),
      dateOverride,
      settings,
    };
  }

  private save(snapshot: SaveSnapshot): Promise<SaveOutcome> {
    const run = this.saving.then(() => this.write(snapshot));
    this.saving = run;
    return run;
  }

  private async write(snapshot: SaveSnapshot): Promise<SaveOutcome> {
    const current = () => this.record === snapshot.record;
    const sent = await this.attempt(() => this.sendSave(snapshot));
    if (!sent.ok) {
      if (current()) this.saveError = errorText(sent.error);
      return 'failed';
    }
    const outcome = sent.value;
    if (current() && outcome !== 'noFolder') {
      this.savedChange = Math.max(this.savedChange, snapshot.change);
      this.saveError = null;
      this.openError = null;
    }
    return outcome;
  }

  // The save request. Rejects when a call fails. A file is replaced only while
  // it holds what this editor last read from it or wrote; when another program
  // changed it, the editor shows the new text if it has no change of its own,
  // else the memo gets a free title so that both are kept. A name that is a
  // listed file of another memo (an opened name the date, title and extension
  // do not give back, or a new extension or folder meeting a memo of the same
  // date and title) also gives a free title.
  private async sendSave(snapshot: SaveSnapshot): Promise<SaveOutcome> {
    const { record, settings, dateOverride, content } = snapshot;
    const folder = activeFolder(settings);
    let title = snapshot.title;
    if (folder === null) {
      await this.bridge.saveMemo({ title, content, dateOverride, settings });
      return 'noFolder';
    }
    const date = dateOverride ?? this.hooks.today();
    let name = buildMemoName(date, title, settings.extension);
    const known = record.known.get(fileKey(folder, name));
    let taken: readonly string[];
    let changedFile = false;
    if (known !== undefined) {
      const onDisk = await this.bridge.loadFile(name, settings).catch(() => null);
      taken = onDisk === known ? [] : await this.bridge.listFiles(settings);
      // An empty answer for a file no longer listed: removed, so nothing is overwritten.
      changedFile = onDisk !== known && !(onDisk === '' && !taken.includes(name));
      if (changedFile && content === known) {
        if (onDisk !== null && this.record === record && this.change === snapshot.change) {
          record.known.set(fileKey(folder, name), onDisk);
          this.show(record, onDisk);
        }
        return 'kept';
      }
    } else {
      taken =
        folder === this.listedFolder ? [...this.fileList] : await this.bridge.listFiles(settings);
    }
    const changedName = name;
    if (changedFile || (known === undefined && taken.includes(name))) {
      title = freeTitle(title, date, settings.extension, taken);
      name = buildMemoName(date, title, settings.extension);
    }
    await this.bridge.saveMemo({ title, content, dateOverride, settings });
    record.known.set(fileKey(folder, name), content);
    // A name that only the date part can spell keeps the title shown for it.
    const shownTitle = snapshot.title === snapshot.pageTitle ? title : snapshot.pageTitle;
    if (record.file !== null) record.file = { name, title: shownTitle };
    if (this.record === record) {
      if (this.title === snapshot.pageTitle) this.title = shownTitle;
      if (changedFile) this.keptBoth = { name: changedName, saved: name };
    }
    return 'written';
  }

  // Opening and copying memos

  async loadMemoFile(fileName: string): Promise<void> {
    if (!(await this.leave())) return;
    const settings = this.snapshot();
    const read = await this.attempt(() => this.bridge.loadFile(fileName, settings));
    if (!read.ok) {
      this.openError = errorText(read.error);
      return;
    }
    const content = read.value;
    const record = this.beginMemo();
    const opened = parseMemoName(fileName);
    this.show(record, content);
    this.memoDate = opened.date ?? this.hooks.today();
    this.title = opened.title;
    // Saved back to the file it came from: the extension setting names new memos.
    if (memoExtension(fileName) !== null) record.file = { name: fileName, title: this.title };
    record.known.set(fileKey(activeFolder(settings), fileName), content);
  }

  async copyPreviousMemo(): Promise<void> {
    if (!isBlank(this.text)) {
      const answer = await this.attempt(() =>
        this.bridge.confirm(copyQuestion(this.settings.language)),
      );
      if (!answer.ok || !answer.value) return;
    }
    await this.attempt(async () => {
      const [title, content] = await this.bridge.getLatestPreviousMemo(this.snapshot());
      if (content !== '') {
        this.title = title;
        this.show(this.record, content);
        this.scheduleSave();
      }
    });
  }

  // Sidebar

  async switchFolder(position: number): Promise<void> {
    // A memo that is not blank is stored in the folder it belongs to, changed or not.
    if (!isBlank(this.text) && this.pendingSave === null) await this.save(this.takeSnapshot());
    if (!(await this.leave())) return;
    this.cancelPendingSave();
    const previous = this.settings.active_path_index;
    this.settings.active_path_index = position;
    const saved = await this.attempt(() => this.bridge.saveSettings(this.snapshot()));
    if (!saved.ok) {
      // The editor still holds a memo of the previous folder; pointing back there
      // keeps its next save out of the new one.
      this.settings.active_path_index = previous;
      return;
    }
    await this.loadToday();
  }

  // Settings dialog

  openSettings(): void {
    this.folderText = (this.settings.save_paths ?? []).join('\n');
    this.dialogOpen = true;
  }

  async browseAndAddFolder(): Promise<void> {
    const picked = await this.attempt(() => this.bridge.pickFolder());
    if (!picked.ok) return;
    const chosen: unknown = picked.value;
    if (typeof chosen === 'string' && chosen !== '') {
      this.folderText = appendFolder(this.folderText, chosen);
    }
  }

  async saveAndCloseSettings(): Promise<void> {
    // The memo's last changes reach its own file before the settings move it.
    await this.flush();
    const paths = folderTextToPaths(this.folderText);
    this.settings.save_paths = paths;
    this.settings.active_path_index = clampActiveIndex(
      this.settings.active_path_index,
      paths.length,
    );
    const saved = await this.attempt(() => this.bridge.saveSettings(this.snapshot()));
    if (!saved.ok) {
      this.dialogOpen = false;
      return;
    }
    // A blank memo is not carried along: its empty file would become the newest
    // memo of the day and hide the one that holds text.
    if (!isBlank(this.text) && (await this.save(this.takeSnapshot())) === 'failed') {
      this.dialogOpen = false;
      return;
    }
    await this.refreshAll();
    this.dialogOpen = false;
  }

  // Editor

  syncMirrorScroll(): void {
    syncMirrorScroll(this.editor, this.mirror);
  }

  private async applyEdit(edit: Edit, focus: boolean): Promise<void> {
    this.text = edit.text;
    await this.hooks.afterRender();
    selectEdit(this.editor, edit, focus);
    this.scheduleSave();
  }

  async insertTab(event: KeyboardEvent): Promise<void> {
    const edit = tabKeyEdit(event, this.editor, this.text);
    if (edit) await this.applyEdit(edit, false);
  }

  async wrapSelection(prefix: string, suffix: string, placeholder: string): Promise<void> {
    const edit = selectionWrapEdit(this.editor, this.text, prefix, suffix, placeholder);
    if (edit) await this.applyEdit(edit, true);
  }
}
