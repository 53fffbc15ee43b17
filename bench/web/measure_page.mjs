// Measures the browser build beside the desktop build, on this machine:
//   node measure_page.mjs BUILD_WEB_DIR [DESKTOP_BINARY]   (scripts/web --bench)
// - the page's download: wasm, JavaScript and data, raw, gzip -9 and brotli;
// - the time from the start of the page's load to its first drawn frame
//   (three loads in fresh browsers);
// - the same on a 9 Mbit/s link with 150 ms of latency (Chromium's network
//   emulation), three loads in fresh browsers; targets 1.5 s and 4 s;
// - the game's frame rate uncapped (max-fps=0, the browser's frame-rate limit
//   off) against a bare WebGL 2 full-screen page of the same size
//   (bare_webgl.html), both in the same browser, in turn: target 0.30;
// - frame rates and frame times (p50, p99) playing the first stage's script
//   for 10 s in real time, at 1280x720 and 720x1280: headless Chromium with
//   WebGL 2 in software, interleaved with the desktop build in a window under
//   Xvfb with Mesa's software OpenGL, the same seed and script.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import {Browser} from '../../tests/web/browser.mjs';
import {serve} from '../../tests/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const [build, desktopArg] = process.argv.slice(2);
const desktop = desktopArg || path.join(source, 'build/updraft');
const script = path.join(source, 'tests/web/first_stage.txt');
const seconds = 10;
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

console.log('Download of the page');
let raw = 0, gz = 0, br = 0;
for (const name of ['index.html', 'updraft.js', 'updraft.wasm', 'updraft.data']) {
  const body = fs.readFileSync(path.join(build, name));
  const g = zlib.gzipSync(body, {level: 9}).length;
  const b = zlib.brotliCompressSync(body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  raw += body.length; gz += g; br += b;
  console.log(`  ${name.padEnd(14)} ${kb(body.length).padStart(10)} raw ${kb(g).padStart(10)} gzip ${kb(b).padStart(10)} brotli`);
}
console.log(`  ${'all'.padEnd(14)} ${kb(raw).padStart(10)} raw ${kb(gz).padStart(10)} gzip ${kb(br).padStart(10)} brotli`);

const server = await serve(build, 0, {'/first_stage.txt': script, '/bare_webgl.html': path.join(here, 'bare_webgl.html')});
const base = `http://127.0.0.1:${server.address().port}/`;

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

console.log('\nThe same on a 9 Mbit/s link with 150 ms of latency (Chromium\'s network emulation)');
const slow = [];
for (let i = 0; i < 3; i++) {
  const b = await Browser.launch();
  await b.setScreen(1280, 720);
  await b.call('Network.enable');
  await b.call('Network.emulateNetworkConditions',
    {offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8});
  await b.navigate(`${base}?seed=11`);
  slow.push(await b.until('Module.firstFrameMs', 120000, 20));
  await b.close();
}
console.log(`  p50 ${median(slow).toFixed(0)} ms (runs: ${slow.map((x) => x.toFixed(0)).join(', ')}; target 4000 ms)`);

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

async function browserRun(w, h) {
  const b = await Browser.launch();
  await b.setScreen(w, h, {mobile: true});
  await b.navigate(`${base}?seed=11&input=first_stage.txt&seconds=${seconds}&report=-`);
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

console.log(`\nThe first stage, ${seconds} s in real time (fps: frames / wall time; frame times between frame starts)`);
for (const [w, h] of [[1280, 720], [720, 1280]]) {
  const rows = {browser: [], desktop: []};
  for (let round = 0; round < 2; round++) {
    rows.desktop.push(desktopRun(w, h));
    rows.browser.push(await browserRun(w, h));
  }
  for (const [side, runs] of Object.entries(rows)) {
    const fps = runs.map((r) => r.frames / r.wall_time);
    console.log(`  ${`${w}x${h}`.padEnd(9)} ${side.padEnd(8)} ${median(fps).toFixed(1).padStart(6)} fps` +
      `   p50 ${median(runs.map((r) => r.frame_ms.p50)).toFixed(1)} ms   p99 ${median(runs.map((r) => r.frame_ms.p99)).toFixed(1)} ms` +
      `   (${runs.map((r) => `${r.frames} frames in ${r.wall_time.toFixed(1)} s`).join(', ')})`);
  }
}
server.close();
