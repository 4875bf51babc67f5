// The settings record as the backend stores it; field order is the JSON key order.
export interface AppSettings {
  save_path: string | null;
  save_paths: string[];
  active_path_index: number;
  extension: string;
  font_family: string;
  font_size: number;
  show_invisible_chars: boolean;
  theme: string;
  language: string;
  invisible_color_light: string;
  invisible_color_dark: string;
  invisible_opacity: string;
  auto_copy_mode: string;
}

export function defaultSettings(): AppSettings {
  return {
    save_path: null,
    save_paths: [],
    active_path_index: 0,
    extension: '.txt',
    font_family: 'MS Gothic',
    font_size: 16,
    show_invisible_chars: true,
    theme: 'system',
    language: 'ja',
    invisible_color_light: '#9ca3af',
    invisible_color_dark: '#6b7280',
    invisible_opacity: '0.3',
    auto_copy_mode: 'auto',
  };
}

// The folder the memo commands work in, by the backend's own rule.
export function activeFolder(settings: AppSettings): string | null {
  const paths = settings.save_paths ?? [];
  if (paths.length > 0) {
    const index = settings.active_path_index;
    return index < paths.length ? paths[index] : null;
  }
  return settings.save_path ?? null;
}
