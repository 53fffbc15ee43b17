// The browser build as a phone's installed app, in headless Chromium:
//   node check_app.mjs BUILD_DIR [OUT_DIR]
// 0. the server sends the build's brotli or gzip copy to a browser that
//    takes it, the file as it is otherwise and for pictures, and nothing for
//    a file the browser has;
// 1. installable: the manifest parses and names its icons at their sizes,
//    Chrome finds nothing against installing it, the service worker
//    controls the page; then it is installed;
// 2. a newer version (B) on the server while a run of A goes on: B waits
//    and A plays on;
// 3. the server gone, the installed app started: B takes over at this
//    start, plays the first stage's script without the network and saves,
//    the save of A still there;
// 4. a phone, 390x844 at three device pixels to a CSS pixel with a notch
//    and a home bar: the start upright and turned (installed-*.png), a
//    touch starts the flight, a long touch and a double tap neither scroll
//    nor zoom nor select, turning the phone mid-run keeps the run and lays
//    it out again, the page hidden and shown again quiets and restarts the
//    sound, the screen is kept awake and the phone vibrates.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import zlib from 'node:zlib';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {Browser} from './browser.mjs';
import {Checks, pageArgs, readSave, runToEnd, sleep} from './checks.mjs';
import {serve} from './serve.mjs';
import {PageFiles, compress, writeWorker} from '../../tools/pack_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const template = path.join(here, '../../src/platform/web/sw.js');
const {build, out} = pageArgs('check_app.mjs', 'sw.js');
const checks = new Checks();
const check = (ok, what) => checks.check(ok, what);

// The site: the build's files (the large ones linked), then version B, whose
// script says it is B.
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-site-'));
for (const f of fs.readdirSync(build)) {
  if (![...PageFiles, 'sw.js'].some((p) => f === p || f.startsWith(`${p}.`))) continue;
  if (f.startsWith('updraft.wasm') || f.startsWith('updraft.data')) fs.symlinkSync(path.resolve(build, f), path.join(site, f));
  else fs.copyFileSync(path.join(build, f), path.join(site, f));
}
fs.copyFileSync(path.join(here, 'first_stage.txt'), path.join(site, 'first_stage.txt'));
const versionA = writeWorker(site, template);
function deployB() {
  for (const f of ['updraft.js.gz', 'updraft.js.br']) fs.rmSync(path.join(site, f), {force: true});
  fs.appendFileSync(path.join(site, 'updraft.js'), '\nself.updraftVariant = "B";\n');
  const v = writeWorker(site, template);
  compress(site, [...PageFiles, 'sw.js']);
  return v;
}

let server = await serve(site, 0);
const port = server.address().port;
const origin = `http://127.0.0.1:${port}`;
const base = `${origin}/`;
async function stopServer() {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}

// The installed app's window: a page of its own (PWA.launch names another target of it).
async function appWindow(tab) {
  for (const end = Date.now() + 10000; Date.now() < end; await sleep(100)) {
    const {targetInfos} = await b.send('Target.getTargets');
    const page = targetInfos.find((t) => t.type === 'page' && t.targetId !== tab && t.url.startsWith(base));
    if (page) return page.targetId;
  }
  throw new Error('the installed app opened no window');
}

