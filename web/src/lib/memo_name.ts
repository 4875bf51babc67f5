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

// The memo extension a listed name ends with, or null.
export function memoExtension(name: string): string | null {
  return ['.txt', '.md'].find((extension) => name.endsWith(extension)) ?? null;
}

// The name the memo store writes for a save.
export function buildMemoName(date: string, title: string, extension: string): string {
  if (title === '') return date + extension;
  return `${date}_${title.replace(/[/\\]/g, '_')}${extension}`;
}

// The date and title under which the memo store writes exactly this name: a
// name that the date, "_", the title and the extension do not spell is written
// through the date part alone.
export function nameParts(name: string, extension: string): { date: string; title: string } {
  const { date, title } = parseMemoName(name);
  if (date !== null && buildMemoName(date, title, extension) === name) return { date, title };
  return { date: name.slice(0, name.length - extension.length), title: '' };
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
