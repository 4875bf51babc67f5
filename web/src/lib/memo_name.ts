// Memo file names: the date, then the extension or "_", the title and the extension.

const DATE_PREFIX = /^[0-9]{4}-[0-9]{2}-[0-9]{2}/;
const NAME_EXTENSION = /^[A-Za-z0-9_]+$/;

export interface OpenedName {
  date: string | null; // null: the name carries no date
  title: string;
}

export function parseMemoName(name: string): OpenedName {
  if (DATE_PREFIX.test(name)) {
    const date = name.slice(0, 10);
    let title = '';
    const dot = name.lastIndexOf('.');
    if (name[10] === '_' && dot > 10 && NAME_EXTENSION.test(name.slice(dot + 1))) {
      title = name.slice(11, dot);
    }
    return { date, title };
  }
  const dot = name.indexOf('.');
  return { date: null, title: dot < 0 ? name : name.slice(0, dot) };
}

// The name the memo store writes for a save.
export function buildMemoName(date: string, title: string, extension: string): string {
  if (title === '') return date + extension;
  return `${date}_${title.replace(/[/\\]/g, '_')}${extension}`;
}

// A title under which a save lands on no listed file.
export function freeTitle(
  title: string,
  date: string,
  extension: string,
  taken: readonly string[],
): string {
  for (let n = 2; ; n++) {
    const candidate = title === '' ? `(${n})` : `${title} (${n})`;
    if (!taken.includes(buildMemoName(date, candidate, extension))) return candidate;
  }
}

export function listedLabel(name: string, extension: string): string {
  return name.replace(extension, () => '');
}

export function isHighlighted(name: string, memoDate: string, title: string): boolean {
  return memoDate !== '' && name.startsWith(memoDate) && name.includes(title);
}
