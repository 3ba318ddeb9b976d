// Laying a trace out: columns (the world, then instances in order of first
// appearance), rows (drawn objects in object-list order, less what is folded
// or hidden), their vertical position on each scale, and the spans that
// cross rows (lifelines, activation bars, loop frames, thread bands).

// The row height of the drawn diagrams, from the page's geometry.
let ROW_HEIGHT = 30;
const MIN_GAP = 6; // smallest row distance on the time scales
const IDLE_ROWS = 3; // longest drawn gap on the compressed scale, in rows
const COLUMN_FOLDED = 18;
const COLUMN_PAD = 12; // around a head
const WORLD = -2; // the world's column key (no instance)

// Kinds that take a row of their own. Calls, instances and thread states
// take none: an instance's head sits at its creating message, a state
// change at the next row. Notes and glyphs sit at their owner's row when
// it has one. The diagrams draw the same rows.
function takesRow(trace, i) {
  switch (trace.kind[i]) {
    case KIND.MESSAGE: case KIND.RETURN: case KIND.DELETE: case KIND.DELETE_ALL: case KIND.SYNC:
    case KIND.ACTION: case KIND.LOOP_START: case KIND.LOOP_END: case KIND.TRIGGER_START:
    case KIND.TRIGGER_STOP: case KIND.EXTERNAL_TRIGGER:
      return true;
    case KIND.NOTE: case KIND.GLYPH: // alone only when its owner has no row
      return trace.a[i] === NONE || !takesRow(trace, trace.a[i]);
  }
  return false;
}

// Spans [start, end] over rows, sorted by start, with a check-point every
// BLOCK rows listing the spans open there, so that the spans crossing a
// window are found without walking every span.
class SpanList {
  constructor(ids, starts, ends) {
    this.ids = Int32Array.from(ids);
    this.start = Int32Array.from(ids, (id) => starts[id]);
    this.end = Int32Array.from(ids, (id) => ends[id]);
    this.block = 256;
    this.open = new Map();
    for (let s = 0; s < this.start.length; ++s)
      for (let p = Math.floor(this.start[s] / this.block) + 1; p * this.block <= this.end[s]; ++p) {
        if (!this.open.has(p)) this.open.set(p, []);
        this.open.get(p).push(s);
      }
  }
  query(r0, r1, out, keep) {
    const p = Math.floor(r0 / this.block);
    for (const s of this.open.get(p) || []) if (this.end[s] >= r0 && this.start[s] <= r1 && keep(this.ids[s])) out.push(this.ids[s]);
    for (let s = lowerBound(this.start, p * this.block); s < this.start.length && this.start[s] <= r1; ++s)
      if (this.end[s] >= r0 && keep(this.ids[s])) out.push(this.ids[s]);
  }
}

// Spans grouped by their drawn length (in layout units, a class per factor
// of four), so that far out the many short spans too small to see are not
// even walked: a window asks only the classes long enough to show.
class SpanIndex {
  constructor(starts, ends, rowCount, lengths) {
    this.start = Int32Array.from(starts);
    this.end = Int32Array.from(ends);
    this.length = Float64Array.from(lengths);
    const classes = [];
    for (let s = 0; s < this.start.length; ++s) {
      const k = this.length[s] < ROW_HEIGHT ? 0 : 1 + Math.floor(Math.log(this.length[s] / ROW_HEIGHT) / Math.log(4));
      (classes[k] = classes[k] || []).push(s);
    }
    this.classes = classes.map((ids, k) => ids && { longest: ROW_HEIGHT * Math.pow(4, k), list: new SpanList(ids, this.start, this.end) })
      .filter(Boolean);
  }
  // Spans overlapping rows [r0, r1] at least `shortest` long, in no particular order.
  query(r0, r1, shortest = 0) {
    const out = [];
    const keep = (id) => this.length[id] >= shortest;
    for (const group of this.classes) if (group.longest >= shortest) group.list.query(r0, r1, out, keep);
    return out;
  }
}

function lowerBound(array, value) {
  let lo = 0, hi = array.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (array[mid] < value) lo = mid + 1; else hi = mid;
  }
  return lo;
}

