// Serves a folder on 127.0.0.1 only: the browser build for a person to play
// (scripts/web --serve) and for the page's tests.
//   node serve.mjs DIR [PORT]     (port 0: any free port, printed on stdout)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
};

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
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache'});
      res.end(body);
    });
  });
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
