// Starts the program and the bare window in turns and measures, for each, the
// time from exec to the page's first answered command and the summed PSS of
// its processes (UI, web and network) once the page has settled.
//   node run_window_bench.mjs <program> <bare window> <front-end folder> [rounds]
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { descendants, isAlive } from '../../tests/window/harness.mjs';

const [program, bare, frontend, roundsText = '9'] = process.argv.slice(2);
const rounds = Number(roundsText);
const SETTLE_MS = 1500;

const pssKiB = (pid) => {
  try {
    const match = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
};

async function measure(command, args) {
  const home = mkdtempSync(join(tmpdir(), 'mirvane-bench-'));
  const start = process.hrtime.bigint();
  const child = spawn(command, args, {
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config') },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const answered = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`${command}: no answered command`)), 30000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /first-answer (\d+)/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve(BigInt(match[1]));
      }
    });
    child.on('exit', () => reject(new Error(`${command} ended early`)));
  });
  await sleep(SETTLE_MS);
  const pids = [child.pid, ...descendants(child.pid)];
  const pss = pids.reduce((sum, pid) => sum + pssKiB(pid), 0);
  for (const pid of pids.reverse()) if (isAlive(pid)) process.kill(pid, 'SIGKILL');
  await new Promise((resolve) => (child.exitCode !== null || child.signalCode ? resolve() : child.once('close', resolve)));
  rmSync(home, { recursive: true, force: true });
  return { ms: Number(answered - start) / 1e6, mib: pss / 1024, processes: pids.length };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const results = { mirvane: [], bare: [] };
await measure(program, []); // warms the file cache for both
await measure(bare, [frontend]);
for (let round = 0; round < rounds; round++) {
  const order = round % 2 ? ['bare', 'mirvane'] : ['mirvane', 'bare'];
  for (const name of order)
    results[name].push(name === 'mirvane' ? await measure(program, []) : await measure(bare, [frontend]));
}

const row = (name) => {
  const ms = median(results[name].map((r) => r.ms));
  const mib = median(results[name].map((r) => r.mib));
  return { name, ms, mib, processes: results[name][0].processes };
};
const mine = row('mirvane');
const base = row('bare');
console.log(`rounds: ${rounds}, medians; page from ${frontend}`);
console.log('window        exec to first answer   summed PSS   processes');
for (const r of [mine, base])
  console.log(`${r.name.padEnd(13)} ${r.ms.toFixed(0).padStart(10)} ms        ${r.mib.toFixed(1).padStart(7)} MiB   ${r.processes}`);
console.log(`ratio (mirvane / bare): time ${(mine.ms / base.ms).toFixed(2)}x, memory ${(mine.mib / base.mib).toFixed(2)}x`);
