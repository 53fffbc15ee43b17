// Headless Chromium driven through its DevTools protocol over a pipe (no
// network port, no extra package): open a page at a screen size, touch it,
// read from it, take screenshots.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function findChromium() {
  if (process.env.UPDRAFT_CHROMIUM) return process.env.UPDRAFT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no Chromium found (scripts/setup installs Debian\'s chromium; UPDRAFT_CHROMIUM names another)');
}

export class Browser {
  // profile: a folder for the browser's data (IndexedDB among it); a fresh one when not given.
  static async launch({profile, extraArgs = []} = {}) {
    const b = new Browser();
    b.profile = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${b.profile}`,
      // WebGL 2 in software, as on a machine without a GPU.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      // Nothing but the page reaches the network.
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--disable-extensions', '--no-default-browser-check', '--mute-audio',
      '--autoplay-policy=user-gesture-required', '--disable-renderer-backgrounding',
      '--disable-background-timer-throttling', ...extraArgs, 'about:blank',
    ];
    // Its sandbox does not start as root; users are not root.
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    b.proc = spawn(findChromium(), args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    b.stderr = '';
    b.proc.stderr.on('data', (d) => { b.stderr += d; });
    b.nextId = 1;
    b.pending = new Map();
    b.listeners = [];
    let buffer = '';
    b.proc.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString();
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const msg = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (msg.id && b.pending.has(msg.id)) {
          const {resolve, reject} = b.pending.get(msg.id);
          b.pending.delete(msg.id);
          if (msg.error) reject(new Error(`${msg.error.message} (${msg.error.code})`));
          else resolve(msg.result);
        } else if (msg.method) {
          for (const l of b.listeners) l(msg);
        }
      }
    });
    b.exited = new Promise((resolve) => b.proc.on('exit', resolve));
    const targets = await b.send('Target.getTargets');
    const page = targets.targetInfos.find((t) => t.type === 'page');
    await b.attach(page.targetId);
    return b;
  }

  // Drives another page from now on (a window the browser opened, an installed app's).
  async attach(targetId) {
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    this.session = sessionId;
    this.targetId = targetId;
    await this.call('Page.enable');
    await this.call('Runtime.enable');
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }

  // A command to the page's session.
  call(method, params = {}) { return this.send(method, params, this.session); }

  on(fn) { this.listeners.push(fn); }

  // The page's size in CSS pixels; a phone's when `mobile` (touch, held
  // upright or turned by the size), with a notch and home bar where `insets`
  // ({top, right, bottom, left} CSS pixels) says.
  async setScreen(width, height, {mobile = false, scale = 1, insets = null} = {}) {
    const screenOrientation = width > height ? {type: 'landscapePrimary', angle: 90} : {type: 'portraitPrimary', angle: 0};
    await this.call('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: scale, mobile,
                                                           ...(mobile ? {screenOrientation} : {})});
    await this.call('Emulation.setTouchEmulationEnabled', {enabled: mobile, maxTouchPoints: mobile ? 5 : 1});
    if (insets) await this.call('Emulation.setSafeAreaInsetsOverride', {insets});
  }

  async navigate(url) {
    const session = this.session;
    const loaded = this.waitFor((m) => m.method === 'Page.loadEventFired' && m.sessionId === session);
    await this.call('Page.navigate', {url});
    await loaded;
  }

  async reload() {
    const session = this.session;
    const loaded = this.waitFor((m) => m.method === 'Page.loadEventFired' && m.sessionId === session);
    await this.call('Page.reload', {ignoreCache: true});
    await loaded;
  }

  waitFor(test, timeoutMs = 60000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('timed out waiting for the browser')), timeoutMs);
      this.listeners.push(function l(msg) {
        if (!test(msg)) return;
        clearTimeout(timer);
        resolve(msg);
      });
    });
  }

  // Evaluates an expression in the page (promises are awaited).
  async eval(expression) {
    const r = await this.call('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls an expression until it is truthy; a page between two loads is asked again.
  async until(expression, timeoutMs = 60000, everyMs = 100) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let v, error;
      try {
        v = await this.eval(expression);
      } catch (e) {
        error = e;
      }
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}${error ? ` (${error.message})` : ''}`);
      await new Promise((r) => setTimeout(r, everyMs));
    }
  }

  // A touch of one finger at CSS pixels (x, y): 'touchStart', 'touchEnd' or 'touchMove'.
  touch(type, x, y) {
    const points = type === 'touchEnd' ? [] : [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    return this.call('Input.dispatchTouchEvent', {type, touchPoints: points});
  }

  // The page as the screen shows it; `scale` of its device pixels when given.
  async screenshot(file, {scale = 0} = {}) {
    const clip = scale ? {...(await this.call('Page.getLayoutMetrics')).cssVisualViewport, scale} : null;
    const {data} = await this.call('Page.captureScreenshot', {format: 'png', ...(clip ? {clip: {x: clip.pageX, y: clip.pageY, width: clip.clientWidth, height: clip.clientHeight, scale}} : {})});
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  async close({keepProfile = false} = {}) {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch {}
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
    if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
    if (!keepProfile) fs.rmSync(this.profile, {recursive: true, force: true});
  }
}
