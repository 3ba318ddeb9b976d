// The HTML viewer in headless Chromium: pages written by `tdf render` for
// the sample traces, driven as a user would (keys, clicks, the search box)
// and checked against `tdf dump`. Each case is a named row; any failure, a
// console error or a request leaving the file fails the run.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { launchBrowser } = require('./browser');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const tdf = args.tdf;
const examples = args.examples;
fs.mkdirSync(args.work, { recursive: true });

const sample = ['-c', path.join(examples, 'uml.tcf'), path.join(examples, 'sample_defs.tdf'), path.join(examples, 'sample.tdf')];
// The sample holds two traces: one page each, numbered.
execFileSync(tdf, ['render', '-o', path.join(args.work, 'sample.html'), ...sample], { stdio: ['ignore', 'ignore', 'pipe'] });
const samplePages = [1, 2].map((n) => path.join(args.work, 'sample-' + n + '.html'));
const samplePage = samplePages[0];

// The dump of each trace, line by line, as `#N ...` lines by index.
function dumpTraces(files) {
  const traces = [];
  for (const line of execFileSync(tdf, ['dump', ...files], { maxBuffer: 1 << 28 }).toString().split('\n')) {
    if (/^trace \d+$/.test(line)) traces.push([]);
    else if (line.startsWith('#') && traces.length) traces[traces.length - 1].push(line);
  }
  return traces;
}
const sampleDump = dumpTraces(sample);
const objectOf = (trace, pattern) => sampleDump[trace].findIndex((line) => pattern.test(line));

const problems = []; // console errors, page errors and outside requests, from every page
let browser;

async function open(file, hash) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.on('console', (message) => { if (message.type() === 'error') problems.push('console: ' + message.text()); });
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  page.on('request', (request) => {
    if (!/^(file|data|blob):/.test(request.url())) problems.push('request: ' + request.url());
  });
  await page.goto('file://' + file + (hash || ''));
  await page.waitForFunction(() => window.tdfViewer && window.tdfViewer.timings.firstPaint);
  return page;
}

const viewer = (page, fn, arg) => page.evaluate(fn, arg);
const settle = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// Where object i is drawn, in page coordinates (after bringing it on screen).
async function pointOf(page, i) {
  await viewer(page, (i) => tdfViewer.reveal(i), i);
  await settle(page);
  const hit = await viewer(page, (i) => tdfViewer.hits.find((h) => h.object === i), i);
  assert.ok(hit, 'object #' + i + ' is drawn');
  const box = await page.locator('#view').boundingBox();
  return { x: box.x + (hit.x0 + hit.x1) / 2, y: box.y + (hit.y0 + hit.y1) / 2 };
}

async function detailsFields(page) {
  return page.$$eval('#details dt', (terms) => terms.map((dt) => dt.textContent + '=' + dt.nextElementSibling.textContent));
}

