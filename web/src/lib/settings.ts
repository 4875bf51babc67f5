import defaults from './default_settings.json';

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

// The backend's defaults; the real-window tests read the same file.
export function defaultSettings(): AppSettings {
  return { ...defaults, save_paths: [...defaults.save_paths] };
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