// Columns of a trace, built once whatever is folded, where the diagrams
// put them: `gap` is the distance from the previous column's centre (the
// first one's from the left edge), `head` its head's width.
function traceColumns(trace, geometry) {
  let previous = 0;
  return geometry.columns.map((column) => {
    const key = column.object < 0 ? WORLD : column.object;
    const name = key === WORLD ? 'world' : trace.text(trace.label[key]) || 'instance #' + key;
    const gap = column.x - previous;
    previous = column.x;
    return { key, name, gap, head: column.head };
  });
}

// The objects of a loop's first iteration: the loop body up to the second
// object at the loop's own level that repeats the body's first message.
// Without such a repeat, an even share of the body by its iteration count.
function firstIterationEnd(trace, start) {
  const end = trace.c[start];
  if (end === NONE) return NONE;
  let first = start + 1;
  while (first < end && trace.kind[first] !== KIND.MESSAGE) ++first;
  if (first < end) {
    let depth = 0;
    for (let i = first + 1; i < end; ++i) {
      const kind = trace.kind[i];
      if (kind === KIND.LOOP_START) ++depth;
      else if (kind === KIND.LOOP_END) --depth;
      else if (depth === 0 && kind === KIND.MESSAGE && trace.label[i] === trace.label[first] &&
        trace.a[i] === trace.a[first] && trace.b[i] === trace.b[first])
        return i;
    }
  }
  const iterations = (trace.rare.get(start) || {}).iterations || 1;
  return iterations > 1 ? start + 1 + Math.ceil((end - start - 1) / iterations) : NONE;
}

class Layout {
  // view: { scale, foldedLoops: Set, hiddenColumns: Set, foldedColumns: Set } (keys are object
  // indexes, WORLD for the world's column).
  constructor(trace, columns, view) {
    this.trace = trace;
    this.view = view;
    this.rowHeight = ROW_HEIGHT;
    this.minGap = MIN_GAP;
    this.idleCap = IDLE_ROWS * ROW_HEIGHT;
    this.placeColumns(columns);
    this.placeRows();
    this.placeSpans();
  }

  placeColumns(all) {
    const view = this.view;
    this.columns = [];
    this.columnOf = new Map();
    let x = 0, afterFolded = false;
    for (const column of all) {
      if (view.hiddenColumns.has(column.key)) continue;
      const folded = view.foldedColumns.has(column.key);
      const width = folded ? COLUMN_FOLDED : column.head + COLUMN_PAD;
      // A folded column, and the one after it, close up to what their heads need.
      const gap = folded || afterFolded ? COLUMN_FOLDED / 2 + width / 2 + 4 : column.gap;
      x += this.columns.length || !folded ? gap : width / 2;
      afterFolded = folded;
      this.columnOf.set(column.key, this.columns.length);
      this.columns.push({ key: column.key, name: column.name, folded, x, width });
    }
    const last = this.columns[this.columns.length - 1];
    this.width = last ? last.x + last.width / 2 + COLUMN_PAD : 0;
  }

  // The column of an instance reference (NONE is the world); -1 when hidden.
  column(instance) {
    const c = this.columnOf.get(instance === NONE ? WORLD : instance);
    return c === undefined ? -1 : c;
  }

  // Whether object i is left out because it involves a hidden column.
  hiddenByColumn(i) {
    const trace = this.trace;
    switch (trace.kind[i]) {
      case KIND.MESSAGE: return this.column(trace.a[i]) < 0 || this.column(trace.b[i]) < 0;
      case KIND.RETURN: return trace.a[i] !== NONE && this.hiddenByColumn(trace.a[i]);
      case KIND.DELETE: case KIND.ACTION: case KIND.TRIGGER_START: case KIND.TRIGGER_STOP:
        return trace.a[i] !== NONE && this.column(trace.a[i]) < 0;
    }
    return false;
  }

