// Measures the browser build beside the desktop build, on this machine:
//   node measure_page.mjs BUILD_WEB_DIR [DESKTOP_BINARY] [--only PART,...]   (scripts/web --bench)
// - download: what the bundled server sends of each of the page's files to a
//   browser that takes no compression, gzip, or brotli (bytes on the wire);
// - first: the time from the start of the page's load to its first drawn
//   frame (three loads in fresh browsers); target 1.5 s;
// - slow: the same on a 9 Mbit/s link with 150 ms of latency (Chromium's
//   network emulation); target 4 s;
// - bare: the game's frame rate uncapped (max-fps=0, the browser's frame-rate
//   limit off) against a bare WebGL 2 full-screen page of the same size
//   (bare_webgl.html), in the same browser, in turn; target 0.30;
// - frames: frame rates and frame times (p50, p99) playing the first stage's
//   script for 10 s in real time, at 1280x720 and 720x1280: headless Chromium
//   with WebGL 2 in software, interleaved with the desktop build in a window
//   under Xvfb with Mesa's software OpenGL, the same seed and script;
// - ratio: the same in Chromium only, as a phone of 390x844 CSS pixels with
//   three device pixels to one, the canvas's pixel ratio capped at 1, 2 and 3
//   (?pixelratio=N), interleaved.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import http from 'node:http';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import {Browser} from '../../tests/web/browser.mjs';
import {serve} from '../../tests/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const args = process.argv.slice(2);
const onlyAt = args.indexOf('--only');
const parts = onlyAt >= 0 ? args.splice(onlyAt, 2)[1].split(',') : ['download', 'first', 'slow', 'bare', 'frames', 'ratio'];
const [build, desktopArg] = args;
const desktop = desktopArg || path.join(source, 'build/updraft');
const script = path.join(source, 'tests/web/first_stage.txt');
const seconds = 10;
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serve(build, 0, {'/first_stage.txt': script, '/bare_webgl.html': path.join(here, 'bare_webgl.html')});
const base = `http://127.0.0.1:${server.address().port}/`;

// The bytes of one answer of the server.
function served(name, encoding) {
  return new Promise((resolve, reject) => {
    http.get(`${base}${name}`, {headers: encoding ? {'Accept-Encoding': encoding} : {}}, (res) => {
      let bytes = 0;
      res.on('data', (c) => { bytes += c.length; });
      res.on('end', () => resolve({bytes, encoding: res.headers['content-encoding'] || 'none'}));
    }).on('error', reject);
  });
}

if (parts.includes('download')) {
  console.log('Download of the page as served (bytes on the wire)');
  const files = ['index.html', 'app.js', 'updraft.js', 'updraft.wasm', 'updraft.data', 'manifest.json', 'sw.js',
                 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png', 'icon-maskable-512.png'];
  const sums = [0, 0, 0];
  for (const name of files) {
    const row = [await served(name, ''), await served(name, 'gzip'), await served(name, 'gzip, deflate, br')];
    row.forEach((r, i) => { sums[i] += r.bytes; });
    console.log(`  ${name.padEnd(22)} ${row.map((r) => `${kb(r.bytes).padStart(10)} ${r.encoding.padEnd(4)}`).join(' ')}`);
  }
  console.log(`  ${'all'.padEnd(22)} ${sums.map((n) => `${kb(n).padStart(10)}     `).join(' ')}` +
              `  (${sums.map((n) => (n / 1e6).toFixed(2)).join(' / ')} MB)`);
  // A first visit: the page, then its service worker keeping every file.
  const before = server.sentBytes;
  const b = await Browser.launch();
  await b.setScreen(390, 844, {mobile: true, scale: 3});
  await b.navigate(`${base}?seed=11`);
  await b.until('navigator.serviceWorker.controller && Module.gameState === "running"', 60000);
  await b.until(`caches.keys().then((k) => caches.open(k[0])).then((c) => c.keys()).then((r) => r.length >= ${files.length - 1})`, 60000);
  await b.close();
  console.log(`  a first visit in Chromium, until its service worker has kept the page: ${kb(server.sentBytes - before)} sent`);
}

if (parts.includes('first')) {
  console.log('\nFrom the start of the load to the first drawn frame (1280x720, fresh browser)');
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const b = await Browser.launch();
    await b.setScreen(1280, 720);
    await b.navigate(`${base}?seed=11`);
    firsts.push(await b.until('Module.firstFrameMs', 60000, 20));
    await b.close();
  }
  console.log(`  p50 ${median(firsts).toFixed(0)} ms (runs: ${firsts.map((x) => x.toFixed(0)).join(', ')}; target 1500 ms)`);
}

// The page and every worker it starts (its service worker would otherwise
// download beside it at the machine's own speed) on the emulated link.
async function emulateLink(b, conditions) {
  b.on((m) => {
    if (m.method !== 'Target.attachedToTarget') return;
    const session = m.params.sessionId;
    const slowed = m.params.targetInfo.type === 'service_worker'
      ? b.send('Network.enable', {}, session).then(() => b.send('Network.emulateNetworkConditions', conditions, session))
      : Promise.resolve();
    slowed.catch(() => {}).then(() => b.send('Runtime.runIfWaitingForDebugger', {}, session)).catch(() => {});
  });
  await b.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true, flatten: true});
  await b.call('Network.enable');
  await b.call('Network.emulateNetworkConditions', conditions);
}

