// The sizes the font-size box offers. Anything else typed in is not taken
// over: 0 would blank the editor, a huge size would blow it up, and what the
// record cannot hold (a fraction, a negative number) would make the backend
// refuse every later command. The editor keeps the last valid size.
export const MIN_FONT_SIZE = 8;
export const MAX_FONT_SIZE = 100;

export function parseFontSize(entry: string): number | null {
  if (entry.trim() === '') return null;
  const size = Number(entry);
  return Number.isInteger(size) && size >= MIN_FONT_SIZE && size <= MAX_FONT_SIZE ? size : null;
}
