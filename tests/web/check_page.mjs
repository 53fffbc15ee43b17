// Plays the browser build in headless Chromium and keeps what it saw:
//   node check_page.mjs BUILD_DIR [OUT_DIR]
// 1. portrait 720x1280 (a phone, touch): the first 150 frames of the first
//    stage's script, then a screenshot (portrait.png, portrait.json);
// 2. landscape 1280x720: the whole first stage from its script to the
//    finish (stage.png, stage.json), and the save it leaves (save-1.json);
// 3. the page reloaded: the save is read back before the game writes
//    (save-2.json), then real touches make the hero jump (touch.png,
//    touch.json), and another tab in front pauses the game, which saves;
// 4. the browser's HttpFetch (fetch_probe.html), GETs and a POST, against answers of this server;
// 5. a browser without WebGL 2 is told so.
// The page's own faults (a stop with an error, no save) fail here; the
// pictures are checked against the game's scene by BrowserPageTest.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {Browser} from './browser.mjs';
import {Checks, pageArgs, readSave, runToEnd as runToEndOf, SavePath as savePath, sleep} from './checks.mjs';
import {serve} from './serve.mjs';

export const Dt = 1 / 60;
export const Seed = 11;
const here = path.dirname(fileURLToPath(import.meta.url));

const {build, out} = pageArgs('check_page.mjs', 'updraft.wasm');

const checks = new Checks();
const check = (ok, what) => checks.check(ok, what);
const runToEnd = (b, timeoutMs) => runToEndOf(b, checks, timeoutMs);

// What the fetch probe asks for.
const answers = {
  '/fetch/ok': (req, res) => res.writeHead(200, {'Content-Type': 'application/json'}).end('{"inapp_rate_level_android": 7}'),
  '/fetch/missing': (req, res) => res.writeHead(404).end('not here'),
  '/fetch/huge': (req, res) => res.writeHead(200).end('x'.repeat(200000)),
  '/fetch/slow': (req, res) => setTimeout(() => res.writeHead(200).end('late'), 3000),
  '/fetch/redirect': (req, res) => res.writeHead(302, {Location: '/fetch/ok'}).end(),
  // Takes only the collector's batch: a POST of JSON with the probe's body.
  '/fetch/batch': (req, res) => {
    let body = '';
    req.on('data', (c) => { body += c; });
    req.on('end', () => {
      const taken = req.method === 'POST' && req.headers['content-type'] === 'application/json' && body === '[{"n":1}]';
      res.writeHead(taken ? 204 : 400).end();
    });
  },
};
const fetchExpected = {
  'ok': {status: 200, bytes: 31, ok: true},
  'missing': {status: 404, bytes: 8, ok: false},
  'too long': {ok: false, bytes: 0, error: /longer than 1000 bytes/},
  'too slow': {status: 0, ok: false, error: /no answer within 300 ms/},
  'redirect': {status: 0, ok: false, error: /no answer/},
  'post': {status: 204, error: ''},
};

