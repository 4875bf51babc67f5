import { Bridge } from '../bridge';
import { MemoPage } from '../memo_page.svelte';
import { buildMemoName } from '../memo_name';
import { activeFolder, defaultSettings, type AppSettings } from '../settings';

export interface Call {
  command: string;
  args: Record<string, any>;
}

type Answer = unknown | ((args: Record<string, any>) => unknown);

// A bridge that records every call (arguments copied at the moment of the call)
// and answers from a table; a command without an answer is rejected.
export class FakeBridge {
  calls: Call[] = [];
  answers: Record<string, Answer> = {};
  failing = new Set<string>();
  confirmAnswer: boolean | Error = true;
  questions: string[] = [];
  readonly bridge: Bridge;

  constructor(answers: Record<string, Answer> = {}) {
    this.answers = { ...answers };
    this.bridge = new Bridge(
      async (command, args) => {
        this.calls.push({ command, args: structuredClone(args) });
        if (this.failing.has(command)) throw `${command} failed`;
        if (!(command in this.answers)) throw `no answer for ${command}`;
        const answer = this.answers[command];
        return typeof answer === 'function' ? answer(args) : structuredClone(answer);
      },
      async (message) => {
        this.questions.push(message);
        if (this.confirmAnswer instanceof Error) throw this.confirmAnswer;
        return this.confirmAnswer;
      },
    );
  }

  // Answers the memo commands from one folder held here, names to texts, as
  // the memo store would; other programs' changes are made in it directly.
  useFolder(files: Record<string, string>): Record<string, string> {
    const here = (args: Record<string, any>) => activeFolder(args.settings) !== null;
    this.answers.list_files = (args: Record<string, any>) =>
      here(args) ? Object.keys(files).sort().reverse() : [];
    this.answers.load_file = (args: Record<string, any>) => files[args.fileName] ?? '';
    this.answers.save_memo = (args: Record<string, any>) => {
      if (!here(args)) return null;
      const date = args.dateOverride ?? TODAY;
      files[buildMemoName(date, args.title, args.settings.extension)] = args.content;
      return null;
    };
    return files;
  }

  commands(): string[] {
    return this.calls.map((call) => call.command);
  }

  last(command: string): Call | undefined {
    return this.calls.filter((call) => call.command === command).at(-1);
  }

  count(command: string): number {
    return this.calls.filter((call) => call.command === command).length;
  }

  clear(): void {
    this.calls = [];
  }
}

export const TODAY = '2024-05-01';

export function settingsWith(change: Partial<AppSettings>): AppSettings {
  return { ...defaultSettings(), ...change };
}

// A backend holding one folder with no memos, everything succeeding.
export function emptyBackend(settings: AppSettings = settingsWith({ save_paths: ['/memos'] })) {
  return new FakeBridge({
    get_settings: settings,
    save_settings: null,
    get_todays_memo: ['', ''],
    get_latest_previous_memo: ['', ''],
    list_files: [],
    load_file: '',
    save_memo: null,
  });
}

export function newPage(fake: FakeBridge, errors: unknown[] = []): MemoPage {
  return new MemoPage(fake.bridge, {
    afterRender: () => Promise.resolve(),
    today: () => TODAY,
    logError: (error) => errors.push(error),
  });
}

// Lets every answer already due arrive.
export async function settle(): Promise<void> {
  for (let i = 0; i < 20; i++) await Promise.resolve();
}
