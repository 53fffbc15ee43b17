// The Lighthouse audit of the served page as a phone (scripts/web --audit):
//   node tools/audit/audit.mjs BUILD_WEB_DIR MODULES_DIR [RUNS]
// The build is served on 127.0.0.1, compressed as tests/web/serve.mjs serves
// it; Debian's chromium runs headless with WebGL 2 in software and nothing
// but the page on the network; Lighthouse (from MODULES_DIR, installed by
// scripts/setup --web-audit) runs its phone profile, a mid-range phone on a
// slow 4G network with a processor four times slower, simulated, on
// performance, accessibility and best practices, RUNS times (3), fresh each
// time. Lighthouse 12 audits installability no more: Chrome's own verdict,
// which Lighthouse used to report, comes from the same browser
// (Page.getInstallabilityErrors) with the manifest it read and whether the
// service worker controls the page. Prints the medians and every audit that
// did not pass, and writes the reports into MODULES_DIR/reports/.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {Browser, findChromium} from '../../tests/web/browser.mjs';
import {serve} from '../../tests/web/serve.mjs';

const [build, modules, runsArg] = process.argv.slice(2);
if (!build || !modules || !fs.existsSync(path.join(modules, 'node_modules/lighthouse'))) {
  console.error('usage: node audit.mjs BUILD_WEB_DIR MODULES_DIR [RUNS] (MODULES_DIR: scripts/setup --web-audit DIR)');
  process.exit(2);
}
const runs = Number(runsArg || 3);
const load = (name, file) => import(pathToFileURL(path.join(modules, 'node_modules', name, file)).href);
const {default: lighthouse} = await load('lighthouse', 'core/index.js');
const chromeLauncher = await load('chrome-launcher', 'dist/index.js');
const reports = path.join(modules, 'reports');
fs.mkdirSync(reports, {recursive: true});

const server = await serve(build, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const categories = ['performance', 'accessibility', 'best-practices'];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const flags = [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--disable-extensions', '--no-default-browser-check', '--mute-audio',
];
if (process.getuid?.() === 0) flags.push('--no-sandbox');  // its sandbox does not start as root

const results = [];
try {
  for (let i = 0; i < runs; i++) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'updraft-audit-'));
    const chrome = await chromeLauncher.launch({chromePath: findChromium(), chromeFlags: flags, userDataDir: profile});
    try {
      const run = await lighthouse(url, {port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories});
      fs.writeFileSync(path.join(reports, `lighthouse-${i + 1}.json`), run.report);
      results.push(run.lhr);
    } finally {
      await chrome.kill();
      fs.rmSync(profile, {recursive: true, force: true});
    }
  }

  const lhr = results[0];
  console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor} (${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)}), ${runs} runs`);
  for (const c of categories) {
    const scores = results.map((r) => Math.round(r.categories[c].score * 100));
    console.log(`  ${lhr.categories[c].title.padEnd(16)} ${String(median(scores)).padStart(3)}   (runs: ${scores.join(', ')})`);
  }
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index']) {
    const values = results.map((r) => r.audits[id].numericValue);
    const unit = id === 'cumulative-layout-shift' ? '' : ' ms';
    console.log(`  ${lhr.audits[id].title.padEnd(26)} ${median(values).toFixed(unit ? 0 : 3)}${unit}`);
  }
  console.log('  Not passed (in any run):');
  const seen = new Set();
  for (const r of results) {
    for (const c of categories) {
      for (const ref of r.categories[c].auditRefs) {
        const a = r.audits[ref.id];
        if (ref.weight === 0 && a.scoreDisplayMode !== 'binary') continue;
        if (a.score === null || a.score >= 0.9 || seen.has(a.id)) continue;
        seen.add(a.id);
        console.log(`    ${c}: ${a.id}: ${a.title}${a.displayValue ? ` (${a.displayValue})` : ''}`);
      }
    }
  }

  // Installability, as Chrome itself judges it, on a phone's screen.
  const b = await Browser.launch();
  try {
    await b.setScreen(412, 823, {mobile: true, scale: 1.75});
    await b.navigate(url);
    const controlled = await b.until('navigator.serviceWorker.controller !== null', 60000).then(() => true, () => false);
    const {installabilityErrors} = await b.call('Page.getInstallabilityErrors');
    const manifest = await b.call('Page.getAppManifest');
    const m = JSON.parse(manifest.data || '{}');
    console.log('Installability (Chrome)');
    console.log(`  installability errors: ${installabilityErrors.length ? installabilityErrors.map((e) => e.errorId).join(', ') : 'none'}`);
    console.log(`  manifest: ${manifest.errors.length ? manifest.errors.map((e) => e.message).join('; ') : 'no errors'}; display ${m.display}, orientation ${m.orientation}, ` +
                `icons ${m.icons.map((icon) => `${icon.sizes}${icon.purpose === 'maskable' ? ' maskable' : ''}`).join(', ')}`);
    console.log(`  the service worker controls the page after its first load: ${controlled ? 'yes' : 'no'}`);
  } finally {
    await b.close();
  }
} finally {
  server.close();
}
console.log(`reports in ${reports}`);