const server = await serve(build, 0, {'/first_stage.txt': path.join(here, 'first_stage.txt'), ...answers});
const base = `http://127.0.0.1:${server.address().port}/`;
const b = await Browser.launch();
const pageErrors = [];
b.on((m) => {
  if (m.method === 'Runtime.exceptionThrown') pageErrors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
});
const started = Date.now();
try {
  const script = `seed=${Seed}&dt=${Dt}&input=first_stage.txt&report=-`;

  await b.setScreen(720, 1280, {mobile: true});
  await b.navigate(`${base}?${script}&frames=150`);
  const portrait = await runToEnd(b, 120000);
  await b.screenshot(path.join(out, 'portrait.png'));
  fs.writeFileSync(path.join(out, 'portrait.json'), JSON.stringify(portrait.report, null, 1));
  check(portrait.report?.frames === 150, `portrait: ${portrait.report?.frames} frames, not 150`);
  check(portrait.report?.outcome === 'flying', `portrait: the hero is ${portrait.report?.outcome} at frame 150, not flying`);

  await b.setScreen(1280, 720, {mobile: true});
  await b.navigate(`${base}?${script}&seconds=25`);
  const stage = await runToEnd(b, 600000);
  await b.screenshot(path.join(out, 'stage.png'));
  fs.writeFileSync(path.join(out, 'stage.json'), JSON.stringify(stage.report, null, 1));
  const r = stage.report || {};
  check(r.outcome === 'stage_finished', `the first stage ended ${r.outcome}, not finished`);
  check(r.rings >= 5 && r.gems >= 20, `the first stage gave ${r.rings} rings and ${r.gems} crystals`);
  // The quit's save reaches IndexedDB.
  check(await b.until('Module.storageMounted', 5000), 'the save folder is not on IndexedDB');
  const synced = await b.until('Module.storageSynced > 0 && Module.storageSynced', 10000).catch(() => 0);
  check(synced > 0, 'no copy of the save into IndexedDB finished');
  const save1 = await readSave(b);
  fs.writeFileSync(path.join(out, 'save-1.json'), save1);
  check(save1.includes('first_start_day'), `the page saved no progress: "${save1}"`);

  // A reload of the page, this time without a script, its touches real ones.
  await b.eval(`history.replaceState(null, '', '?seed=${Seed}&seconds=5&report=-')`);
  await b.reload();
  await b.until('Module.gameState', 60000);
  const save2 = await readSave(b);
  fs.writeFileSync(path.join(out, 'save-2.json'), save2);
  check(save2 === save1, 'the save after the reload is not the one saved before it');
  const leftovers = await b.eval(`FS.readdir(${JSON.stringify(path.dirname(savePath))}).filter((f) => f.endsWith('.tmp'))`);
  check(leftovers.length === 0, `a half-made save was left: ${leftovers}`);
  await b.until('Module.gameState === "running"', 60000);
  await sleep(1500);  // the hero takes a press once it stands at the start
  await b.touch('touchStart', 640, 400);
  await sleep(250);
  await b.touch('touchEnd', 640, 400);
  // Another tab in front hides the page: the game pauses, and its save reaches IndexedDB.
  const syncedBefore = await b.eval('Module.storageSynced || 0');
  const {targetId} = await b.send('Target.createTarget', {url: 'about:blank'});
  const savedOnHide = await b.until(`Module.storageSynced > ${syncedBefore}`, 10000).catch(() => false);
  check(savedOnHide, 'hiding the page did not save the game into IndexedDB');
  await b.send('Target.closeTarget', {targetId});
  await b.call('Page.bringToFront');
  await b.until('document.visibilityState === "visible"', 10000);
  // Left in mid-flight, the run comes back paused: a tap resumes it.
  await sleep(500);
  await b.touch('touchStart', 640, 400);
  await sleep(100);
  await b.touch('touchEnd', 640, 400);
  const touched = await runToEnd(b, 120000);
  await b.screenshot(path.join(out, 'touch.png'));
  fs.writeFileSync(path.join(out, 'touch.json'), JSON.stringify(touched.report, null, 1));
  const outcome = touched.report?.outcome;
  check(outcome === 'flying' || outcome === 'crashed', `a touch did not start the flight: the hero is ${outcome}`);
  check(await b.eval('Module.audioState ? Module.audioState() : "none"') === 'running', 'the sound did not start on the first touch');

  await b.navigate(`${base}fetch_probe.html`);
  await b.until('Module.lines.includes("done")', 20000);
  const lines = (await b.eval('Module.lines')).filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  fs.writeFileSync(path.join(out, 'fetch.json'), JSON.stringify(lines, null, 1));
  for (const [name, want] of Object.entries(fetchExpected)) {
    const got = lines.find((l) => l.case === name);
    const ok = got && Object.entries(want).every(([k, v]) => (v instanceof RegExp ? v.test(got[k]) : got[k] === v));
    check(ok, `fetch "${name}": ${JSON.stringify(got)}`);
  }
} catch (e) {
  check(false, e.stack || String(e));
} finally {
  check(pageErrors.length === 0, `the page threw: ${pageErrors.join(' / ')}`);
  await b.close();
}

// 5. A browser without WebGL 2: the page says so instead of playing blind.
try {
  const plain = await Browser.launch({extraArgs: ['--disable-webgl2']});
  await plain.navigate(base);
  await plain.until('Module.gameState === "stopped"', 60000);
  const shown = await plain.eval('document.getElementById("status").textContent');
  check(/no window: .*WebGL 2/.test(shown), `without WebGL 2 the page shows "${shown}"`);
  await plain.close();
} catch (e) {
  check(false, e.stack || String(e));
}
server.close();
console.log(`browser pictures and reports in ${out} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
process.exit(checks.summary('web'));
