// The viewer's interaction: scrolling, zoom, search, selection and its
// details, folding with undo, the overview strip, the legend, the export,
// and the `#obj=N` link. window.tdfViewer exposes the state to tests and
// to the benchmark.

const ZOOM_MAX = 8;
const $ = (id) => document.getElementById(id);

class Viewer {
  constructor(data, settings) {
    const started = performance.now();
    this.timings = { start: started };
    this.trace = new Trace(data);
    this.timings.decode = performance.now() - started;
    this.styles = new Styles(this.trace.configuration);
    this.canvas = $('view');
    this.overview = $('overview');
    this.ctx = this.canvas.getContext('2d');
    ROW_HEIGHT = data.geometry.rowHeight;
    this.allColumns = traceColumns(this.trace, data.geometry);
    const scale = ['logical', 'time', 'compressed'].includes(settings.scale) ? settings.scale : 'logical';
    this.view = { scale, foldedLoops: new Set(), hiddenColumns: new Set(), foldedColumns: new Set() };
    this.zoom = 1;
    this.scrollX = 0;
    this.scrollY = 0;
    this.selected = NONE;
    this.marked = new Set();
    this.matches = null;
    this.matched = null;
    this.matchAt = -1;
    this.history = [];
    this.frames = [];
    this.stats = { elements: 0, rows: 0, heads: [] };
    this.relayout();
    this.timings.layout = performance.now() - started - this.timings.decode;
    $('scale').value = scale;
    $('title').textContent = settings.title || '';
    this.bind();
    this.resize();
    this.openHash(false);
    this.draw();
    this.timings.firstPaint = performance.now();
  }

  relayout() {
    const keep = this.layout && this.layout.rowObject.length ? this.layout.rowObject[this.topRow()] : NONE;
    this.layout = new Layout(this.trace, this.allColumns, this.view);
    this.painterGutter = this.layout.threadLanes.length * LANE_WIDTH + TIME_WIDTH;
    this.densityStale = true;
    this.matchBinsStale = true;
    if (keep !== NONE) this.scrollY = this.layout.rowY[this.layout.objectRow[keep]] * this.zoom;
    this.clamp();
    this.showHidden();
    this.showLegend();
  }

  topRow() {
    const [first] = this.layout.rowsBetween(this.scrollY / this.zoom, this.scrollY / this.zoom);
    return Math.min(first + 1, this.layout.rowObject.length - 1);
  }

  viewport() {
    return { width: this.width, height: this.height, scrollX: this.scrollX, scrollY: this.scrollY, zoom: this.zoom };
  }

  clamp() {
    if (!this.height) return;
    const maxY = Math.max(0, this.layout.height * this.zoom - (this.height - HEAD_HEIGHT) + ROW_HEIGHT);
    this.scrollY = Math.max(0, Math.min(maxY, this.scrollY));
    const maxX = Math.max(0, this.layout.width - (this.width - this.painterGutter) + 40);
    this.scrollX = Math.max(0, Math.min(maxX, this.scrollX));
  }

  // Redraws now; returns the frame's duration in milliseconds.
  draw() {
    const start = performance.now();
    const ratio = window.devicePixelRatio || 1;
    const ctx = this.ctx;
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    const painter = new Painter(ctx, this.trace, this.layout, this.styles, this.viewport(),
      { selected: this.marked, matched: this.matched });
    painter.paint();
    this.hits = painter.hits;
    this.stats = { elements: painter.elements, rows: painter.drawnRows, heads: painter.heads };
    this.drawOverview();
    const duration = performance.now() - start;
    this.frames.push(duration);
    if (this.frames.length > 100) this.frames.shift();
    return duration;
  }

  requestDraw() {
    if (this.pending) return;
    this.pending = requestAnimationFrame(() => { this.pending = 0; this.draw(); });
  }

