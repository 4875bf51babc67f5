// Generates generated_context(): the compiled configuration, the window icon
// and the grants expanded from the capability and the shell's manifests.
//   node generate_context.mjs <app-config.json> <capabilities dir> <permissions dir> <icon.rgba> <out.cpp>
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { cppBytes, cppString } from './cpp_bytes.mjs';
import { expandGrants } from './expand_grants.mjs';

const [configFile, capabilitiesDir, permissionsDir, iconFile, outFile] = process.argv.slice(2);
const readJson = (path) => JSON.parse(readFileSync(path, 'utf8'));
const jsonFiles = (dir) => readdirSync(dir).filter((n) => n.endsWith('.json')).sort().map((n) => readJson(join(dir, n)));
const fail = (text) => { console.error(`generate_context: ${text}`); process.exit(1); };

const config = readJson(configFile);
const icon = readFileSync(iconFile);
if (icon.length !== 32 * 32 * 4) fail(`${iconFile} is not 32 by 32 RGBA`);

const manifests = jsonFiles(permissionsDir);
const capabilities = jsonFiles(capabilitiesDir);
const allow = new Map();
const deny = new Map();
const scopes = new Map();
for (const capability of capabilities) {
  const grants = expandGrants(capability, manifests);
  for (const [name, entry] of grants.allow) (allow.get(name) ?? allow.set(name, []).get(name)).push(entry);
  for (const [name, entry] of grants.deny) (deny.get(name) ?? deny.set(name, []).get(name)).push(entry);
  for (const [key, scope] of grants.scopes) {
    const known = scopes.get(key) ?? scopes.set(key, { allow: [], deny: [] }).get(key);
    known.allow.push(...scope.allow);
    known.deny.push(...scope.deny);
  }
}

const entryCode = (e) => `{${e.local ? 'shell::Origin::Local' : 'shell::Origin::Remote'}, {${e.windows.map(cppString).join(', ')}}, {}}`;
const listCode = (list) => [...list].sort(([a], [b]) => Buffer.compare(Buffer.from(a), Buffer.from(b)))
  .map(([name, entries]) => `        {${cppString(name)}, {${entries.map(entryCode).join(', ')}}},`).join('\n');
const jsonList = (values) => `{${values.map((v) => `nlohmann::json::parse(${cppString(JSON.stringify(v))})`).join(', ')}}`;
const scopeCode = [...scopes].map(([key, s]) => `        {${cppString(key)}, {${jsonList(s.allow)}, ${jsonList(s.deny)}}},`).join('\n');

const window = (w) => `{${cppString(w.label)}, ${cppString(w.url)}, ${cppString(w.title)}, ${Number(w.width).toFixed(1)}, ${Number(w.height).toFixed(1)}}`;

writeFileSync(outFile, `// Generated from app-config.json, capabilities/ and the shell's permission
// manifests by generate_context.mjs; do not edit.
#include "generated.h"

namespace {

const char window_icon[] =
${cppBytes(icon)};

}  // namespace

namespace mirvane {

shell::Grants generated_grants()
{
    shell::Grants grants;
    grants.allow_list = {
${listCode(allow)}
    };
    grants.deny_list = {
${listCode(deny)}
    };
    grants.global_scopes = {
${scopeCode}
    };
    grants.own_grants = false;
    return grants;
}

Result<shell::AppContext> generated_context(shell::EmbeddedFrontend frontend)
{
    shell::AppContext context;
    context.config.product_name = ${cppString(config.productName)};
    context.config.identifier = ${cppString(config.identifier)};
    context.config.windows = {${config.windows.map(window).join(', ')}};
    context.config.csp = ${cppString(config.csp ?? '')};
    context.frontend = std::move(frontend);
    context.icon = {32, 32, std::vector<std::uint8_t>(window_icon, window_icon + sizeof window_icon - 1)};
    context.grants = generated_grants();
    return context;
}

}  // namespace mirvane
`);
