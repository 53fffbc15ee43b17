// Finishes the browser build's folder for serving (the build runs it after
// linking the game):
//   node tools/pack_page.mjs BUILD_WEB_DIR SW_TEMPLATE
// - sw.js, the service worker, from its template: the list of the page's own
//   files and a version named by their contents, so a deploy that changes any
//   of them is a new version with a cache of its own;
// - FILE.gz (gzip -9) and FILE.br (brotli 11) beside each of them, for static
//   hosts that send what the browser asks for (tests/web/serve.mjs does).
//   Pictures are compressed already and get none.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// What a start without the network needs, in the order a start asks for it.
export const PageFiles = [
  'index.html', 'app.js', 'updraft.js', 'updraft.wasm', 'updraft.data', 'manifest.json',
  'icon-192.png', 'icon-512.png', 'icon-maskable-192.png', 'icon-maskable-512.png',
];

export function versionOf(dir, files = PageFiles) {
  const hash = crypto.createHash('sha256');
  for (const f of files) {
    hash.update(`${f}\0`);
    hash.update(fs.readFileSync(path.join(dir, f)));
  }
  return hash.digest('hex').slice(0, 16);
}

export function writeWorker(dir, template, files = PageFiles) {
  const version = versionOf(dir, files);
  const text = fs.readFileSync(template, 'utf8')
    .replace("'@VERSION@'", JSON.stringify(version))
    .replace('@FILES@', JSON.stringify(files));
  fs.writeFileSync(path.join(dir, 'sw.js'), text);
  return version;
}

// Writes the compressed copies that are older than their file.
export function compress(dir, files) {
  for (const f of files) {
    if (f.endsWith('.png')) continue;
    const file = path.join(dir, f);
    const body = fs.readFileSync(file);
    const changed = fs.statSync(file).mtimeMs;
    const fresh = (copy) => fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= changed;
    if (!fresh(`${file}.gz`)) fs.writeFileSync(`${file}.gz`, zlib.gzipSync(body, {level: 9}));
    if (!fresh(`${file}.br`)) {
      fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync(body, {params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length}}));
    }
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, template] = process.argv.slice(2);
  if (!dir || !template) {
    console.error('usage: node pack_page.mjs BUILD_WEB_DIR SW_TEMPLATE');
    process.exit(2);
  }
  const missing = PageFiles.filter((f) => !fs.existsSync(path.join(dir, f)));
  if (missing.length) {
    console.error(`pack_page: ${dir} has no ${missing.join(', ')}`);
    process.exit(1);
  }
  const version = writeWorker(dir, template);
  compress(dir, [...PageFiles, 'sw.js']);
  console.log(`pack_page: version ${version}`);
}
