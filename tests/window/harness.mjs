// Drives the built program through WebKitWebDriver: starts the driver and a
// session on the program with HOME and XDG_CONFIG_HOME in a temporary folder,
// runs scripts in the page, finds and clicks elements, and cleans up every
// process it started. Needs a display (run under xvfb-run).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

export const DRIVER = process.env.MIRVANE_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
export const PROGRAM = process.env.MIRVANE_PROGRAM;
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The direct and further children of a process, from /proc.
export function descendants(pid) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      parents.set(Number(name), ppid);
    } catch {
      // The process ended while we looked.
    }
  }
  const found = [];
  const walk = (parent) => {
    for (const [child, ppid] of parents)
      if (ppid === parent) {
        found.push(child);
        walk(child);
      }
  };
  walk(pid);
  return found;
}

// Today's date as the page and the store write it: local, "%Y-%m-%d".
export function localToday() {
  const now = new Date();
  const pad = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

export const isAlive = (pid) => {
  try {
    process.kill(pid, 0);
    return !readFileSync(`/proc/${pid}/stat`, 'utf8').includes(') Z ');
  } catch {
    return false;
  }
};

export class WebDriverError extends Error {}

export class Session {
  constructor(driver, port, id, home) {
    this.driver = driver;
    this.port = port;
    this.id = id;
    this.home = home;
  }

  // Starts the driver and a session on the program. Options: program (path),
  // env (extra variables), home (a folder to reuse).
  static async start({ program = PROGRAM, env = {}, home } = {}) {
    if (!program) throw new Error('MIRVANE_PROGRAM names no program');
    const ownHome = home === undefined;
    home ??= mkdtempSync(join(tmpdir(), 'mirvane-window-'));
    const port = await freePort();
    const driver = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
      env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), ...env },
      stdio: ['ignore', 'ignore', 'pipe'],
      detached: true,
    });
    let driverLog = '';
    driver.stderr.on('data', (chunk) => (driverLog += chunk));
    const session = new Session(driver, port, null, home);
    session.ownHome = ownHome;
    try {
      await session.#waitForDriver();
      const answer = await session.request('POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: program, args: [] } } },
      });
      session.id = answer.sessionId;
    } catch (error) {
      await session.quit();
      throw new Error(`${error.message}\n${driverLog}`);
    }
    return session;
  }

  async #waitForDriver() {
    for (let i = 0; i < 100; i++) {
      try {
        const status = await this.request('GET', '/status');
        if (status.ready !== false) return;
      } catch {
        // Not listening yet.
      }
      await sleep(50);
    }
    throw new Error('WebKitWebDriver did not start');
  }

  async request(method, path, body) {
    const response = await fetch(`http://127.0.0.1:${this.port}${path}`, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok || answer.value?.error)
      throw new WebDriverError(`${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
  }

  command(method, path, body) {
    return this.request(method, `/session/${this.id}${path}`, body);
  }

  // The script is a function body; arguments arrive in `arguments`.
  execute(script, ...args) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  // The last argument of the body is the callback that gives the result.
  executeAsync(script, ...args) {
    return this.command('POST', '/execute/async', { script, args });
  }

  // Runs an async function body in the page and gives its result, or throws
  // with the value the page rejected with.
  async evaluate(body, ...args) {
    const answer = await this.executeAsync(
      `const done = arguments[arguments.length - 1];
       (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
         .then((value) => done({ settled: 'resolved', value }),
               (reason) => done({ settled: 'rejected', reason: reason instanceof Error ? String(reason) : reason }));`,
      ...args,
    );
    if (answer.settled === 'rejected')
      throw Object.assign(new Error(String(answer.reason)), { value: answer.reason });
    return answer.value;
  }

  async waitFor(body, { timeout = 10000, interval = 50 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.execute(body);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for: ${body}`);
      await sleep(interval);
    }
  }

  // Waits until the page has loaded, its scripts have stopped fetching and
  // the bridge is there, so that what a test sets is not overwritten by the
  // page's own start-up.
  async waitForPage({ quiet = 400 } = {}) {
    await this.waitFor('return document.readyState === "complete" && !!window.mirvane');
    let count = -1;
    for (let stable = 0; stable < quiet; stable += 100) {
      const now = await this.execute('return performance.getEntriesByType("resource").length');
      if (now !== count) stable = 0;
      count = now;
      await sleep(100);
    }
  }

  async find(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return found[ELEMENT];
  }

  click(element) {
    return this.command('POST', `/element/${element}/click`, {});
  }

  sendKeys(element, text) {
    return this.command('POST', `/element/${element}/value`, { text });
  }

  actions(actions) {
    return this.command('POST', '/actions', { actions });
  }

  title() {
    return this.command('GET', '/title');
  }

  url() {
    return this.command('GET', '/url');
  }

  // Sets the window's size and waits until the page has been laid out at it.
  async resize(width, height) {
    await this.command('POST', '/window/rect', { width, height });
    await this.waitFor(`return innerWidth === ${width} && innerHeight === ${height}`);
    await this.evaluate('await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));');
  }

  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  // The program's processes (UI, web and network processes), children of the driver.
  programPids() {
    return this.driver.pid ? descendants(this.driver.pid) : [];
  }

  // Closes the window the way a user's close request does.
  closeWindow() {
    return this.command('DELETE', '/window').catch((error) => {
      if (!(error instanceof WebDriverError)) throw error;
    });
  }

  // Ends the session, the driver and whatever it started, and removes the
  // temporary home unless it was given.
  async quit({ keepHome = false } = {}) {
    const started = this.programPids();
    if (this.id) {
      await this.request('DELETE', `/session/${this.id}`).catch(() => {});
      this.id = null;
    }
    const pids = [...started, this.driver.pid].filter(Boolean);
    for (let i = 0; i < 40 && pids.some(isAlive); i++) await sleep(50);
    for (const pid of pids.reverse()) if (isAlive(pid)) process.kill(pid, 'SIGKILL');
    if (this.ownHome && !keepHome) rmSync(this.home, { recursive: true, force: true });
  }
}

// Runs a program directly (no driver) and gives its exit code and output.
export function runProgram(program, { env = {}, timeout = 15000 } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'mirvane-run-'));
  return new Promise((resolve, reject) => {
    const child = spawn(program, [], {
      env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), ...env },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (c) => (stdout += c));
    child.stderr.on('data', (c) => (stderr += c));
    const timer = setTimeout(() => child.kill('SIGKILL'), timeout);
    child.on('error', reject);
    child.on('close', (code, signal) => {
      clearTimeout(timer);
      rmSync(home, { recursive: true, force: true });
      resolve({ code, signal, stdout, stderr });
    });
  });
}
