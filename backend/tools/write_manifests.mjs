// Writes the shell's permission manifests (backend/shell/permissions/*.json).
// The manifests are data; this script is how they were drawn up, and is run
// again only when a service's commands change:  node backend/tools/write_manifests.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const out = join(dirname(fileURLToPath(import.meta.url)), '..', 'shell', 'permissions');
mkdirSync(out, { recursive: true });

const dash = (name) => name.replaceAll('_', '-');
const allowDeny = (commands) => {
  const permissions = {};
  for (const command of commands) {
    permissions[`allow-${dash(command)}`] = { commands: { allow: [command], deny: [] } };
    permissions[`deny-${dash(command)}`] = { commands: { allow: [], deny: [command] } };
  }
  return permissions;
};
const check = (what, list, count) => {
  if (list.length !== count || new Set(list).size !== count)
    throw new Error(`${what}: ${list.length} names, expected ${count} distinct`);
};

// Core modules: [default commands, further commands]
const core = {
  app: [
    ['bundle_type', 'identifier', 'name', 'register_listener', 'remove_listener',
      'supports_multiple_windows', 'shell_version', 'version'],
    ['app_hide', 'app_show', 'default_window_icon', 'fetch_data_store_identifiers',
      'remove_data_store', 'set_app_theme', 'set_dock_visibility'],
  ],
  event: [['emit', 'emit_to', 'listen', 'unlisten'], []],
  image: [['from_bytes', 'from_path', 'new', 'rgba', 'size'], []],
  menu: [
    ['append', 'create_default', 'get', 'insert', 'is_checked', 'is_enabled', 'items', 'new',
      'popup', 'prepend', 'remove', 'remove_at', 'set_accelerator', 'set_as_app_menu',
      'set_as_help_menu_for_nsapp', 'set_as_window_menu', 'set_as_windows_menu_for_nsapp',
      'set_checked', 'set_enabled', 'set_icon', 'set_text', 'text'],
    [],
  ],
  path: [['basename', 'dirname', 'extname', 'is_absolute', 'join', 'normalize', 'resolve',
    'resolve_directory'], []],
  resources: [['close'], []],
  tray: [
    ['get_by_id', 'new', 'remove_by_id', 'set_icon', 'set_icon_as_template',
      'set_icon_with_as_template', 'set_menu', 'set_show_menu_on_left_click', 'set_temp_dir_path',
      'set_title', 'set_tooltip', 'set_visible'],
    [],
  ],
  webview: [
    ['get_all_webviews', 'internal_toggle_devtools', 'webview_position', 'webview_size'],
    ['clear_all_browsing_data', 'create_webview', 'create_webview_window', 'print', 'reparent',
      'set_webview_auto_resize', 'set_webview_background_color', 'set_webview_focus',
      'set_webview_position', 'set_webview_size', 'set_webview_zoom', 'webview_close',
      'webview_hide', 'webview_show'],
  ],
  window: [
    ['activity_name', 'available_monitors', 'current_monitor', 'cursor_position',
      'get_all_windows', 'inner_position', 'inner_size', 'internal_toggle_maximize',
      'is_always_on_top', 'is_closable', 'is_decorated', 'is_enabled', 'is_focused',
      'is_fullscreen', 'is_maximizable', 'is_maximized', 'is_minimizable', 'is_minimized',
      'is_resizable', 'is_visible', 'monitor_from_point', 'outer_position', 'outer_size',
      'primary_monitor', 'scale_factor', 'scene_identifier', 'theme', 'title'],
    ['center', 'close', 'create', 'destroy', 'hide', 'maximize', 'minimize',
      'request_user_attention', 'set_always_on_bottom', 'set_always_on_top',
      'set_background_color', 'set_badge_count', 'set_badge_label', 'set_closable',
      'set_content_protected', 'set_cursor_grab', 'set_cursor_icon', 'set_cursor_position',
      'set_cursor_visible', 'set_decorations', 'set_effects', 'set_enabled', 'set_focus',
      'set_focusable', 'set_fullscreen', 'set_icon', 'set_ignore_cursor_events', 'set_max_size',
      'set_maximizable', 'set_min_size', 'set_minimizable', 'set_overlay_icon', 'set_position',
      'set_progress_bar', 'set_resizable', 'set_shadow', 'set_simple_fullscreen', 'set_size',
      'set_size_constraints', 'set_skip_taskbar', 'set_theme', 'set_title', 'set_title_bar_style',
      'set_visible_on_all_workspaces', 'show', 'start_dragging', 'start_resize_dragging',
      'toggle_maximize', 'unmaximize', 'unminimize'],
  ],
};
const coreCounts = { app: 15, event: 4, image: 5, menu: 22, path: 8, resources: 1, tray: 12,
  webview: 18, window: 78 };

const manifests = [];
for (const [module, [defaults, further]] of Object.entries(core)) {
  check(`core:${module}`, [...defaults, ...further], coreCounts[module]);
  manifests.push({
    key: `core:${module}`,
    default: defaults.map((c) => `allow-${dash(c)}`),
    permissions: allowDeny([...defaults, ...further]),
    sets: {},
  });
}
manifests.unshift({
  key: 'core',
  default: Object.keys(core).sort((a, b) => ['path', 'event', 'window', 'webview', 'app', 'image',
    'resources', 'menu', 'tray'].indexOf(a) - ['path', 'event', 'window', 'webview', 'app',
    'image', 'resources', 'menu', 'tray'].indexOf(b)).map((m) => `core:${m}:default`),
  permissions: {},
  sets: {},
});

