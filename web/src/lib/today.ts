// The local calendar date as the memo store writes it with "%Y-%m-%d".
export function localToday(now: Date = new Date()): string {
  const year = String(now.getFullYear()).padStart(4, '0');
  const month = String(now.getMonth() + 1).padStart(2, '0');
  const day = String(now.getDate()).padStart(2, '0');
  return `${year}-${month}-${day}`;
}

// White space alone counts as blank (the same set that String.prototype.trim removes).
export function isBlank(text: string): boolean {
  return text.trim() === '';
}