// One answer of the server: its status, encoding, ETag and body as sent.
function get(name, headers) {
  return new Promise((resolve, reject) => {
    http.get(`${base}${name}`, {headers}, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => resolve({status: res.statusCode, encoding: res.headers['content-encoding'] || 'none',
                                   etag: res.headers.etag, body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}
const unpack = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b};

const script = 'seed=11&dt=0.016666666666666666&input=first_stage.txt&report=-';
const notch = {top: 47, bottom: 34, left: 0, right: 0};
const b = await Browser.launch();
const pageErrors = [];
b.on((m) => {
  if (m.method === 'Runtime.exceptionThrown') pageErrors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
});
const started = Date.now();
const phase = (name) => console.log(`${name}: ${((Date.now() - started) / 1000).toFixed(1)} s`);
try {
  // 0. What the server sends.
  const wasm = fs.readFileSync(path.join(site, 'updraft.wasm'));
  for (const [accept, want] of [['gzip, deflate, br, zstd', 'br'], ['gzip', 'gzip'], ['', 'none'], ['br;q=0, gzip;q=0', 'none'], ['*', 'br']]) {
    const r = await get('updraft.wasm', {'Accept-Encoding': accept});
    const same = r.status === 200 && r.encoding === want && unpack[want](r.body).equals(wasm);
    check(same && (want === 'none' || r.body.length < wasm.length * 0.4),
          `Accept-Encoding "${accept}": ${r.status} ${r.encoding}, ${r.body.length} bytes for ${wasm.length}`);
  }
  const icon = await get('icon-512.png', {'Accept-Encoding': 'br'});
  check(icon.encoding === 'none' && icon.body.length === fs.statSync(path.join(site, 'icon-512.png')).size, `a picture went ${icon.encoding}`);
  const cached = await get('updraft.wasm', {'Accept-Encoding': 'br', 'If-None-Match': (await get('updraft.wasm', {'Accept-Encoding': 'br'})).etag});
  check(cached.status === 304 && cached.body.length === 0, `a file the browser has came again: ${cached.status}, ${cached.body.length} bytes`);

  await b.send('Browser.grantPermissions', {origin, permissions: ['wakeLockScreen']});
  await b.setScreen(360, 640, {mobile: true});

  // 1. The first visit: the worker keeps version A.
  await b.navigate(`${base}?${script}&frames=30`);
  await runToEnd(b, checks, 60000);
  check(await b.until('navigator.serviceWorker.controller !== null', 30000).catch(() => false), 'no service worker controls the page');
  const manifest = await b.eval('fetch("manifest.json").then((r) => r.json())');
  check(manifest.name === 'Updraft' && ['fullscreen', 'standalone'].includes(manifest.display) && manifest.orientation === 'any' &&
        /^#[0-9A-F]{6}$/i.test(manifest.theme_color) && /^#[0-9A-F]{6}$/i.test(manifest.background_color),
        `the manifest: ${JSON.stringify(manifest)}`);
  for (const want of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']])
    check(manifest.icons.some((i) => i.sizes === want[0] && i.purpose === want[1]), `the manifest has no ${want.join(' ')} icon`);
  for (const icon of manifest.icons) {
    const size = await b.eval(`new Promise((ok, no) => { const i = new Image(); i.onload = () => ok(i.naturalWidth + 'x' + i.naturalHeight); i.onerror = () => ok('none'); i.src = ${JSON.stringify(icon.src)}; })`);
    check(size === icon.sizes, `${icon.src} is ${size}, not ${icon.sizes}`);
  }
  const {installabilityErrors} = await b.call('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `Chrome would not install it: ${JSON.stringify(installabilityErrors)}`);
  const kept = await b.eval('caches.keys()');
  check(kept.length === 1 && kept[0] === `updraft-${versionA}`, `the caches are ${kept}, not updraft-${versionA}`);
  await b.call('PWA.install', {manifestId: base});

  phase('installed');
  // 2. A run of A, the script now kept by the worker; B arrives meanwhile.
  await b.navigate(`${base}?${script}&frames=300`);
  await b.until('Module.gameState === "running"', 60000);
  await b.eval('window.marker = "A is running"');
  const versionB = deployB();
  await b.eval('navigator.serviceWorker.getRegistration().then((r) => r.update())');
  check(await b.until('navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)', 30000).catch(() => false),
        'version B did not install beside A');
  const during = await b.eval('({marker: window.marker, variant: self.updraftVariant || "A", state: Module.gameState, version: updraftApp.version})');
  check(during.marker && during.variant === 'A' && during.version === versionA, `B took over during a run of A: ${JSON.stringify(during)}`);
  const runA = await runToEnd(b, checks, 120000);
  check(runA.report?.outcome === 'flying', `A's run ended ${runA.report?.outcome}`);
  await b.until('Module.storageSynced > 0', 10000).catch(() => false);
  const saveA = JSON.parse((await readSave(b)) || '{}');
  check(saveA.first_start_day, `A saved no progress: ${JSON.stringify(saveA)}`);

  phase('A played on');
  // 3. No network; the installed app starts.
  await stopServer();
  // The tab leaves the site first, so the app's page is the only one open.
  const tab = b.targetId;
  await b.navigate('about:blank');
  await b.call('PWA.launch', {manifestId: base, url: `${base}?${script}&seconds=25`});
  const targetId = await appWindow(tab);
  await b.attach(targetId);
  await b.send('Target.closeTarget', {targetId: tab});
  await b.setScreen(360, 640, {mobile: true});
  await b.until('self.updraftVariant === "B" && updraftApp.version', 60000).catch(() => false);
  const app = await b.eval('({variant: self.updraftVariant || "A", version: updraftApp.version})');
  check(app.variant === 'B' && app.version === versionB, `the start after B came runs ${JSON.stringify(app)}, not B ${versionB}`);
  const offline = await runToEnd(b, checks, 300000);
  fs.writeFileSync(path.join(out, 'offline.json'), JSON.stringify(offline.report, null, 1));
  check(offline.report?.outcome === 'stage_finished', `offline the first stage ended ${offline.report?.outcome}, not finished`);
  check(await b.until('Module.storageSynced > 0', 10000).catch(() => false), 'offline the game saved nothing into IndexedDB');
  const saveB = JSON.parse((await readSave(b)) || '{}');
  check(saveB.first_start_day === saveA.first_start_day, `B's save is not A's: ${JSON.stringify(saveB)} after ${JSON.stringify(saveA)}`);
  const keptB = await b.eval('caches.keys()');
  check(keptB.length === 1 && keptB[0] === `updraft-${versionB}`, `after the update the caches are ${keptB}`);

  phase('offline start');
  // 4. The phone, still offline.
  await b.setScreen(390, 844, {mobile: true, scale: 3, insets: notch});
  await b.navigate(`${base}?seed=11&seconds=11&report=-`);
  await b.until('Module.gameState === "running"', 60000);
  await sleep(1500);  // the main menu up, the hero at the start
  await b.screenshot(path.join(out, 'installed-portrait.png'), {scale: 0.5});  // half the phone's pixels
  const upright = await b.eval('[Module.canvas.width, Module.canvas.height, Module.safeArea.top, Module.safeArea.bottom]');
  check(upright.join() === '780,1688,47,34', `upright the canvas and insets are ${upright}, not 780x1688 (at most 2 pixels to a CSS pixel) and 47/34`);
  await b.setScreen(844, 390, {mobile: true, scale: 3, insets: {top: 0, bottom: 21, left: 47, right: 47}});
  await sleep(1000);
  await b.screenshot(path.join(out, 'installed-landscape.png'), {scale: 0.5});

  await b.eval(`window.seen = {menus: 0}; addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) seen.menus++; })`);
  const still = 'JSON.stringify({scale: visualViewport.scale, x: scrollX, y: scrollY, top: visualViewport.offsetTop, left: visualViewport.offsetLeft, selected: String(getSelection())})';
  const before = await b.eval(still);
  await b.touch('touchStart', 422, 195);  // the flight starts
  await sleep(200);
  await b.touch('touchEnd', 422, 195);
  await sleep(400);
  await b.touch('touchStart', 422, 195);
  await sleep(900);  // a long touch: the hero climbs
  await b.touch('touchMove', 422, 120);
  await b.touch('touchEnd', 422, 120);
  for (let i = 0; i < 2; i++) {
    await b.touch('touchStart', 300, 300);
    await b.touch('touchEnd', 300, 300);
    await sleep(80);
  }
  await sleep(300);
  const after = await b.eval(still);
  check(after === before, `a long touch and a double tap moved the page: ${before} then ${after}`);
  check(await b.eval('seen.menus') === 0, 'a long touch opened a menu');
  check(await b.eval('updraftApp.awake') === true, 'the screen is not kept awake during the run');
  check(await b.eval('Module.vibrations > 0'), 'the climb made the phone vibrate no time');

  // Turned upright mid-run: the same run goes on, laid out anew.
  await b.eval('window.marker = "the run before the turn"');
  await b.setScreen(390, 844, {mobile: true, scale: 3, insets: notch});
  await b.until('Module.canvas.height === 1688', 5000).catch(() => false);
  // Another app in front: the sound goes quiet; back, it plays again.
  const {targetId: other} = await b.send('Target.createTarget', {url: 'about:blank'});
  const quiet = await b.until('Module.audioState() === "suspended"', 5000).catch(() => false);
  await b.send('Target.closeTarget', {targetId: other});
  await b.call('Page.bringToFront');
  const again = await b.until('Module.audioState() === "running"', 5000).catch(() => false);
  check(quiet && again, `hidden the sound was ${quiet ? 'quiet' : 'on'}, shown again it was ${again ? 'on' : 'off'}`);
  check(await b.until('updraftApp.awake', 5000).catch(() => false), 'the screen is not kept awake after the page came back');
  // Left in mid-flight, the run comes back paused: a tap resumes it.
  await sleep(500);
  await b.touch('touchStart', 195, 422);
  await sleep(100);
  await b.touch('touchEnd', 195, 422);
  phase('phone checks');
  const phone = await runToEnd(b, checks, 120000);
  fs.writeFileSync(path.join(out, 'phone.json'), JSON.stringify(phone.report, null, 1));
  await b.screenshot(path.join(out, 'phone-end.png'), {scale: 0.5});
  const r = phone.report || {};
  check(await b.eval('window.marker') === 'the run before the turn', 'turning the phone loaded the page again');
  check(['flying', 'crashed'].includes(r.outcome), `the run after the turn ended ${r.outcome}`);
  check(JSON.stringify(r.screen) === JSON.stringify({size: [780, 1688], safe_area: [0, 94, 0, 68]}),
        `the game ended on the screen ${JSON.stringify(r.screen)}, not upright with the notch`);
} catch (e) {
  check(false, e.stack || String(e));
} finally {
  check(pageErrors.length === 0, `the page threw: ${pageErrors.join(' / ')}`);
  await b.close();
  if (server.listening) await stopServer();
  fs.rmSync(site, {recursive: true, force: true});
}
console.log(`installed app's pictures and reports in ${out} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
process.exit(checks.summary('app'));