  resize() {
    const ratio = window.devicePixelRatio || 1;
    const rect = this.canvas.getBoundingClientRect();
    this.width = Math.max(100, rect.width);
    this.height = Math.max(100, rect.height);
    this.canvas.width = Math.round(this.width * ratio);
    this.canvas.height = Math.round(this.height * ratio);
    const overview = this.overview.getBoundingClientRect();
    this.overview.width = Math.round(overview.width * ratio);
    this.overview.height = Math.round(overview.height * ratio);
    this.densityStale = true;
    this.matchBinsStale = true;
    this.clamp();
  }

  // The overview: row density over the whole height, and the visible window.
  drawOverview() {
    const ratio = window.devicePixelRatio || 1;
    const ctx = this.overview.getContext('2d');
    const width = this.overview.width / ratio, height = this.overview.height / ratio;
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    if (this.densityStale) {
      const bins = new Float64Array(Math.max(1, Math.floor(height)));
      const total = this.layout.height;
      const rowY = this.layout.rowY;
      for (let r = 0; r < rowY.length; ++r) bins[Math.min(bins.length - 1, Math.floor(rowY[r] / total * bins.length))] += 1;
      this.density = bins;
      this.densityStale = false;
    }
    ctx.fillStyle = '#fafafa';
    ctx.fillRect(0, 0, width, height);
    let peak = 1;
    for (const count of this.density) peak = Math.max(peak, count);
    ctx.fillStyle = '#4e79a7';
    for (let b = 0; b < this.density.length; ++b) {
      if (!this.density[b]) continue;
      const w = (width - 8) * Math.log1p(this.density[b]) / Math.log1p(peak);
      ctx.fillRect(4, b * height / this.density.length, Math.max(1, w), Math.max(1, height / this.density.length));
    }
    // Matches of the search as ticks beside the density.
    if (this.matches && this.matches.length) {
      if (!this.matchBins || this.matchBins.length !== this.density.length || this.matchBinsStale) {
        this.matchBins = new Uint8Array(this.density.length);
        const rowY = this.layout.rowY, objectRow = this.layout.objectRow;
        for (const i of this.matches)
          this.matchBins[Math.min(this.matchBins.length - 1, Math.floor(rowY[objectRow[i]] / this.layout.height * this.matchBins.length))] = 1;
        this.matchBinsStale = false;
      }
      ctx.fillStyle = '#e0a800';
      for (let b = 0; b < this.matchBins.length; ++b)
        if (this.matchBins[b]) ctx.fillRect(width - 10, b * height / this.matchBins.length, 8, Math.max(2, height / this.matchBins.length));
    }
    const total = this.layout.height * this.zoom;
    const y0 = this.scrollY / total * height, h = Math.max(4, (this.height - HEAD_HEIGHT) / total * height);
    ctx.strokeStyle = '#e15759';
    ctx.lineWidth = 2;
    ctx.strokeRect(1, y0, width - 2, Math.min(h, height - y0));
    ctx.fillStyle = 'rgba(225, 87, 89, 0.15)';
    ctx.fillRect(1, y0, width - 2, Math.min(h, height - y0));
  }

  // Scrolling and zoom.
  scrollBy(dx, dy) {
    this.scrollX += dx;
    this.scrollY += dy;
    this.clamp();
    this.requestDraw();
  }

  zoomBy(factor, anchorY) {
    const anchor = anchorY === undefined ? (this.height - HEAD_HEIGHT) / 2 : anchorY - HEAD_HEIGHT;
    const minimum = Math.min(1, (this.height - HEAD_HEIGHT) / Math.max(1, this.layout.height));
    const zoom = Math.max(minimum, Math.min(ZOOM_MAX, this.zoom * factor));
    const at = (this.scrollY + anchor) / this.zoom;
    this.zoom = zoom;
    this.scrollY = at * zoom - anchor;
    this.clamp();
    this.requestDraw();
  }

  fit() { this.zoomBy(0); this.scrollY = 0; this.clamp(); this.requestDraw(); }

