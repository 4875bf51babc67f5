// Expands a capability's permission references through the manifests into
// the allow-list, the deny-list and the global scopes.
const fail = (text) => { throw new Error(text); };

export function expandGrants(capability, manifests) {
  const byKey = new Map(manifests.map((m) => [m.key, m]));
  const allow = new Map();
  const deny = new Map();
  const scopes = new Map();
  for (const manifest of manifests)
    if (manifest.globalScope) scopes.set(manifest.key, { allow: [], deny: [] });

  const service = (key) => (key.startsWith('core:') ? key.slice(5) : key);
  const add = (list, key, command) => {
    const name = `plugin:${service(key)}|${command}`;
    if (!list.has(name)) list.set(name, { windows: capability.windows, local: capability.local !== false });
  };

  // "core:path:default" names the set "default" of the manifest "core:path".
  function reference(text) {
    const at = text.lastIndexOf(':');
    if (at < 0) fail(`permission reference without a manifest: ${text}`);
    const key = text.slice(0, at);
    const manifest = byKey.get(key) ?? fail(`no manifest ${key} for ${text}`);
    return [manifest, text.slice(at + 1)];
  }

  function expand(manifest, name, trail) {
    if (trail.includes(`${manifest.key}:${name}`)) fail(`permission cycle at ${manifest.key}:${name}`);
    const here = [...trail, `${manifest.key}:${name}`];
    if (name === 'default') {
      for (const member of manifest.default ?? []) {
        if (member.includes(':')) expand(...reference(member), here);
        else expand(manifest, member, here);
      }
      return;
    }
    if (manifest.sets?.[name]) {
      for (const member of manifest.sets[name]) expand(manifest, member, here);
      return;
    }
    const permission = manifest.permissions?.[name] ?? fail(`no permission ${manifest.key}:${name}`);
    for (const command of permission.commands?.allow ?? []) add(allow, manifest.key, command);
    for (const command of permission.commands?.deny ?? []) add(deny, manifest.key, command);
    if (permission.scope) {
      const scope = scopes.get(manifest.key) ?? fail(`${manifest.key} has no global scope`);
      scope.allow.push(...(permission.scope.allow ?? []));
      scope.deny.push(...(permission.scope.deny ?? []));
    }
  }

  for (const text of capability.permissions) expand(...reference(text), []);
  return { allow, deny, scopes };
}