if (parts.includes('slow')) {
  console.log('\nThe same on a 9 Mbit/s link with 150 ms of latency (Chromium\'s network emulation)');
  const slow = [];
  for (let i = 0; i < 3; i++) {
    const b = await Browser.launch();
    await b.setScreen(1280, 720);
    await emulateLink(b, {offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8});
    await b.navigate(`${base}?seed=11`);
    slow.push(await b.until('Module.firstFrameMs', 120000, 20));
    await b.close();
  }
  console.log(`  p50 ${median(slow).toFixed(0)} ms (runs: ${slow.map((x) => x.toFixed(0)).join(', ')}; target 4000 ms)`);
}

// Frames a second of a page over `seconds` of wall time, its frame-rate limit off.
async function pageRate(url, counter, w, h) {
  const b = await Browser.launch({extraArgs: ['--disable-frame-rate-limit', '--disable-gpu-vsync']});
  await b.setScreen(w, h);
  await b.navigate(url);
  await b.until(counter + ' > 30', 120000, 50);  // loaded and drawing
  const f0 = await b.eval(counter), t0 = await b.eval('performance.now()');
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const f1 = await b.eval(counter), t1 = await b.eval('performance.now()');
  // A browser that was drawing flat out may still be writing its profile as it goes.
  await b.close().catch(() => {});
  return (f1 - f0) / ((t1 - t0) / 1000);
}

if (parts.includes('bare')) {
  console.log(`\nUncapped, ${seconds} s each, against a bare WebGL 2 page of the same size (in turn, two rounds)`);
  for (const [w, h] of [[1280, 720], [720, 1280]]) {
    const game = [], bare = [];
    for (let round = 0; round < 2; round++) {
      bare.push(await pageRate(`${base}bare_webgl.html`, 'window.frames', w, h));
      game.push(await pageRate(`${base}?seed=11&input=first_stage.txt&seconds=600&max-fps=0`, 'Module.framesDrawn', w, h));
    }
    const ratios = game.map((g, i) => g / bare[i]);
    console.log(`  ${`${w}x${h}`.padEnd(9)} game ${median(game).toFixed(1)} fps, bare ${median(bare).toFixed(1)} fps: ` +
      `${median(ratios).toFixed(2)} of the bare page (rounds: ${ratios.map((r) => r.toFixed(2)).join(', ')}; target 0.30)`);
  }
}

async function browserRun(w, h, {scale = 1, ratio = 0} = {}) {
  const b = await Browser.launch();
  await b.setScreen(w, h, {mobile: true, scale});
  await b.navigate(`${base}?seed=11&input=first_stage.txt&seconds=${seconds}&report=-${ratio ? `&pixelratio=${ratio}` : ''}`);
  await b.until('Module.gameState === "stopped"', 120000, 200);
  const text = await b.eval('Module.stdoutLines.join("\\n")');
  await b.close();
  return JSON.parse(text.slice(text.indexOf('{')));
}

function desktopRun(w, h) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-bench-'));
  const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1280x24', desktop, '--width', `${w}`, '--height', `${h}`,
    '--seed', '11', '--input', script, '--seconds', `${seconds}`, '--data-dir', data, '--report', '-'],
    {stdio: ['ignore', 'pipe', 'ignore']}).toString();
  fs.rmSync(data, {recursive: true, force: true});
  return JSON.parse(out.slice(out.indexOf('{')));
}

const row = (label, runs) => {
  const fps = runs.map((r) => r.frames / r.wall_time);
  console.log(`  ${label.padEnd(24)} ${median(fps).toFixed(1).padStart(6)} fps` +
    `   p50 ${median(runs.map((r) => r.frame_ms.p50)).toFixed(1)} ms   p99 ${median(runs.map((r) => r.frame_ms.p99)).toFixed(1)} ms` +
    `   (${runs.map((r) => `${r.frames} frames in ${r.wall_time.toFixed(1)} s`).join(', ')})`);
};

if (parts.includes('frames')) {
  console.log(`\nThe first stage, ${seconds} s in real time (fps: frames / wall time; frame times between frame starts)`);
  for (const [w, h] of [[1280, 720], [720, 1280]]) {
    const rows = {browser: [], desktop: []};
    for (let round = 0; round < 2; round++) {
      rows.desktop.push(desktopRun(w, h));
      rows.browser.push(await browserRun(w, h));
    }
    for (const [side, runs] of Object.entries(rows)) row(`${w}x${h} ${side}`, runs);
  }
}

if (parts.includes('ratio')) {
  console.log(`\nThe first stage, ${seconds} s in real time, 390x844 at 3 device pixels to a CSS pixel, the canvas capped at`);
  const rows = {1: [], 2: [], 3: []};
  for (let round = 0; round < 3; round++)
    for (const ratio of Object.keys(rows)) rows[ratio].push(await browserRun(390, 844, {scale: 3, ratio: Number(ratio)}));
  for (const [ratio, runs] of Object.entries(rows)) {
    const [w, h] = runs[0].screen?.size || [0, 0];
    row(`${ratio} (${w}x${h} pixels)`, runs);
  }
}
server.close();
