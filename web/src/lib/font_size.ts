// The record holds the size as an unsigned 32-bit number; anything else would make
// the backend refuse every later command, so such an entry is not taken over.
const MAX_FONT_SIZE = 4294967295;

export function parseFontSize(entry: string): number | null {
  if (entry.trim() === '') return null;
  const size = Number(entry);
  return Number.isInteger(size) && size >= 0 && size <= MAX_FONT_SIZE ? size : null;
}