const cases = [
  ['every object shows the fields of its dump line', async () => {
    for (let trace = 0; trace < sampleDump.length; ++trace) {
      const page = await open(samplePages[trace]);
      const lines = await viewer(page, () => {
        const out = [];
        for (let i = 0; i < tdfViewer.trace.count; ++i) out.push(tdfViewer.trace.dumpLine(i).line);
        return out;
      });
      assert.deepStrictEqual(lines, sampleDump[trace]);
      await page.close();
    }
  }],

  ['the page has the rows and columns of the drawn diagrams', async () => {
    for (const [trace, file] of samplePages.entries()) {
      const page = await open(file);
      const state = await viewer(page, () => {
        const geometry = JSON.parse(document.getElementById('tdf-data').textContent).geometry;
        const l = tdfViewer.layout;
        return { rows: l.rowObject.length, expected: geometry.rows, columns: l.columns.map((c) => c.x),
          drawn: geometry.columns.map((c) => c.x), height: l.rowHeight, rowHeight: geometry.rowHeight };
      });
      assert.strictEqual(state.rows, state.expected, 'rows of trace ' + (trace + 1));
      assert.deepStrictEqual(state.columns, state.drawn);
      assert.strictEqual(state.height, state.rowHeight);
      await page.close();
    }
  }],

  ['the lifeline heads stay visible after scrolling', async () => {
    const page = await open(samplePage);
    await page.locator('#view').focus();
    await page.keyboard.press('End');
    await settle(page);
    const state = await viewer(page, () => ({ scrollY: tdfViewer.scrollY, heads: tdfViewer.stats.heads,
      x: tdfViewer.painterGutter + tdfViewer.layout.columns[1].x - tdfViewer.scrollX }));
    assert.ok(state.scrollY > 500, 'scrolled to the end');
    assert.ok(state.heads.includes('Controller#0'), 'Controller head drawn: ' + state.heads);
    // The head's box is painted at the top of the canvas, not scrolled away.
    const box = await page.locator('#view').boundingBox();
    const shot = await page.screenshot({ clip: { x: box.x + state.x - 20, y: box.y + 10, width: 40, height: 24 } });
    const png = await viewer(page, async (bytes) => {
      const image = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(image, 0, 0);
      const data = ctx.getImageData(0, 0, image.width, image.height).data;
      let coloured = 0;
      for (let p = 0; p < data.length; p += 4) if (data[p] < 200 || data[p + 1] < 200) ++coloured;
      return coloured;
    }, [...shot]);
    assert.ok(png > 20, 'head pixels after scrolling: ' + png);
    await page.close();
  }],

  ['search finds the matches, counts them and jumps to each in turn', async () => {
    const page = await open(samplePage);
    const expected = sampleDump[0].map((line, i) => (/ name="smooth" /.test(line) ? i : -1)).filter((i) => i >= 0);
    assert.ok(expected.length > 2);
    await page.fill('#search', '^smoo.h$');
    await page.press('#search', 'Enter');
    await settle(page);
    assert.strictEqual(await page.textContent('#count'), '1 / ' + expected.length);
    const first = await viewer(page, () => ({ selected: tdfViewer.selected, matched: [...tdfViewer.matches] }));
    assert.deepStrictEqual(first.matched, expected);
    assert.strictEqual(first.selected, expected[0]);
    await page.press('#search', 'Enter');
    assert.strictEqual(await viewer(page, () => tdfViewer.selected), expected[1]);
    await page.press('#search', 'Shift+Enter');
    assert.strictEqual(await viewer(page, () => tdfViewer.selected), expected[0]);
    // The match is on screen and its row highlighted.
    const onScreen = await viewer(page, () => tdfViewer.hits.some((h) => h.object === tdfViewer.selected));
    assert.ok(onScreen);
    await page.fill('#search', '(unclosed');
    await page.press('#search', 'Enter');
    assert.strictEqual(await page.textContent('#count'), 'invalid expression');
    await page.close();
  }],

  ['a click shows the object\'s fields and highlights its call, return and loop; the link reopens there', async () => {
    const page = await open(samplePage);
    const message = objectOf(0, / message .*name="smooth" /) + 6; // the second iteration's smooth
    assert.match(sampleDump[0][message], / message .*name="smooth" /);
    const point = await pointOf(page, message);
    await page.mouse.click(point.x, point.y);
    await settle(page);
    const line = sampleDump[0][message];
    const dumpFields = line.replace(/^#\d+ \w+ /, '').match(/\w+=("(\\.|[^"])*"|\[[^\]]*\]|\S+)/g);
    assert.deepStrictEqual(await detailsFields(page), dumpFields);
    assert.strictEqual(await page.textContent('#details h2'), '#' + message + ' message');
    const ret = Number(/ return=#(\d+)/.exec(line)[1]);
    const loop = objectOf(0, / loop_start .*name="Loop 1 /);
    const marked = await viewer(page, () => [...tdfViewer.marked]);
    assert.ok(marked.includes(ret) && marked.includes(loop), 'return and loop marked: ' + marked);
    const url = page.url();
    assert.ok(url.endsWith('#obj=' + message), url);
    await page.close();

    const again = await open(samplePage, '#obj=' + message);
    await settle(again);
    assert.strictEqual(await viewer(again, () => tdfViewer.selected), message);
    assert.deepStrictEqual(await detailsFields(again), dumpFields);
    assert.ok(await viewer(again, (i) => tdfViewer.hits.some((h) => h.object === i), message), 'opened at the object');
    await again.close();
  }],

  ['folding a loop draws its first iteration only, and undo brings the others back', async () => {
    const page = await open(samplePage);
    const start = objectOf(0, / loop_start .*name="Loop 1 /);
    const end = Number(/ end=#(\d+)/.exec(sampleDump[0][start])[1]);
    const second = sampleDump[0].findIndex((line, i) => i > start + 1 && / name="poll" /.test(line));
    const hidden = sampleDump[0].slice(second, end).filter((line) => / (message|return) /.test(line)).length;
    const point = await pointOf(page, start);
    await page.mouse.click(point.x, point.y);
    const measure = () => viewer(page, ([start, end]) => ({ rows: tdfViewer.layout.rowObject.length,
      frame: tdfViewer.layout.objectRow[end] - tdfViewer.layout.objectRow[start] }), [start, end]);
    const before = await measure();
    await page.click('text=Fold loop iterations to one');
    await settle(page);
    const after = await measure();
    assert.strictEqual(after.rows, before.rows - hidden);
    assert.ok(await viewer(page, (i) => tdfViewer.layout.ownRow(i) < 0, second), 'the second iteration has no row');
    assert.strictEqual(after.frame, before.frame - hidden, 'rows inside the frame');
    assert.match(await viewer(page, () => tdfViewer.exportSvg()), /folded to one/);
    await page.click('#undo');
    await settle(page);
    assert.strictEqual(await viewer(page, () => tdfViewer.layout.rowObject.length), before.rows);
    assert.ok(await page.locator('#undo').isDisabled());
    await page.close();
  }],

  ['a lifeline folds narrow or hides with its messages, and undo shows it again', async () => {
    const page = await open(samplePage);
    const filter = objectOf(0, / instance .*name="filter" /);
    const touching = sampleDump[0].filter((line) => new RegExp(' message .*(from|to)=#' + filter + ' ').test(line));
    const returns = touching.length; // each of those messages has its return in the sample
    const own = sampleDump[0].filter((line) => new RegExp(' (action|instance_delete) .*instance=#' + filter + '( |$)').test(line));
    const message = objectOf(0, new RegExp(' message .*to=#' + filter + ' '));
    const rows = await viewer(page, () => tdfViewer.layout.rowObject.length);
    await page.mouse.click(...Object.values(await pointOf(page, message)));
    await page.click('text=Fold lifeline filter');
    await settle(page);
    const width = await viewer(page, (key) => tdfViewer.layout.columns.find((c) => c.key === key).width, filter);
    assert.ok(width < 30, 'folded width ' + width);
    await page.mouse.click(...Object.values(await pointOf(page, message)));
    await page.click('text=Hide lifeline filter');
    await settle(page);
    const hidden = await viewer(page, () => ({ rows: tdfViewer.layout.rowObject.length, heads: tdfViewer.stats.heads }));
    assert.ok(!hidden.heads.includes('filter'));
    assert.strictEqual(hidden.rows, rows - touching.length - returns - own.length);
    await page.click('#undo');
    await page.click('#undo');
    await settle(page);
    assert.strictEqual(await viewer(page, () => tdfViewer.layout.rowObject.length), rows);
    assert.ok((await viewer(page, () => tdfViewer.stats.heads)).includes('filter'));
    await page.close();
  }],

  ['each vertical scale orders the rows as it should', async () => {
    const page = await open(samplePage);
    for (const scale of ['logical', 'time', 'compressed']) {
      await page.selectOption('#scale', scale);
      await settle(page);
      const rows = await viewer(page, () => {
        const l = tdfViewer.layout;
        return { y: [...l.rowY], t: [...l.rowObject].map((i) => tdfViewer.trace.time[i]), perTime: l.perTime,
          gaps: l.gaps.map((g) => g.row), rowHeight: l.rowHeight, minGap: l.minGap, idleCap: l.idleCap };
      });
      for (let r = 1; r < rows.y.length; ++r) {
        const gap = rows.y[r] - rows.y[r - 1], dt = rows.t[r] - rows.t[r - 1];
        if (scale === 'logical') {
          assert.strictEqual(gap, rows.rowHeight, 'logical rows one diagram row apart');
          continue;
        }
        const step = Math.max(rows.minGap, Math.max(0, dt) * rows.perTime);
        const compressed = scale === 'compressed' && dt * rows.perTime > rows.idleCap;
        assert.ok(Math.abs(gap - (compressed ? rows.idleCap : step)) < 1e-6, scale + ' row ' + r + ': ' + gap + ' for ' + dt);
        assert.strictEqual(rows.gaps.includes(r), compressed);
      }
      if (scale === 'compressed') {
        assert.ok(rows.gaps.length > 0, 'the sample has idle gaps');
        await viewer(page, (r) => { tdfViewer.scrollY = tdfViewer.layout.rowY[r] - 100; tdfViewer.draw(); }, rows.gaps[0]);
        assert.match(await viewer(page, () => tdfViewer.exportSvg()), /idle \d+ us compressed/);
      }
    }
    await page.close();
  }],

  ['wheel, drag and keys scroll and zoom', async () => {
    const page = await open(samplePage);
    const box = await page.locator('#view').boundingBox();
    const state = () => viewer(page, () => ({ y: tdfViewer.scrollY, zoom: tdfViewer.zoom }));
    await page.mouse.move(box.x + 400, box.y + 300);
    await page.mouse.wheel(0, 300);
    await settle(page);
    assert.strictEqual((await state()).y, 300);
    await page.mouse.down();
    await page.mouse.move(box.x + 400, box.y + 200, { steps: 4 });
    await page.mouse.up();
    assert.strictEqual((await state()).y, 400);
    await page.locator('#view').focus();
    await page.keyboard.press('+');
    assert.strictEqual((await state()).zoom, 1.5);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, 200);
    await page.keyboard.up('Control');
    assert.ok((await state()).zoom < 1.5);
    await page.keyboard.press('0');
    const whole = await state();
    assert.strictEqual(whole.y, 0);
    const overview = await page.locator('#overview').boundingBox();
    await page.mouse.click(overview.x + 20, overview.y + overview.height * 0.9);
    assert.ok((await state()).y >= 0);
    await page.close();
  }],

  ['the visible window exports as SVG and as PNG', async () => {
    const page = await open(samplePage);
    const svg = await viewer(page, () => tdfViewer.exportSvg());
    const parsed = await viewer(page, (text) => {
      const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
      return { error: doc.getElementsByTagName('parsererror').length, texts: [...doc.querySelectorAll('text')].map((t) => t.textContent) };
    }, svg);
    assert.strictEqual(parsed.error, 0);
    assert.ok(parsed.texts.includes('Controller#0') && parsed.texts.includes('poll'), parsed.texts.join('|'));
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export-png')]);
    const file = path.join(args.work, 'window.png');
    await download.saveAs(file);
    assert.deepStrictEqual([...fs.readFileSync(file).subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
    await page.close();
  }],

  ['names holding markup are shown as text and run nothing', async () => {
    const hostile = [path.join(args.fixtures, 'hostile.tdf')];
    const file = path.join(args.work, 'hostile.html');
    execFileSync(tdf, ['render', '-o', file, ...hostile], { stdio: ['ignore', 'ignore', 'pipe'] });
    const page = await open(file);
    const lines = await viewer(page, () => [0, 1, 2, 3].map((i) => tdfViewer.trace.dumpLine(i).line));
    assert.deepStrictEqual(lines, dumpTraces(hostile)[0]);
    assert.strictEqual(await viewer(page, () => window.injected), undefined);
    assert.ok((await viewer(page, () => tdfViewer.stats.heads)).includes('obj0:A</script><script>window.injected=1</script>'));
    assert.strictEqual(await page.title(), 'hostile.tdf');
    await page.close();
  }],

  ['an empty trace opens as an empty page', async () => {
    const file = path.join(args.work, 'empty.html');
    execFileSync(tdf, ['render', '-o', file, path.join(args.fixtures, 'empty.tdf')], { stdio: ['ignore', 'ignore', 'pipe'] });
    const page = await open(file);
    assert.deepStrictEqual(await viewer(page, () => [tdfViewer.trace.count, tdfViewer.layout.rowObject.length]), [0, 0]);
    await page.locator('#view').focus();
    await page.keyboard.press('End');
    await page.fill('#search', 'x');
    await page.press('#search', 'Enter');
    assert.strictEqual(await page.textContent('#count'), 'no match');
    await page.close();
  }],

  ['thread bands show each thread\'s states with their priorities', async () => {
    const page = await open(samplePage);
    const svg = await viewer(page, () => tdfViewer.exportSvg());
    const states = sampleDump[0].filter((line) => / thread /.test(line)).length;
    assert.ok(states > 2);
    assert.match(svg, />running p10</);
    const lanes = await viewer(page, () => tdfViewer.layout.threadLanes.map((lane) => lane.thread));
    assert.deepStrictEqual(lanes, [1, 2]);
    await page.close();
  }],

  ['the legend lists the styles in use', async () => {
    const page = await open(samplePage);
    await page.click('#legend-toggle');
    const items = await page.$$eval('#legend li', (list) => list.map((li) => li.textContent));
    assert.ok(items.some((text) => /\(2\)/.test(text)), 'the instance style 2 of the sample: ' + items);
    await page.close();
  }],
];

(async () => {
  let failed = 0;
  try {
    browser = await launchBrowser();
  } catch (error) {
    console.error('FAIL the browser starts: ' + error.message);
    process.exit(1);
  }
  for (const [name, run] of cases) {
    try {
      await run();
      console.log('ok   ' + name);
    } catch (error) {
      ++failed;
      console.log('FAIL ' + name + '\n     ' + (error.stack || error).toString().split('\n').slice(0, 6).join('\n     '));
    }
  }
  if (problems.length) {
    ++failed;
    console.log('FAIL the pages log no error and load nothing from outside\n     ' + problems.join('\n     '));
  } else {
    console.log('ok   the pages log no error and load nothing from outside');
  }
  await browser.close();
  process.exit(failed ? 1 : 0);
})();
