// Generates the embedded asset table: every file of the front-end build as a
// Brotli stream, the SHA-256 digests of every script and of each inline
// script of an HTML page.  node embed_assets.mjs <front-end dir> <out.cpp>
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { cppBytes, cppString } from './cpp_bytes.mjs';

const [dir, outFile] = process.argv.slice(2);
if (!existsSync(join(dir, 'index.html'))) {
  console.error(`embed_assets: the page's build output ${dir} is missing: run scripts/build-web.sh first ` +
    '(or point MIRVANE_FRONTEND_DIR at a built page)');
  process.exit(1);
}

function walk(folder) {
  const files = [];
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) files.push(...walk(path));
    else files.push(path);
  }
  return files;
}

const digest = (bytes) => `'sha256-${createHash('sha256').update(bytes).digest('base64')}'`;
const byteOrder = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b));

// The text between the start and end tag of each script element without a src.
function inlineScripts(html) {
  const scripts = [];
  const pattern = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;
  for (const match of html.matchAll(pattern)) {
    if (/\bsrc\s*=/i.test(match[1])) continue;
    scripts.push(match[2]);
  }
  return scripts;
}

const entries = walk(dir)
  .map((path) => ({ key: `/${relative(dir, path).split(sep).join('/')}`, bytes: readFileSync(path) }))
  .sort((a, b) => byteOrder(a.key, b.key));

const arrays = [];
const table = [];
const scriptDigests = [];
const pageDigests = [];
entries.forEach((entry, i) => {
  const stream = brotliCompressSync(entry.bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: entry.bytes.length },
  });
  arrays.push(`const char asset_${i}[] =\n${cppBytes(stream)};`);
  table.push(`        {${cppString(entry.key)}, bytes(asset_${i}, sizeof asset_${i} - 1)},`);
  if (entry.key.endsWith('.js')) scriptDigests.push(digest(entry.bytes));
  if (entry.key.endsWith('.html')) {
    const inline = inlineScripts(entry.bytes.toString('utf8')).map((s) => digest(Buffer.from(s, 'utf8')));
    if (inline.length) pageDigests.push([entry.key, inline]);
  }
});

const script = (d) => `{mirvane::shell::DigestKind::Script, ${cppString(d)}}`;
writeFileSync(outFile, `// Generated from the front-end build by embed_assets.mjs; do not edit.
#include "generated.h"

namespace {

std::span<const std::uint8_t> bytes(const char* data, std::size_t size)
{
    return {reinterpret_cast<const std::uint8_t*>(data), size};
}

${arrays.join('\n\n')}

}  // namespace

namespace mirvane {

shell::EmbeddedFrontend embedded_frontend()
{
    return {
        {
${table.join('\n')}
        },
        {${scriptDigests.map(script).join(', ')}},
        {${pageDigests.map(([key, list]) => `{${cppString(key)}, {${list.map(script).join(', ')}}}`).join(', ')}},
    };
}

}  // namespace mirvane
`);
