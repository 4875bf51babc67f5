// The settings dialog edits the folder list as text, one folder a line.

export const MAX_FOLDERS = 256;

const EDGE_SPACE = /^\p{White_Space}+|\p{White_Space}+$/gu;

export function folderTextToPaths(text: string): string[] {
  return text
    .split('\n')
    .map((line) => line.replace(EDGE_SPACE, ''))
    .filter((line) => line !== '')
    .slice(0, MAX_FOLDERS);
}

export function clampActiveIndex(index: number, count: number): number {
  if (index < count) return index;
  return count > 0 ? count - 1 : 0;
}

export function appendFolder(text: string, path: string): string {
  const head = text !== '' && !text.endsWith('\n') ? text + '\n' : text;
  return `${head}${path}\n`;
}

// The switcher shows only the folder's own name; a drive's root shows whole.
export function folderLabel(path: string): string {
  const parts = path.split(/[/\\]/);
  return parts[parts.length - 1] || path;
}
