export function isDarkTheme(theme: string, systemPrefersDark: boolean): boolean {
  return theme === 'dark' || (theme === 'system' && systemPrefersDark);
}

// Read at each evaluation, not listened to.
export function systemPrefersDark(win: Window = window): boolean {
  return (
    typeof win.matchMedia === 'function' && win.matchMedia('(prefers-color-scheme: dark)').matches
  );
}

export function applyTheme(theme: string, root: HTMLElement, prefersDark: boolean): void {
  root.classList.toggle('dark', isDarkTheme(theme, prefersDark));
}