// The dialog's "ask" and "confirm" are shown through "message".
const dialog = allowDeny(['open', 'save', 'message']);
for (const kind of ['ask', 'confirm']) {
  dialog[`allow-${kind}`] = { commands: { allow: ['message'], deny: [] } };
  dialog[`deny-${kind}`] = { commands: { allow: [], deny: ['message'] } };
}
manifests.push({ key: 'dialog', default: ['allow-message', 'allow-save', 'allow-open'],
  permissions: dialog, sets: {} });

const fsCommands = ['copy_file', 'create', 'exists', 'fstat', 'ftruncate', 'lstat', 'mkdir', 'open',
  'read', 'read_dir', 'read_file', 'read_text_file', 'read_text_file_lines',
  'read_text_file_lines_next', 'remove', 'rename', 'seek', 'size', 'stat', 'truncate', 'unwatch',
  'watch', 'write', 'write_file', 'write_text_file', 'fsync', 'symlink'];
check('fs commands', fsCommands, 27);
const folders = ['app', 'appcache', 'appconfig', 'appdata', 'applocaldata', 'applog', 'audio',
  'cache', 'config', 'data', 'desktop', 'document', 'download', 'exe', 'font', 'home',
  'localdata', 'log', 'picture', 'public', 'resource', 'runtime', 'temp', 'template', 'video'];
check('fs folders', folders, 25);
const fs = allowDeny(fsCommands);
fs['deny-webview-data-linux'] = { commands: { allow: [], deny: [] } };
fs['deny-webview-data-windows'] = { commands: { allow: [], deny: [] } };
for (const folder of folders) {
  const base = `$${folder.toUpperCase()}`;
  fs[`scope-${folder}`] = { scope: { allow: [{ path: base }, { path: `${base}/*` }], deny: [] } };
  fs[`scope-${folder}-index`] = { scope: { allow: [{ path: base }], deny: [] } };
  fs[`scope-${folder}-recursive`] = { scope: { allow: [{ path: base }, { path: `${base}/**` }], deny: [] } };
}
fs.scope = { scope: { allow: [], deny: [] } };
const groups = {
  'read-all': ['read_dir', 'read_file', 'read', 'open', 'read_text_file', 'read_text_file_lines',
    'read_text_file_lines_next', 'seek', 'stat', 'lstat', 'fstat', 'exists', 'watch', 'unwatch'],
  'read-dirs': ['read_dir', 'exists'],
  'read-files': ['read_file', 'read', 'open', 'read_text_file', 'read_text_file_lines',
    'read_text_file_lines_next', 'seek', 'stat', 'lstat', 'fstat', 'exists'],
  'read-meta': ['read_dir', 'stat', 'lstat', 'fstat', 'exists', 'size'],
  'write-all': ['mkdir', 'create', 'copy_file', 'remove', 'rename', 'truncate', 'ftruncate',
    'write', 'write_file', 'write_text_file', 'fsync', 'symlink'],
  'write-files': ['create', 'copy_file', 'remove', 'rename', 'truncate', 'ftruncate', 'write',
    'write_file', 'write_text_file', 'fsync'],
  // These two name scope permissions among their commands, as the grants carry them.
  'create-app-specific-dirs': ['mkdir', 'scope-app-index'],
  'read-app-specific-dirs-recursive': ['read_dir', 'read_file', 'read_text_file',
    'read_text_file_lines', 'read_text_file_lines_next', 'exists', 'scope-app-recursive'],
};
for (const [name, commands] of Object.entries(groups))
  fs[name] = { commands: { allow: commands, deny: [] } };
check('fs permissions', Object.keys(fs), 140);
const fsSets = {};
for (const folder of folders) {
  fsSets[`allow-${folder}-read`] = ['read-all', `scope-${folder}-index`];
  fsSets[`allow-${folder}-read-recursive`] = ['read-all', `scope-${folder}-recursive`];
  fsSets[`allow-${folder}-write`] = ['write-all', `scope-${folder}-index`];
  fsSets[`allow-${folder}-write-recursive`] = ['write-all', `scope-${folder}-recursive`];
  fsSets[`allow-${folder}-meta`] = ['read-meta', `scope-${folder}-index`];
  fsSets[`allow-${folder}-meta-recursive`] = ['read-meta', `scope-${folder}-recursive`];
}
fsSets['deny-default'] = ['deny-webview-data-linux', 'deny-webview-data-windows'];
check('fs sets', Object.keys(fsSets), 151);
manifests.push({ key: 'fs', globalScope: true,
  default: ['create-app-specific-dirs', 'read-app-specific-dirs-recursive', 'deny-default'],
  permissions: fs, sets: fsSets });

const opener = allowDeny(['open_path', 'open_url', 'reveal_item_in_dir']);
opener['allow-default-urls'] = { scope: { allow: [{ url: 'mailto:*' }, { url: 'tel:*' },
  { url: 'http://*' }, { url: 'https://*' }], deny: [] } };
manifests.push({ key: 'opener', globalScope: true,
  default: ['allow-open-url', 'allow-reveal-item-in-dir', 'allow-default-urls'],
  permissions: opener, sets: {} });

check('manifests', manifests.map((m) => m.key), 13);
for (const manifest of manifests) {
  const file = join(out, `${manifest.key.replaceAll(':', '-')}.json`);
  writeFileSync(file, `${JSON.stringify(manifest, null, 1)}\n`);
}
