// The interface texts; both tables hold the same keys in the same order.
export const TEXTS = {
  en: {
    files: 'Files',
    noMemos: 'No memos found.',
    settings: 'Settings',
    untitled: 'Untitled',
    startTyping: 'Start typing...',
    saveDirectory: 'Save Directories',
    notSet: 'Not set',
    browse: 'Browse',
    addFolder: 'Browse & Add',
    removeFolder: 'Remove',
    fileExtension: 'File Extension',
    theme: 'Theme',
    system: 'System',
    light: 'Light',
    dark: 'Dark',
    fontFamily: 'Font Family',
    fontSize: 'Font Size',
    showInvisible: 'Show invisible characters (spaces, tabs)',
    invisibleColorLight: 'Color (Light)',
    invisibleColorDark: 'Color (Dark)',
    invisibleOpacity: 'Opacity',
    opacityLow: 'Low (Thin)',
    opacityMedium: 'Medium',
    opacityHigh: 'High (Dark)',
    saveClose: 'Save & Close',
    language: 'Language / 言語',
    chars: 'characters',
    refresh: 'Refresh',
    copyPrevious: 'Copy Previous Memo',
    autoCopyMode: 'Auto-copy Latest Memo',
    autoCopyAuto: 'Automatic (Copy on launch)',
    autoCopyManual: 'Manual (Button press only)',
    noFolderNotice: 'Not saved: no save folder is chosen. Choose one in Settings.',
    saveFailedNotice: 'Not saved: {error}',
    openFailedNotice: 'Could not open the memo: {error}',
    keptBothNotice: '{name} was changed by another program; your text was saved as {saved}.',
    leaveUnsaved: 'Changes to this memo could not be saved. Leave it and lose them?',
    closeUnsaved: 'Changes to the memo could not be saved. Close the window and lose them?',
    previewUnavailable: 'The preview is not available for this memo.',
  },
  ja: {
    files: 'ファイル',
    noMemos: 'メモが見つかりません',
    settings: '設定',
    untitled: '無題',
    startTyping: '入力を開始...',
    saveDirectory: '保存先フォルダ',
    notSet: '未設定',
    browse: '参照',
    addFolder: '参照して追加',
    removeFolder: '削除',
    fileExtension: '拡張子',
    theme: 'テーマ',
    system: 'システム設定に従う',
    light: 'ライト',
    dark: 'ダーク',
    fontFamily: 'フォント',
    fontSize: 'フォントサイズ',
    showInvisible: '不可視文字を表示する (空白、タブ)',
    invisibleColorLight: '色 (ライト)',
    invisibleColorDark: '色 (ダーク)',
    invisibleOpacity: '濃さ',
    opacityLow: '薄い',
    opacityMedium: '普通',
    opacityHigh: '濃い',
    saveClose: '保存して閉じる',
    language: 'Language / 言語',
    chars: '文字',
    refresh: '更新',
    copyPrevious: '前回のメモをコピー',
    autoCopyMode: '前回のメモの自動コピー',
    autoCopyAuto: '自動（起動時にコピー）',
    autoCopyManual: '手動（ボタン操作のみ）',
    noFolderNotice: '保存されていません：保存先フォルダが未設定です。設定で選んでください。',
    saveFailedNotice: '保存できません：{error}',
    openFailedNotice: 'メモを開けません：{error}',
    keptBothNotice:
      '{name} は他のプログラムで変更されていました。入力した内容は {saved} に保存しました。',
    leaveUnsaved: 'このメモの変更を保存できませんでした。変更を破棄してメモを離れますか？',
    closeUnsaved: 'メモの変更を保存できませんでした。変更を破棄してウィンドウを閉じますか？',
    previewUnavailable: 'このメモのプレビューは表示できません。',
  },
} as const;

export type Texts = { readonly [K in keyof (typeof TEXTS)['en']]: string };

// Any language without a table of its own gets the Japanese one.
export function textsFor(language: string): Texts {
  return Object.hasOwn(TEXTS, language) ? TEXTS[language as keyof typeof TEXTS] : TEXTS.ja;
}

// A text with its {placeholders} filled in.
export function fillText(text: string, values: Record<string, string>): string {
  return text.replace(/\{(\w+)\}/g, (whole, key: string) =>
    Object.hasOwn(values, key) ? values[key] : whole,
  );
}

export function copyQuestion(language: string): string {
  return language === 'en'
    ? 'Replace current content with the latest previous memo?'
    : '現在の内容を前回のメモで上書きしますか？';
}

export function counterText(text: string, texts: Texts): string {
  return `${text.length} ${texts.chars}`;
}
