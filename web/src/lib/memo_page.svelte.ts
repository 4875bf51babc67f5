import { tick } from 'svelte';
import type { Bridge } from './bridge';
import { tabEdit, wrapEdit, type Edit } from './editing';
import { appendFolder, clampActiveIndex, folderTextToPaths } from './folder_text';
import { buildMemoName, freeTitle, parseMemoName } from './memo_name';
import { activeFolder, defaultSettings, type AppSettings } from './settings';
import { copyQuestion, textsFor } from './texts';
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
  private savesInFlight = new Set<Promise<void>>();
  // Files the memo in the editor came from or was written to: a save may replace
  // these, never another memo's file.
  private ownFiles = new Set<string>();
  // The folder the file list was answered for (undefined: never listed).
  private listedFolder: string | null | undefined = undefined;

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

  get hasPendingSave(): boolean {
    return this.pendingSave !== null;
  }

  // Start-up and reloading

  async start(): Promise<void> {
    try {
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
    } catch (error) {
      this.fail(error);
      return;
    }
    await this.loadToday();
  }

  async loadToday(): Promise<void> {
    this.cancelPendingSave();
    const today = this.hooks.today();
    this.title = '';
    this.text = '';
    this.memoDate = today;
    this.ownFiles.clear();
    try {
      const settings = this.snapshot();
      const [title, content] = await this.bridge.getTodaysMemo(settings);
      this.ownFiles.add(
        fileKey(activeFolder(settings), buildMemoName(today, title, settings.extension)),
      );
      if (!isBlank(content)) {
        this.title = title;
        this.text = content;
      } else if (this.settings.auto_copy_mode !== 'manual') {
        const [previousTitle, previous] = await this.bridge.getLatestPreviousMemo(this.snapshot());
        if (previous !== '') {
          this.title = previousTitle;
          this.text = previous;
        }
      }
    } catch (error) {
      this.fail(error);
      return;
    }
    await this.refreshFileList();
  }

  async refreshAll(): Promise<void> {
    try {
      this.settings = await this.bridge.getSettings();
    } catch (error) {
      this.fail(error);
      return;
    }
    await this.loadToday();
  }

  async refreshFileList(): Promise<void> {
    const settings = this.snapshot();
    try {
      this.fileList = await this.bridge.listFiles(settings);
      this.listedFolder = activeFolder(settings);
    } catch (error) {
      this.fail(error);
    }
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
    void this.hooks.afterRender().then(() => this.syncMirrorScroll());
    this.pendingSave = setTimeout(() => {
      this.pendingSave = null;
      const saving = this.autoSave();
      this.savesInFlight.add(saving);
      void saving.finally(() => this.savesInFlight.delete(saving));
    }, SAVE_DELAY_MS);
  }

  private async autoSave(): Promise<void> {
    try {
      await this.sendSave();
    } catch (error) {
      this.fail(error);
      return;
    }
    await this.refreshFileList();
  }

  // Sends a save still waiting for its timer now; the window asks before it closes.
  async flushPendingSave(): Promise<void> {
    const waiting = [...this.savesInFlight];
    if (this.pendingSave !== null) {
      this.cancelPendingSave();
      try {
        await this.sendSave();
      } catch (error) {
        this.fail(error);
      }
    }
    await Promise.all(waiting);
  }

  // The save request. Rejects when a call fails. When the name it would write is
  // a listed file of another memo (an opened name the date, title and extension do
  // not give back, or a new extension or folder meeting a memo of the same date
  // and title), the memo gets a free title instead, so both memos are kept.
  private async sendSave(): Promise<void> {
    const settings = this.snapshot();
    const folder = activeFolder(settings);
    const dateOverride = this.memoDate === '' ? null : this.memoDate;
    let title = this.title;
    let name = '';
    if (folder !== null) {
      const date = dateOverride ?? this.hooks.today();
      const taken =
        folder === this.listedFolder ? [...this.fileList] : await this.bridge.listFiles(settings);
      name = buildMemoName(date, title, settings.extension);
      if (taken.includes(name) && !this.ownFiles.has(fileKey(folder, name))) {
        title = freeTitle(title, date, settings.extension, taken);
        name = buildMemoName(date, title, settings.extension);
        this.title = title;
      }
    }
    await this.bridge.saveMemo({ title, content: this.text, dateOverride, settings });
    if (folder !== null) this.ownFiles.add(fileKey(folder, name));
  }

  // Opening and copying memos

  async loadMemoFile(fileName: string): Promise<void> {
    const settings = this.snapshot();
    let content: string;
    try {
      content = await this.bridge.loadFile(fileName, settings);
    } catch (error) {
      this.fail(error);
      return;
    }
    this.cancelPendingSave();
    const opened = parseMemoName(fileName);
    this.text = content;
    this.memoDate = opened.date ?? this.hooks.today();
    this.title = opened.title;
    this.ownFiles = new Set([fileKey(activeFolder(settings), fileName)]);
  }

  async copyPreviousMemo(): Promise<void> {
    if (!isBlank(this.text)) {
      let yes: boolean;
      try {
        yes = await this.bridge.confirm(copyQuestion(this.settings.language));
      } catch (error) {
        this.fail(error);
        return;
      }
      if (!yes) return;
    }
    try {
      const [title, content] = await this.bridge.getLatestPreviousMemo(this.snapshot());
      if (content !== '') {
        this.title = title;
        this.text = content;
        this.scheduleSave();
      }
    } catch (error) {
      this.fail(error);
    }
  }

  // Sidebar

  async switchFolder(position: number): Promise<void> {
    if (!isBlank(this.text)) {
      try {
        await this.sendSave();
      } catch (error) {
        this.fail(error);
      }
    }
    this.cancelPendingSave();
    const previous = this.settings.active_path_index;
    this.settings.active_path_index = position;
    try {
      await this.bridge.saveSettings(this.snapshot());
    } catch (error) {
      // The editor still holds a memo of the previous folder; pointing back there
      // keeps its next save out of the new one.
      this.settings.active_path_index = previous;
      this.fail(error);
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
    let chosen: unknown;
    try {
      chosen = await this.bridge.pickFolder();
    } catch (error) {
      this.fail(error);
      return;
    }
    if (typeof chosen === 'string' && chosen !== '') {
      this.folderText = appendFolder(this.folderText, chosen);
    }
  }

  async saveAndCloseSettings(): Promise<void> {
    const paths = folderTextToPaths(this.folderText);
    this.settings.save_paths = paths;
    this.settings.active_path_index = clampActiveIndex(
      this.settings.active_path_index,
      paths.length,
    );
    try {
      await this.bridge.saveSettings(this.snapshot());
      await this.sendSave();
    } catch (error) {
      this.fail(error);
      this.dialogOpen = false;
      return;
    }
    await this.refreshAll();
    this.dialogOpen = false;
  }

  // Editor

  syncMirrorScroll(): void {
    if (this.editor && this.mirror) {
      this.mirror.scrollTop = this.editor.scrollTop;
      this.mirror.scrollLeft = this.editor.scrollLeft;
    }
  }

  private async applyEdit(edit: Edit, focus: boolean): Promise<void> {
    this.text = edit.text;
    await this.hooks.afterRender();
    const editor = this.editor;
    if (editor) {
      if (focus) editor.focus();
      editor.setSelectionRange(edit.selectionStart, edit.selectionEnd);
    }
    this.scheduleSave();
  }

  async insertTab(event: KeyboardEvent): Promise<void> {
    if (event.key !== 'Tab') return;
    event.preventDefault();
    const editor = this.editor;
    if (!editor) return;
    await this.applyEdit(tabEdit(this.text, editor.selectionStart, editor.selectionEnd), false);
  }

  async wrapSelection(prefix: string, suffix: string, placeholder: string): Promise<void> {
    const editor = this.editor;
    if (!editor) return;
    const edit = wrapEdit(
      this.text,
      editor.selectionStart,
      editor.selectionEnd,
      prefix,
      suffix,
      placeholder,
    );
    await this.applyEdit(edit, true);
  }
}
