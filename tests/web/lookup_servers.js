// Country-lookup servers for the browser tests of the game's web requests: each answers on
// 127.0.0.1, on a port of its own (the game's lookup host is a host name with no path), in one way,
// and counts the requests it got. The game's page is on another port, so a server grants it the
// answer with a cross-origin header unless it is the one that does not.
'use strict';
const http = require('http');

const CAP = 64 * 1024;  // the game's size cap for an answer

// A JSON answer naming a country, padded with spaces to exactly `size` bytes when given.
function countryJson(code, size = 0) {
  const text = JSON.stringify({ countryCode: code });
  return size ? text + ' '.repeat(size - text.length) : text;
}

const cors = { 'Access-Control-Allow-Origin': '*' };

// How each server answers GET /json/.
const behaviours = {
  country: (res) => res.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end(countryJson('DE')),
  'at-cap': (res) => res.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end(countryJson('DE', CAP)),
  'over-cap': (res) => res.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end(countryJson('DE', CAP + 1)),
  // No Content-Length: the size shows only as the bytes come.
  'over-cap-unsized': (res) => {
    res.writeHead(200, { ...cors, 'Content-Type': 'application/json', 'Transfer-Encoding': 'chunked' });
    res.end(countryJson('DE', 4 * CAP));
  },
  missing: (res) => res.writeHead(404, cors).end('no such page'),
  'no-cors': (res) => res.writeHead(200, { 'Content-Type': 'application/json' }).end(countryJson('DE')),
  'to-file': (res) => res.writeHead(302, { ...cors, Location: 'file:///etc/hostname' }).end(),
  // Takes the request and never answers; the connection stays open until the server closes.
  silent: () => {},
};

// Starts one server per behaviour: {name: {host, requests(), paths}} and close().
async function startLookupServers() {
  const servers = {};
  for (const [name, answer] of Object.entries(behaviours)) {
    const entry = { paths: [], sockets: new Set() };
    entry.server = http.createServer((req, res) => {
      entry.paths.push(req.url);
      answer(res);
    });
    entry.server.on('connection', (socket) => {
      entry.sockets.add(socket);
      socket.on('close', () => entry.sockets.delete(socket));
    });
    await new Promise((resolve) => entry.server.listen(0, '127.0.0.1', resolve));
    entry.host = `http://127.0.0.1:${entry.server.address().port}`;
    servers[name] = entry;
  }
  return {
    servers,
    close: () => {
      for (const entry of Object.values(servers)) {
        for (const socket of entry.sockets) socket.destroy();
        entry.server.close();
      }
    },
  };
}

module.exports = { startLookupServers, CAP };
