import type { AppSettings } from './settings';

// Every call the page makes to the backend goes through here. The transport is
// the shell's `window.mirvane.invoke`; tests put a fake in its place.
export type Transport = (command: string, args: Record<string, unknown>) => Promise<unknown>;

// The shell's dialog service makes `window.confirm` a native, asynchronous box.
export type Confirm = (message: string) => Promise<boolean> | boolean;

export type MemoPair = [title: string, content: string];

export interface SaveRequest {
  title: string;
  content: string;
  dateOverride: string | null;
  settings: AppSettings;
}

declare global {
  interface Window {
    mirvane?: { invoke: Transport };
    // The question to ask before the window closes, or null.
    mirvaneBeforeClose?: () => Promise<string | null>;
  }
}

export class Bridge {
  constructor(
    private transport: Transport,
    private confirmBox: Confirm,
  ) {}

  invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
    return this.transport(command, args) as Promise<T>;
  }

  confirm(message: string): Promise<boolean> {
    return Promise.resolve(this.confirmBox(message));
  }

  getSettings(): Promise<AppSettings> {
    return this.invoke('get_settings');
  }

  saveSettings(settings: AppSettings): Promise<unknown> {
    return this.invoke('save_settings', { settings });
  }

  getTodaysMemo(settings: AppSettings): Promise<MemoPair> {
    return this.invoke('get_todays_memo', { settings });
  }

  getLatestPreviousMemo(settings: AppSettings): Promise<MemoPair> {
    return this.invoke('get_latest_previous_memo', { settings });
  }

  listFiles(settings: AppSettings): Promise<string[]> {
    return this.invoke('list_files', { settings });
  }

  loadFile(fileName: string, settings: AppSettings): Promise<string> {
    return this.invoke('load_file', { fileName, settings });
  }

  saveMemo(request: SaveRequest): Promise<unknown> {
    const { title, content, dateOverride, settings } = request;
    return this.invoke('save_memo', { title, content, dateOverride, settings });
  }

  // Answers the chosen folder's path, or null when the user cancels.
  pickFolder(): Promise<string | null> {
    return this.invoke('plugin:dialog|open', { directory: true, multiple: false });
  }
}

export function windowBridge(): Bridge {
  return new Bridge(
    (command, args) => {
      const shell = window.mirvane;
      if (!shell) return Promise.reject('command bridge unavailable');
      return shell.invoke(command, args);
    },
    (message) => window.confirm(message),
  );
}
