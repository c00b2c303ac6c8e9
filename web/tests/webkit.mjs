// WebKit for the browser tests: Debian's WebKitGTK, driven through its
// WebDriver (WebKitWebDriver, started under its own Xvfb with xvfb-run)
// by plain W3C WebDriver commands.  A page here offers the part of
// puppeteer's Page the engine tests use: goto, reload, evaluate,
// waitForFunction, the keyboard, click, a screenshot and close.  Each
// page is a browser session of its own.
import {execFileSync, spawn} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {createServer} from 'node:net';

const kDriver = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const kBrowser = process.env.WEBKIT_BROWSER ||
                 '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebDriver's names for the keys the tests press.
const kKeys = {Enter: '\uE007', Backspace: '\uE003', Control: '\uE009', Space: ' ',
               Escape: '\uE00C'};

function keyValue(key) {
  if (kKeys[key]) return kKeys[key];
  const letter = key.match(/^Key([A-Z])$/);
  return letter ? letter[1].toLowerCase() : key;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function command(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: {'Content-Type': 'application/json'},
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) {
    throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error} ${answer.value?.message}`);
  }
  return answer.value;
}

class WebKitPage {
  constructor(base, id) {
    this.session = `${base}/session/${id}`;
    this.keyboard = {
      type: (text) => this.keys([...text].flatMap((ch) => [{type: 'keyDown', value: ch},
                                                           {type: 'keyUp', value: ch}])),
      press: (key) => this.keys([{type: 'keyDown', value: keyValue(key)},
                                 {type: 'keyUp', value: keyValue(key)}]),
      down: (key) => this.keys([{type: 'keyDown', value: keyValue(key)}], false),
      up: (key) => this.keys([{type: 'keyUp', value: keyValue(key)}]),
    };
  }

  send(method, path, body) {
    return command(this.session, method, path, body);
  }

  // Keys held down stay down across calls until released.
  async keys(actions, release = true) {
    await this.send('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
    if (release) await this.send('DELETE', '/actions');
  }

  goto(url) {
    return this.send('POST', '/url', {url});
  }

  reload() {
    return this.send('POST', '/refresh', {});
  }

  async setViewport({width, height}) {
    await this.send('POST', '/window/rect', {width, height});
  }

  evaluate(fn, ...args) {
    return this.run(fn, args, '');
  }

  // Runs fn in the page with the arguments; its result, or with asBoolean
  // only whether it is true (a result that is no plain value, such as the
  // terminal, cannot come back).
  async run(fn, args, asBoolean) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({value: ${asBoolean ? '!!value' : 'value'}}),
              (e) => done({error: String(e)}));`;
    const deadline = Date.now() + 10000;
    for (;;) {
      try {
        const result = await this.send('POST', '/execute/async', {script, args});
        if (result && 'error' in result) throw new Error(result.error);
        return result?.value;
      } catch (e) {
        // A page that is being replaced has no scripts to run yet.
        if (Date.now() > deadline || !/navigat|unload|context/i.test(String(e))) throw e;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  }

  async waitForFunction(fn, {timeout = 30000} = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      let value = false;
      try {
        value = await this.run(fn, args, true);
      } catch {
        // Not yet there (a page still loading).
      }
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`Waiting failed: ${timeout}ms exceeded (${fn})`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  $eval(selector, fn) {
    return this.evaluate(new Function('selector', `return (${fn})(document.querySelector(selector));`),
                         selector);
  }

  async click(selector) {
    const element = await this.send('POST', '/element', {using: 'css selector', value: selector});
    const id = Object.values(element)[0];
    await this.send('POST', `/element/${id}/click`, {});
  }

  async screenshot({path}) {
    writeFileSync(path, Buffer.from(await this.send('GET', '/screenshot'), 'base64'));
  }

  async close() {
    await this.send('DELETE', '');
  }
}

// WebKit's driver under an Xvfb of its own; the environment reaches the
// browser's web process (JSC_useSharedArrayBuffer=1 gives it Safari's
// SharedArrayBuffer).
export async function launchWebKit({env = {}} = {}) {
  const port = await freePort();
  const driver = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', kDriver, `--port=${port}`],
                       {detached: true, stdio: 'ignore', env: {...process.env, ...env}});
  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 20000;
  for (;;) {
    try {
      if ((await command(base, 'GET', '/status')).ready) break;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > deadline) throw new Error('WebKitWebDriver did not start');
    await new Promise((r) => setTimeout(r, 100));
  }
  const browser = {
    async newPage() {
      const session = await command(base, 'POST', '/session', {
        capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {
          binary: kBrowser, args: ['--automation'],
        }}},
      });
      return new WebKitPage(base, session.sessionId);
    },
  };
  // The driver goes, and with it its browsers; xvfb-run then stops its
  // Xvfb and removes its files.  Whatever is left of the group after a
  // while is stopped outright.
  const close = () => new Promise((resolve) => {
    if (driver.exitCode !== null || driver.signalCode !== null) return resolve();
    const timer = setTimeout(() => {
      try {
        process.kill(-driver.pid, 'SIGKILL');
      } catch {
        // Gone meanwhile.
      }
    }, 5000);
    driver.on('exit', () => {
      clearTimeout(timer);
      resolve();
    });
    try {
      const pid = execFileSync('pgrep', ['-P', String(driver.pid), '-x', 'WebKitWebDriver'])
        .toString().trim();
      process.kill(Number(pid), 'SIGTERM');
    } catch {
      process.kill(-driver.pid, 'SIGKILL');
    }
  });
  return {browser, close};
}
