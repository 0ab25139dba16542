// Serves a built site (build/web/) on 127.0.0.1 for playing and for the browser tests.
//   node web/serve.js SITE_DIR [PORT]   (PORT 0 picks a free one; the address is printed)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

function serve(root, port, onListening) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(base, decodeURIComponent(url.pathname)));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile() || request.method !== 'GET') {
        response.writeHead(error ? 404 : 405).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      fs.createReadStream(file).pipe(response);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(server, server.address().port));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  serve(root, port, (server, actual) => {
    console.log(`formshift: serving ${root} at http://127.0.0.1:${actual}/ (Ctrl+C stops)`);
  });
}