  placeRows() {
    const trace = this.trace, n = trace.count;
    // Folded loops hide every object after their first iteration up to their end.
    const folded = new Int32Array(n + 1);
    this.foldedAt = new Map(); // loop start -> first hidden object
    for (const start of this.view.foldedLoops) {
      const from = firstIterationEnd(trace, start);
      if (from === NONE) continue;
      this.foldedAt.set(start, from);
      folded[from] += 1;
      folded[trace.c[start]] -= 1;
    }
    const rows = [];
    this.objectRow = new Int32Array(n);
    let depth = 0;
    for (let i = 0; i < n; ++i) {
      depth += folded[i];
      this.objectRow[i] = rows.length; // its own row, or the next one
      if (depth === 0 && takesRow(trace, i) && !this.hiddenByColumn(i)) rows.push(i);
    }
    this.rowObject = Int32Array.from(rows);
    for (let i = 0; i < n; ++i) if (this.objectRow[i] >= rows.length) this.objectRow[i] = Math.max(0, rows.length - 1);
    this.placeScale();
  }

  // Vertical positions of the rows on the chosen scale.
  placeScale() {
    const trace = this.trace, rows = this.rowObject, count = rows.length;
    this.rowY = new Float64Array(count);
    this.gaps = []; // compressed idle gaps: { row, span } (span in time units)
    const scale = this.view.scale;
    if (scale === 'logical' || count < 2) {
      for (let r = 0; r < count; ++r) this.rowY[r] = r * ROW_HEIGHT;
    } else {
      // One row height stands for the median step between rows.
      const steps = [];
      for (let r = 1; r < count; r += Math.max(1, Math.floor(count / 20000))) {
        const dt = trace.time[rows[r]] - trace.time[rows[r - 1]];
        if (dt > 0) steps.push(dt);
      }
      steps.sort((x, y) => x - y);
      const perTime = steps.length ? ROW_HEIGHT / steps[steps.length >> 1] : 0;
      this.perTime = perTime;
      let y = 0;
      for (let r = 0; r < count; ++r) {
        if (r > 0) {
          const dt = Math.max(0, trace.time[rows[r]] - trace.time[rows[r - 1]]);
          let step = dt * perTime;
          if (scale === 'compressed' && step > IDLE_ROWS * ROW_HEIGHT) {
            this.gaps.push({ row: r, span: dt });
            step = IDLE_ROWS * ROW_HEIGHT;
          }
          y += Math.max(MIN_GAP, step);
        }
        this.rowY[r] = y;
      }
    }
    this.height = count ? this.rowY[count - 1] + 2 * ROW_HEIGHT : 2 * ROW_HEIGHT;
  }

  // The row of object i when it has one of its own, else -1.
  ownRow(i) {
    const r = this.objectRow[i];
    return this.rowObject[r] === i ? r : -1;
  }