  // Brings object i's row to the middle of the window.
  reveal(i) {
    const row = this.layout.objectRow[i];
    if (row === undefined || !this.layout.rowObject.length) return;
    if (this.zoom < 0.6) this.zoom = 1;
    this.scrollY = this.layout.rowY[row] * this.zoom - (this.height - HEAD_HEIGHT) / 2;
    const key = this.trace.kind[i] === KIND.INSTANCE ? i : this.trace.kind[i] === KIND.MESSAGE ? this.trace.b[i] : this.trace.a[i];
    const column = this.layout.column(key);
    if (column >= 0) {
      const x = this.layout.columns[column].x;
      const visible = this.width - this.painterGutter;
      if (x < this.scrollX || x > this.scrollX + visible) this.scrollX = x - visible / 2;
    }
    this.clamp();
    this.requestDraw();
  }

  // Selection: the object and what belongs with it.
  select(i, updateHash = true) {
    this.selected = i;
    this.marked = this.related(i);
    this.showDetails();
    if (updateHash && i !== NONE) history.replaceState(null, '', '#obj=' + i);
    this.requestDraw();
  }

  related(i) {
    const trace = this.trace, marked = new Set();
    if (i === NONE) return marked;
    marked.add(i);
    let message = trace.kind[i] === KIND.MESSAGE ? i : trace.kind[i] === KIND.RETURN ? trace.a[i] : NONE;
    if (trace.kind[i] === KIND.CALL) message = (trace.fields(i).fields.find((f) => f[0] === 'message') || [])[1];
    if (message !== NONE && message !== undefined) {
      marked.add(message);
      if (trace.c[message] !== NONE) marked.add(trace.c[message]);
    }
    if (trace.kind[i] === KIND.LOOP_START || trace.kind[i] === KIND.LOOP_END) {
      marked.add(trace.c[i]);
      marked.add(trace.kind[i] === KIND.LOOP_START ? i : trace.c[i]);
    }
    const loop = this.enclosingLoop(i);
    if (loop !== NONE) marked.add(loop);
    return marked;
  }

  // The innermost loop whose frame holds object i's row.
  enclosingLoop(i) {
    const trace = this.trace, layout = this.layout;
    if (trace.kind[i] === KIND.LOOP_START) return i;
    if (trace.kind[i] === KIND.LOOP_END) return trace.c[i];
    const row = layout.objectRow[i];
    let best = NONE, depth = -1;
    for (const l of layout.loops.query(row, row))
      if (layout.loopDepth[l] > depth && layout.loopObject[l] < i) { best = layout.loopObject[l]; depth = layout.loopDepth[l]; }
    return best;
  }

