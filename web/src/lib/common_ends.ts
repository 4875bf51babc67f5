// How much two sequences share at their start, and then at their end (the end
// never reaching into the shared start): what an edit left in place.

// For texts, by UTF-16 code unit: on every key of a long memo, so no callback.
export function commonEnds(old: string, next: string): { prefix: number; suffix: number } {
  const limit = Math.min(old.length, next.length);
  let prefix = 0;
  while (prefix < limit && old.charCodeAt(prefix) === next.charCodeAt(prefix)) prefix++;
  let suffix = 0;
  while (
    suffix < limit - prefix &&
    old.charCodeAt(old.length - 1 - suffix) === next.charCodeAt(next.length - 1 - suffix)
  ) {
    suffix++;
  }
  return { prefix, suffix };
}

// For lists of items, `same(i, j)` telling whether old item i equals new item j.
export function matchingEnds(
  oldLength: number,
  newLength: number,
  same: (oldIndex: number, newIndex: number) => boolean,
): { prefix: number; suffix: number } {
  const limit = Math.min(oldLength, newLength);
  let prefix = 0;
  while (prefix < limit && same(prefix, prefix)) prefix++;
  let suffix = 0;
  while (suffix < limit - prefix && same(oldLength - 1 - suffix, newLength - 1 - suffix)) suffix++;
  return { prefix, suffix };
}
