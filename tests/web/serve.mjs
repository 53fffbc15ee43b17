// Serves a folder on 127.0.0.1 only: the browser build for a person to play
// (scripts/web --serve) and for the page's tests.
//   node serve.mjs DIR [PORT]     (port 0: any free port, printed on stdout)
// A browser that accepts brotli or gzip gets it: the build's FILE.br or
// FILE.gz beside a file when it is not older, else the file compressed here
// once. Pictures go as they are. Every answer names its file's version
// (ETag), so a browser that has it already, the service worker checking what
// the page has just downloaded among them, gets "not modified" and no bytes.
// server.sentBytes counts the bodies sent.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
};

// The encoding to send for an Accept-Encoding header: br before gzip, none
// for a browser that takes neither (or refuses them with q=0).
export function chooseEncoding(accept = '') {
  const taken = new Map();
  for (const part of accept.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    taken.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = (name) => (taken.has(name) ? taken.get(name) > 0 : taken.get('*') > 0);
  return ['br', 'gzip'].find(ok) || null;
}

const made = new Map();  // file, its time and encoding -> the compressed body
function encoded(file, stat, encoding, body) {
  const copy = `${file}.${encoding === 'br' ? 'br' : 'gz'}`;
  try {
    if (fs.statSync(copy).mtimeMs >= stat.mtimeMs) return fs.readFileSync(copy);
  } catch {}
  const key = `${file}\0${stat.mtimeMs}\0${encoding}`;
  if (!made.has(key)) {
    made.set(key, encoding === 'br'
      ? zlib.brotliCompressSync(body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 9}})
      : zlib.gzipSync(body, {level: 9}));
  }
  return made.get(key);
}

// Resolves to the server once it listens; `extra` maps paths to files outside
// DIR, or to handlers (req, res) of their own.
export function serve(dir, port = 0, extra = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = extra[url.pathname];
    if (typeof file === 'function') {
      file(req, res);
      return;
    }
    if (!file) {
      const rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
      file = path.join(root, path.normalize(rel));
      if (file !== root && !file.startsWith(root + path.sep)) {
        res.writeHead(403).end();
        return;
      }
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      const type = types[path.extname(file)] || 'application/octet-stream';
      const stat = fs.statSync(file);
      const headers = {'Content-Type': type, 'Cache-Control': 'no-cache'};
      let encoding = null;
      if (!type.startsWith('image/')) {
        headers['Vary'] = 'Accept-Encoding';
        encoding = chooseEncoding(req.headers['accept-encoding']);
        if (encoding) {
          body = encoded(file, stat, encoding, body);
          headers['Content-Encoding'] = encoding;
        }
      }
      headers['ETag'] = `"${stat.size.toString(36)}-${Math.round(stat.mtimeMs).toString(36)}-${encoding || 'raw'}"`;
      if (req.headers['if-none-match']?.split(/\s*,\s*/).includes(headers['ETag'])) {
        res.writeHead(304, {'ETag': headers['ETag'], 'Cache-Control': 'no-cache', ...(headers['Vary'] ? {'Vary': headers['Vary']} : {})}).end();
        return;
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      if (req.method !== 'HEAD') server.sentBytes += body.length;
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  server.sentBytes = 0;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port] = process.argv.slice(2);
  const server = await serve(dir || '.', Number(port ?? 8080));
  console.log(`Updraft is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