  showDetails() {
    const panel = $('details');
    panel.textContent = '';
    const i = this.selected;
    if (i === NONE) {
      panel.innerHTML = '<p class="hint">Click an object to see its fields.</p>';
      return;
    }
    const dump = this.trace.dumpLine(i);
    const title = document.createElement('h2');
    title.textContent = '#' + i + ' ' + dump.kind;
    panel.appendChild(title);
    const list = document.createElement('dl');
    for (const field of dump.fields) {
      const at = field.indexOf('=');
      const dt = document.createElement('dt');
      dt.textContent = field.slice(0, at);
      const dd = document.createElement('dd');
      const value = field.slice(at + 1);
      // References lead to their object.
      for (const piece of value.split(/(#\d+)/)) {
        if (/^#\d+$/.test(piece)) {
          const link = document.createElement('a');
          link.className = 'ref';
          link.textContent = piece;
          link.href = '#obj=' + piece.slice(1);
          dd.appendChild(link);
        } else if (piece) {
          dd.appendChild(document.createTextNode(piece));
        }
      }
      list.append(dt, dd);
    }
    panel.appendChild(list);
    const actions = document.createElement('div');
    actions.className = 'actions';
    const button = (label, action) => {
      const b = document.createElement('button');
      b.textContent = label;
      b.addEventListener('click', action);
      actions.appendChild(b);
    };
    const loop = this.enclosingLoop(i);
    if (loop !== NONE) {
      if (this.view.foldedLoops.has(loop)) button('Unfold loop', () => this.change((v) => v.foldedLoops.delete(loop)));
      else button('Fold loop iterations to one', () => this.change((v) => v.foldedLoops.add(loop)));
    }
    const kind = this.trace.kind[i];
    const instance = kind === KIND.INSTANCE ? i : kind === KIND.MESSAGE ? this.trace.b[i] : NONE;
    if (instance !== NONE || (kind === KIND.MESSAGE && instance === NONE)) {
      const key = instance === NONE ? WORLD : instance;
      const name = (this.allColumns.find((c) => c.key === key) || {}).name || '';
      if (this.view.foldedColumns.has(key)) button('Unfold lifeline ' + name, () => this.change((v) => v.foldedColumns.delete(key)));
      else button('Fold lifeline ' + name, () => this.change((v) => v.foldedColumns.add(key)));
      button('Hide lifeline ' + name, () => this.change((v) => v.hiddenColumns.add(key)));
    }
    const link = document.createElement('a');
    link.href = '#obj=' + i;
    link.textContent = 'Link to this object';
    actions.appendChild(link);
    panel.appendChild(actions);
  }

  // Folding and hiding go through here, so that each can be undone.
  change(edit) {
    const copy = (v) => ({ scale: v.scale, foldedLoops: new Set(v.foldedLoops), hiddenColumns: new Set(v.hiddenColumns),
      foldedColumns: new Set(v.foldedColumns) });
    this.history.push(copy(this.view));
    edit(this.view);
    $('undo').disabled = false;
    this.relayout();
    this.showDetails();
    this.requestDraw();
  }

  undo() {
    if (!this.history.length) return;
    const previous = this.history.pop();
    previous.scale = this.view.scale;
    this.view = previous;
    $('undo').disabled = !this.history.length;
    this.relayout();
    this.showDetails();
    this.requestDraw();
  }

  setScale(scale) {
    this.view.scale = scale;
    $('scale').value = scale;
    this.relayout();
    this.requestDraw();
  }

  showHidden() {
    const box = $('hidden');
    box.textContent = '';
    for (const key of this.view.hiddenColumns) {
      const column = this.allColumns.find((c) => c.key === key);
      const b = document.createElement('button');
      b.textContent = 'show ' + (column ? column.name : key);
      b.addEventListener('click', () => this.change((v) => v.hiddenColumns.delete(key)));
      box.appendChild(b);
    }
  }

  showLegend() {
    // The styles used anywhere in the trace, not only on screen.
    const trace = this.trace, styles = this.styles;
    const slotOf = { [KIND.MESSAGE]: SLOT.MESSAGE, [KIND.RETURN]: SLOT.RETURN, [KIND.INSTANCE]: SLOT.TITLE,
      [KIND.DELETE]: SLOT.DELETE, [KIND.DELETE_ALL]: SLOT.DELETE, [KIND.SYNC]: SLOT.SYNC, [KIND.ACTION]: SLOT.ACTION,
      [KIND.LOOP_START]: SLOT.LOOP_START, [KIND.LOOP_END]: SLOT.LOOP_END, [KIND.NOTE]: SLOT.MESSAGE_NOTE };
    if (!this.legendDone) {
      const seen = new Set();
      for (let i = 0; i < trace.count; ++i) {
        const slot = slotOf[trace.kind[i]];
        if (slot === undefined) continue;
        const key = trace.style[i] * 32 + slot;
        if (seen.has(key)) continue;
        seen.add(key);
        styles.resolve(trace.style[i], slot);
      }
      for (const slot of [SLOT.ACTIVATED, SLOT.DESACTIVATED, SLOT.TIME, SLOT.WORLD]) styles.resolve(NO_STYLE, slot);
      this.legendDone = true;
    }
    const panel = $('legend');
    panel.innerHTML = '<h2>Styles in use</h2>';
    const list = document.createElement('ul');
    for (const { style, slots } of styles.legend()) {
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = style.back;
      swatch.style.borderColor = style.line;
      const name = document.createElement('span');
      name.textContent = style.name + ' (' + style.id + ')';
      name.style.color = style.text;
      name.style.font = styles.font(style);
      const used = document.createElement('span');
      used.className = 'slots';
      used.textContent = slots.join(', ');
      item.append(swatch, name, used);
      list.appendChild(item);
    }
    panel.appendChild(list);
  }

  // Search: a regular expression over names and texts.
  search(pattern) {
    const count = $('count');
    count.classList.remove('error');
    this.matches = null;
    this.matched = null;
    this.matchAt = -1;
    if (!pattern) { count.textContent = ''; this.requestDraw(); return 0; }
    let expression;
    try {
      expression = new RegExp(pattern, 'i');
    } catch (error) {
      count.textContent = 'invalid expression';
      count.classList.add('error');
      this.requestDraw();
      return 0;
    }
    const strings = this.trace.strings, hit = new Uint8Array(strings.length);
    for (let s = 1; s < strings.length; ++s) if (strings[s] !== null && expression.test(strings[s])) hit[s] = 1;
    const trace = this.trace, n = trace.count, matched = new Uint8Array(n), found = [];
    for (let i = 0; i < n; ++i)
      if ((hit[trace.name[i]] || hit[trace.label[i]]) && trace.kind[i] !== KIND.CALL) { matched[i] = 1; found.push(i); }
    this.matches = Int32Array.from(found);
    this.matched = matched;
    this.matchBinsStale = true;
    count.textContent = found.length ? found.length + ' matches' : 'no match';
    this.requestDraw();
    return found.length;
  }

  step(direction) {
    if (!this.matches || !this.matches.length) return NONE;
    const n = this.matches.length;
    if (this.matchAt < 0) {
      // Start from the selection, or the top of the window.
      const from = this.selected !== NONE ? this.selected : this.layout.rowObject[this.topRow()];
      let k = lowerBound(this.matches, direction > 0 ? from + (this.selected !== NONE ? 1 : 0) : from);
      if (direction < 0) k -= 1;
      this.matchAt = ((k % n) + n) % n;
    } else {
      this.matchAt = (this.matchAt + direction + n) % n;
    }
    const i = this.matches[this.matchAt];
    $('count').textContent = (this.matchAt + 1) + ' / ' + n;
    this.select(i);
    this.reveal(i);
    return i;
  }

  openHash(draw = true) {
    const match = /^#obj=(\d+)$/.exec(location.hash);
    if (!match) return;
    const i = Number(match[1]);
    if (i >= this.trace.count) return;
    this.select(i, false);
    this.reveal(i);
    if (draw) this.requestDraw();
  }

  // What is under a point of the canvas.
  hitAt(x, y) {
    let best = null, area = Infinity;
    for (const hit of this.hits) {
      if (x < hit.x0 || x > hit.x1 || y < hit.y0 || y > hit.y1) continue;
      const a = (hit.x1 - hit.x0) * (hit.y1 - hit.y0);
      if (a < area) { best = hit; area = a; }
    }
    return best;
  }

  exportSvg() {
    const svg = new SvgContext(Math.round(this.width), Math.round(this.height), this.ctx);
    new Painter(svg, this.trace, this.layout, this.styles, this.viewport(), { selected: this.marked, matched: this.matched }).paint();
    return svg.document();
  }

  download(name, blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  bind() {
    const canvas = this.canvas;
    window.addEventListener('resize', () => { this.resize(); this.requestDraw(); });
    window.addEventListener('hashchange', () => this.openHash());
    canvas.addEventListener('wheel', (event) => {
      event.preventDefault();
      const unit = event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? this.height : 1;
      if (event.ctrlKey || event.metaKey) this.zoomBy(Math.exp(-event.deltaY * unit * 0.002), event.offsetY);
      else if (event.shiftKey) this.scrollBy(event.deltaY * unit, 0);
      else this.scrollBy(event.deltaX * unit, event.deltaY * unit);
    }, { passive: false });
    let drag = null;
    canvas.addEventListener('mousedown', (event) => {
      drag = { x: event.clientX, y: event.clientY, moved: false };
      canvas.focus();
    });
    window.addEventListener('mousemove', (event) => {
      if (!drag) return;
      const dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (!drag.moved && Math.abs(dx) + Math.abs(dy) < 4) return;
      drag.moved = true;
      canvas.classList.add('dragging');
      drag.x = event.clientX;
      drag.y = event.clientY;
      this.scrollBy(-dx, -dy);
    });
    window.addEventListener('mouseup', (event) => {
      if (drag && !drag.moved && event.target === canvas) {
        const hit = this.hitAt(event.offsetX, event.offsetY);
        this.select(hit ? hit.object : NONE);
      }
      drag = null;
      canvas.classList.remove('dragging');
    });
    canvas.addEventListener('keydown', (event) => this.key(event));
    document.addEventListener('keydown', (event) => {
      if (event.target === document.body) this.key(event);
    });
    const overviewJump = (event) => {
      const rect = this.overview.getBoundingClientRect();
      this.scrollY = (event.clientY - rect.top) / rect.height * this.layout.height * this.zoom - (this.height - HEAD_HEIGHT) / 2;
      this.clamp();
      this.requestDraw();
    };
    let overviewDrag = false;
    this.overview.addEventListener('mousedown', (event) => { overviewDrag = true; overviewJump(event); });
    window.addEventListener('mousemove', (event) => { if (overviewDrag) overviewJump(event); });
    window.addEventListener('mouseup', () => { overviewDrag = false; });
    const search = $('search');
    let typing = 0;
    search.addEventListener('input', () => {
      clearTimeout(typing);
      typing = setTimeout(() => this.search(search.value), 150);
    });
    search.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      clearTimeout(typing);
      if (!this.matches || this.lastPattern !== search.value) this.search(search.value);
      this.lastPattern = search.value;
      this.step(event.shiftKey ? -1 : 1);
    });
    $('next').addEventListener('click', () => this.step(1));
    $('previous').addEventListener('click', () => this.step(-1));
    $('scale').addEventListener('change', (event) => this.setScale(event.target.value));
    $('zoom-in').addEventListener('click', () => this.zoomBy(1.5));
    $('zoom-out').addEventListener('click', () => this.zoomBy(1 / 1.5));
    $('fit').addEventListener('click', () => this.fit());
    $('undo').addEventListener('click', () => this.undo());
    $('export-svg').addEventListener('click', () =>
      this.download('trace-window.svg', new Blob([this.exportSvg()], { type: 'image/svg+xml' })));
    $('export-png').addEventListener('click', () => this.canvas.toBlob((blob) => this.download('trace-window.png', blob)));
    $('legend-toggle').addEventListener('click', () => { $('legend').hidden = !$('legend').hidden; });
  }

  key(event) {
    const page = this.height - HEAD_HEIGHT - ROW_HEIGHT;
    const actions = {
      ArrowDown: () => this.scrollBy(0, 40), ArrowUp: () => this.scrollBy(0, -40),
      ArrowRight: () => this.scrollBy(40, 0), ArrowLeft: () => this.scrollBy(-40, 0),
      PageDown: () => this.scrollBy(0, page), PageUp: () => this.scrollBy(0, -page),
      Home: () => this.scrollBy(0, -Infinity), End: () => this.scrollBy(0, Infinity),
      '+': () => this.zoomBy(1.5), '=': () => this.zoomBy(1.5), '-': () => this.zoomBy(1 / 1.5), '0': () => this.fit(),
      n: () => this.step(1), N: () => this.step(-1), u: () => this.undo(), Escape: () => this.select(NONE),
      '/': () => $('search').focus(),
      '1': () => this.setScale('logical'), '2': () => this.setScale('time'), '3': () => this.setScale('compressed'),
    };
    if ((event.ctrlKey || event.metaKey) && event.key === 'z') { event.preventDefault(); this.undo(); return; }
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  }
}

const viewer = new Viewer(JSON.parse($('tdf-data').textContent), JSON.parse($('tdf-settings').textContent));
window.tdfViewer = viewer;