  placeSpans() {
    const trace = this.trace, rows = this.rowObject, count = rows.length;
    const last = Math.max(0, count - 1);
    // Lifelines: from the creating message (or the top) to the deletion (or the bottom).
    for (const column of this.columns) {
      column.from = 0;
      column.to = last;
      if (column.key === WORLD) continue;
      const creator = trace.c[column.key], deleter = trace.b[column.key];
      if (creator !== NONE) column.from = this.objectRow[creator];
      if (deleter !== NONE) { column.to = this.objectRow[deleter]; column.deleted = true; }
    }
    // Activation bars: a message opens one on its target until its return.
    const barStart = [], barEnd = [], barColumn = [], barDepth = [], barMessage = [];
    const open = this.columns.map(() => []);
    // Loop frames, nested by the loops open at their start.
    const loopStart = [], loopEnd = [], loopObject = [], loopDepth = [];
    const loopsOpen = [];
    // Annotations at their owner's row.
    this.annotations = new Map();
    for (const [i, record] of trace.rare) {
      if (record.kind !== KIND.NOTE && record.kind !== KIND.GLYPH) continue;
      const owner = takesRow(trace, i) ? i : record.owner;
      if (this.hiddenByColumn(owner)) continue;
      const r = this.objectRow[owner];
      if (!this.annotations.has(r)) this.annotations.set(r, []);
      this.annotations.get(r).push(i);
    }
    for (let r = 0; r < count; ++r) {
      const i = rows[r];
      const kind = trace.kind[i];
      if (kind === KIND.MESSAGE) {
        const c = this.column(trace.b[i]);
        const stack = open[c];
        while (stack.length && stack[stack.length - 1] < r) stack.pop();
        const ret = trace.c[i];
        const end = ret === NONE ? r : Math.max(r, this.objectRow[ret]);
        barStart.push(r); barEnd.push(end); barColumn.push(c); barDepth.push(stack.length); barMessage.push(i);
        stack.push(end);
      } else if (kind === KIND.LOOP_START) {
        while (loopsOpen.length && loopsOpen[loopsOpen.length - 1] < r) loopsOpen.pop();
        const end = trace.c[i] === NONE ? last : this.objectRow[trace.c[i]];
        loopStart.push(r); loopEnd.push(end); loopObject.push(i); loopDepth.push(loopsOpen.length);
        loopsOpen.push(end);
      }
    }
    const extent = (starts, ends) => starts.map((start, s) => this.rowY[ends[s]] - this.rowY[start]);
    this.bars = new SpanIndex(barStart, barEnd, count, extent(barStart, barEnd));
    this.barColumn = Int32Array.from(barColumn);
    this.barDepth = Int32Array.from(barDepth);
    this.barMessage = Int32Array.from(barMessage);
    this.loops = new SpanIndex(loopStart, loopEnd, count, extent(loopStart, loopEnd));
    this.loopObject = Int32Array.from(loopObject);
    this.loopDepth = Int32Array.from(loopDepth);
    this.loopColumns = loopStart.map((start, l) => this.columnSpan(start, loopEnd[l], loopObject[l]));
    this.placeThreads(count);
  }

  // The columns a loop frame spans: those its rows touch, its own instance's at least.
  columnSpan(r0, r1, loop) {
    const trace = this.trace;
    let min = this.column(trace.a[loop]), max = min;
    if (min < 0) { min = this.columns.length; max = -1; }
    for (let r = r0; r <= r1; ++r) {
      const i = this.rowObject[r];
      if (trace.kind[i] !== KIND.MESSAGE) continue;
      const f = this.column(trace.a[i]), t = this.column(trace.b[i]);
      min = Math.min(min, f, t); max = Math.max(max, f, t);
    }
    if (max < 0) { min = 0; max = Math.max(0, this.columns.length - 1); }
    return [min, max];
  }

  // Thread bands: one lane per thread, a segment per state from one change to the next.
  placeThreads(count) {
    const trace = this.trace;
    const lanes = new Map(), changes = [];
    for (const [i, record] of trace.rare) {
      if (record.kind !== KIND.THREAD || !record.thread) continue;
      if (!lanes.has(record.thread)) lanes.set(record.thread, { thread: record.thread, name: trace.text(record.name) });
      changes.push({ object: i, row: this.objectRow[i], thread: record.thread, state: record.state,
        priority: record.priority, colour: record.colour });
    }
    changes.sort((x, y) => x.object - y.object);
    const numbers = [...lanes.keys()].sort((x, y) => x - y);
    numbers.forEach((number, lane) => { lanes.get(number).lane = lane; });
    this.threadLanes = numbers.map((number) => lanes.get(number));
    const lastOf = new Map();
    for (const change of changes) {
      change.lane = lanes.get(change.thread).lane;
      change.end = count - 1;
      const previous = lastOf.get(change.thread);
      if (previous) previous.end = Math.max(previous.row, change.row - 1);
      lastOf.set(change.thread, change);
    }
    this.threadChanges = changes;
    const starts = changes.map((c) => c.row), ends = changes.map((c) => c.end);
    this.threads = new SpanIndex(starts, ends, count, starts.map((start, s) => this.rowY[ends[s]] - this.rowY[start]));
  }

  // Rows whose position lies within [y0, y1] (layout coordinates): [first, end).
  rowsBetween(y0, y1) {
    const first = Math.max(0, lowerBound(this.rowY, y0 - ROW_HEIGHT));
    const end = lowerBound(this.rowY, y1 + 1);
    return [first, end];
  }
}
