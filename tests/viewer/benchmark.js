// The viewer's benchmark (not a test): generates traces of 10^5 and 10^6
// messages, writes their pages with `tdf render`, opens each in headless
// Chromium and prints the page's own performance.now() figures: decoding,
// layout and first paint, one pan frame and one zoom frame (median of
// several), a whole-trace frame, a search, and the most drawn elements.
// Each size runs twice: with the generator's few message names, and with a
// name of its own for every message (the string table and the search then
// hold as many names as there are messages).
//
//   node tests/viewer/benchmark.js [--build DIR] [--sizes 1e5,1e6] [--work DIR]
// (scripts/bench-viewer.sh builds in Release first).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { execFileSync } = require('child_process');
const { launchBrowser } = require('./browser');

const root = path.resolve(__dirname, '..', '..');
const options = { build: path.join(root, 'build'), sizes: '1e5,1e6', work: path.join(os.tmpdir(), 'tdf-viewer-bench') };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const tdf = path.join(options.build, 'tools', 'tdf');
const tracegen = path.join(options.build, 'bench', 'tdf-tracegen');
fs.mkdirSync(options.work, { recursive: true });

// The generator writes about one message per three records.
const RECORDS_PER_MESSAGE = 2.97;
const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
const fixed = (value, digits = 1) => value.toFixed(digits);

// A copy of `from` where every message the generator left unnamed gets a name of its own.
async function nameEveryMessage(from, to) {
  const out = fs.createWriteStream(to);
  let n = 0;
  for await (const line of readline.createInterface({ input: fs.createReadStream(from), crlfDelay: Infinity })) {
    const write = /^ME \d+ \d+$/.test(line) ? line + ' "call' + n++ + '"\n' : line + '\n';
    if (!out.write(write)) await new Promise((done) => out.once('drain', done));
  }
  await new Promise((done) => out.end(done));
}

async function measure(browser, file) {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.goto('file://' + file, { timeout: 120000 });
  await page.waitForFunction(() => window.tdfViewer && window.tdfViewer.timings.firstPaint, null, { timeout: 120000 });
  const figures = await page.evaluate(() => {
    const v = tdfViewer;
    const messages = v.trace.kind.reduce((n, kind) => n + (kind === 1 ? 1 : 0), 0);
    const data = document.getElementById('tdf-data').textContent.length;
    let most = v.stats.elements;
    const frame = (change) => {
      change();
      const time = v.draw();
      most = Math.max(most, v.stats.elements);
      return time;
    };
    const pans = [], zooms = [], whole = [];
    // Pans and zooms at places spread over the trace, at the first zoom.
    for (let k = 0; k < 15; ++k) {
      v.zoom = 1;
      v.scrollY = (k + 0.5) / 15 * v.layout.height;
      v.clamp();
      v.draw();
      pans.push(frame(() => v.scrollBy(37, 120)));
      zooms.push(frame(() => v.zoomBy(k % 2 ? 1.25 : 0.8)));
    }
    for (let k = 0; k < 5; ++k) whole.push(frame(() => v.fit()));
    const start = performance.now();
    const found = v.search('(operation|call)1[0-9]$');
    const search = performance.now() - start;
    const jumpStart = performance.now();
    v.step(1);
    v.draw();
    const jump = performance.now() - jumpStart;
    return { messages, objects: v.trace.count, rows: v.layout.rowObject.length, data, decode: v.timings.decode,
      layout: v.timings.layout, firstPaint: v.timings.firstPaint, pans, zooms, whole, search, found, jump, most,
      heap: performance.memory ? performance.memory.usedJSHeapSize : 0 };
  });
  await page.close();
  if (errors.length) throw new Error('page errors: ' + errors.join('; '));
  return figures;
}

(async () => {
  const browser = await launchBrowser();
  console.log('names      messages  objects   page MB  data B/msg  render s  decode ms  layout ms  first paint ms  pan ms  zoom ms  whole ms  search ms (matches)  most elements  JS heap MB');
  for (const size of options.sizes.split(',')) {
    const wanted = Number(size);
    const generated = path.join(options.work, 'trace-' + size + '.tdf');
    const distinct = path.join(options.work, 'trace-' + size + '-named.tdf');
    execFileSync(tracegen, ['--records', String(Math.round(wanted * RECORDS_PER_MESSAGE)), '--threads', '4', '-o', generated]);
    await nameEveryMessage(generated, distinct);
    for (const [names, trace] of [['generated', generated], ['distinct', distinct]]) {
      const page = trace.replace(/\.tdf$/, '.html');
      const started = process.hrtime.bigint();
      execFileSync(tdf, ['render', '-o', page, trace], { stdio: ['ignore', 'ignore', 'ignore'] });
      const render = Number(process.hrtime.bigint() - started) / 1e9;
      const f = await measure(browser, page);
      console.log([names.padEnd(9), f.messages.toString().padStart(9), f.objects.toString().padStart(8),
        fixed(fs.statSync(page).size / 1048576).padStart(9), fixed(f.data / f.messages).padStart(11),
        fixed(render, 2).padStart(9), fixed(f.decode).padStart(10), fixed(f.layout).padStart(10),
        fixed(f.firstPaint).padStart(15), fixed(median(f.pans), 2).padStart(7), fixed(median(f.zooms), 2).padStart(8),
        fixed(median(f.whole), 2).padStart(9), (fixed(f.search) + ' (' + f.found + ')').padStart(20),
        f.most.toString().padStart(14), fixed(f.heap / 1048576).padStart(11)].join(' '));
    }
  }
  await browser.close();
})().catch((error) => {
  console.error('benchmark failed: ' + error.message);
  process.exit(1);
});
