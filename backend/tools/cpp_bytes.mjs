// Writes bytes as a C++ string literal, every byte escaped.
export function cppBytes(bytes) {
  const lines = [];
  for (let i = 0; i < bytes.length; i += 48) {
    let line = '';
    for (const byte of bytes.subarray(i, i + 48)) line += `\\x${byte.toString(16).padStart(2, '0')}`;
    lines.push(`    "${line}"`);
  }
  return lines.length ? lines.join('\n') : '    ""';
}

export const cppString = (text) => JSON.stringify(text);
