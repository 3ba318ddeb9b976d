// Drawing the visible window of a layout on a 2D context (a canvas, or the
// SVG recorder of the export): only the rows, spans and heads on screen,
// with at most one row every few pixels when zoomed far out.

const HEAD_HEIGHT = 44;
const LANE_WIDTH = 12;
const TIME_WIDTH = 84;
const ROW_SPACING = 3; // pixels between two drawn rows at most zoom levels
const HIGHLIGHT = '#ff8c00';
const MATCH_FILL = 'rgba(255, 230, 0, 0.45)';

class Painter {
  // view: { width, height, scrollX, scrollY, zoom }; marks: { selected: Set of objects,
  // matched: Uint8Array or null, current: object index }.
  constructor(ctx, trace, layout, styles, view, marks) {
    this.ctx = ctx;
    this.trace = trace;
    this.layout = layout;
    this.styles = styles;
    this.view = view;
    this.marks = marks;
    this.gutter = layout.threadLanes.length * LANE_WIDTH + TIME_WIDTH;
    this.elements = 0;
    this.drawnRows = 0;
    this.hits = [];
    this.heads = [];
  }

  x(column) { return this.gutter + this.layout.columns[column].x - this.view.scrollX; }
  y(row) { return HEAD_HEIGHT + (this.layout.rowY[row] + ROW_HEIGHT) * this.view.zoom - this.view.scrollY; }

  // Rows [r0, r1] on screen.
  window() {
    const { zoom, scrollY, height } = this.view;
    const [first, end] = this.layout.rowsBetween(scrollY / zoom - ROW_HEIGHT, (scrollY + height) / zoom);
    return [first, Math.max(first, end - 1)];
  }

  paint() {
    const ctx = this.ctx, { width, height } = this.view;
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, width, height);
    if (!this.layout.rowObject.length) return this.paintHeads(0, 0);
    const [r0, r1] = this.window();
    ctx.save();
    ctx.beginPath();
    ctx.rect(this.gutter, HEAD_HEIGHT, width - this.gutter, height - HEAD_HEIGHT);
    ctx.clip();
    this.paintLoops(r0, r1);
    this.paintLifelines(r0, r1);
    this.paintBars(r0, r1);
    this.paintRows(r0, r1);
    this.paintGaps(r0, r1);
    ctx.restore();
    this.paintGutter(r0, r1);
    this.paintHeads(r0, r1);
  }

  line(x0, y0, x1, y1) {
    const ctx = this.ctx;
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.stroke();
  }

  stroke(style, width, dash) {
    this.ctx.strokeStyle = style.line;
    this.ctx.lineWidth = width || 1;
    this.ctx.setLineDash(dash || DASHES[style.pattern] || []);
  }

  text(style, text, x, y, align, baseline) {
    const ctx = this.ctx;
    ctx.font = this.styles.font(style);
    ctx.fillStyle = style.text;
    ctx.textAlign = align || 'left';
    ctx.textBaseline = baseline || 'middle';
    ctx.fillText(text, x, y);
    ++this.elements;
  }

  arrowHead(style, x, y, direction) {
    const ctx = this.ctx, length = 8, half = 4;
    ctx.setLineDash([]);
    ctx.beginPath();
    if (style.arrow === 'plain') {
      ctx.moveTo(x, y);
      ctx.lineTo(x - direction * length, y - half);
      ctx.lineTo(x - direction * length, y + half);
      ctx.closePath();
      ctx.fillStyle = style.line;
      ctx.fill();
      return;
    }
    ctx.moveTo(x - direction * length, y - half);
    ctx.lineTo(x, y);
    if (style.arrow === 'open') ctx.lineTo(x - direction * length, y + half);
    ctx.stroke();
  }

  paintLoops(r0, r1) {
    const ctx = this.ctx, layout = this.layout;
    // A frame needs a few pixels to be seen; far out only the long ones are.
    for (const l of layout.loops.query(r0, r1, 6 / this.view.zoom)) {
      const loop = layout.loopObject[l], depth = layout.loopDepth[l];
      const [c0, c1] = layout.loopColumns[l];
      const style = this.styles.resolve(this.trace.style[loop], SLOT.LOOP_START);
      const inset = depth * 5;
      const x0 = this.x(c0) - layout.columns[c0].width / 2 + 4 + inset;
      const x1 = this.x(c1) + layout.columns[c1].width / 2 - 4 - inset;
      const y0 = this.y(layout.loops.start[l]) - ROW_HEIGHT * 0.4 * this.view.zoom;
      const y1 = this.y(layout.loops.end[l]) + ROW_HEIGHT * 0.4 * this.view.zoom;
      const selected = this.marks.selected.has(loop);
      this.stroke(selected ? { line: HIGHLIGHT } : style, selected ? 3 : 1);
      ctx.strokeRect(x0, y0, x1 - x0, y1 - y0);
      const record = this.trace.rare.get(loop) || {};
      const folded = layout.foldedAt.has(loop);
      const label = (this.trace.text(this.trace.label[loop]) || 'loop') + ' \u00d7' + (record.iterations || 0) +
        (folded ? ' (folded to one)' : '');
      ++this.elements;
      if (y1 - y0 < 20) continue;
      this.text(style, label, x0 + 4, y0 + 8, 'left', 'middle');
      this.hits.push({ object: loop, x0, x1: x0 + 160, y0, y1: y0 + 16 });
    }
  }

  paintLifelines(r0, r1) {
    const layout = this.layout, { width, height } = this.view;
    for (let c = 0; c < layout.columns.length; ++c) {
      const column = layout.columns[c], x = this.x(c);
      if (x < this.gutter - 10 || x > width + 10 || column.from > r1 || column.to < r0) continue;
      const style = this.styles.resolve(column.key === WORLD ? NO_STYLE : this.trace.style[column.key],
        column.key === WORLD ? SLOT.WORLD : SLOT.DESACTIVATED);
      const selected = this.marks.selected.has(column.key);
      this.stroke(selected ? { line: HIGHLIGHT, pattern: 'solid' } : style, selected ? 3 : 1,
        column.folded ? [2, 2] : undefined);
      const top = Math.max(HEAD_HEIGHT, this.y(column.from)), bottom = Math.min(height, this.y(column.to));
      this.line(x, top, x, bottom);
      ++this.elements;
    }
  }

  paintBars(r0, r1) {
    const ctx = this.ctx, layout = this.layout;
    const zoomPad = 5 * Math.min(1, this.view.zoom);
    const style = this.styles.resolve(NO_STYLE, SLOT.ACTIVATED);
    // Far out, bars shorter than two pixels are not walked, and bars of one
    // lifeline and level that meet on screen are drawn as one.
    const found = layout.bars.query(r0, r1, 2 / this.view.zoom).sort((a, b) => a - b);
    const runs = new Map();
    const flush = (run) => {
      ctx.fillStyle = style.back === '#ffffff' ? '#eeeeee' : style.back;
      ctx.fillRect(run.x, run.y0, 10, Math.max(1, run.y1 - run.y0));
      this.stroke(run.selected ? { line: HIGHLIGHT } : style, run.selected ? 3 : 1, []);
      ctx.strokeRect(run.x, run.y0, 10, Math.max(1, run.y1 - run.y0));
      ++this.elements;
    };
    for (const b of found) {
      const c = layout.barColumn[b];
      if (c < 0) continue;
      const x = this.x(c) - 5 + layout.barDepth[b] * 4;
      if (x < this.gutter - 12 || x > this.view.width) continue;
      const y0 = this.y(layout.bars.start[b]) - zoomPad, y1 = this.y(layout.bars.end[b]) + zoomPad;
      const selected = this.marks.selected.has(layout.barMessage[b]);
      const key = c * 64 + layout.barDepth[b];
      const run = runs.get(key);
      if (run && !selected && !run.selected && y0 <= run.y1 + 2) {
        run.y1 = Math.max(run.y1, y1);
        continue;
      }
      if (run) flush(run);
      runs.set(key, { x, y0, y1, selected });
    }
    for (const run of runs.values()) flush(run);
  }

  paintRows(r0, r1) {
    const layout = this.layout, matched = this.marks.matched;
    let nextY = -Infinity;
    for (let r = r0; r <= r1; ++r) {
      const y = this.y(r);
      if (y < nextY) {
        // Far out, skip to the first row at least ROW_SPACING pixels further.
        r = lowerBound(layout.rowY, ((nextY - HEAD_HEIGHT + this.view.scrollY) / this.view.zoom) - ROW_HEIGHT) - 1;
        continue;
      }
      nextY = y + ROW_SPACING;
      const i = layout.rowObject[r];
      if (matched && matched[i]) {
        this.ctx.fillStyle = MATCH_FILL;
        this.ctx.fillRect(this.gutter, y - ROW_HEIGHT * 0.45 * Math.min(1, this.view.zoom), layout.width + 40,
          ROW_HEIGHT * 0.9 * Math.min(1, this.view.zoom));
        ++this.elements;
      }
      this.paintObject(i, r, y);
      const notes = layout.annotations.get(r);
      if (notes) for (const note of notes) if (note !== i) this.paintAnnotation(note, r, y);
      ++this.drawnRows;
    }
  }

  paintObject(i, r, y) {
    const trace = this.trace, layout = this.layout;
    const selected = this.marks.selected.has(i);
    switch (trace.kind[i]) {
      case KIND.MESSAGE: return this.paintMessage(i, y, selected);
      case KIND.RETURN: {
        const message = trace.a[i];
        if (message === NONE) return;
        const from = layout.column(trace.b[message]), to = layout.column(trace.a[message]);
        const style = this.styles.resolve(trace.style[i], SLOT.RETURN);
        const dash = style.pattern === 'solid' ? DASHES.dash : DASHES[style.pattern];
        if (from === to && from >= 0) {
          const x = this.x(from);
          this.stroke(selected ? { line: HIGHLIGHT } : style, selected ? 3 : 1, dash);
          this.line(x + 30, y, x + 9, y);
          this.arrowHead({ ...style, arrow: 'open', line: selected ? HIGHLIGHT : style.line }, x + 9, y, -1);
          ++this.elements;
          return this.addHit(i, x, x + 30, y);
        }
        return this.paintArrow(i, from, to, y, selected ? { ...style, line: HIGHLIGHT } : style,
          dash, { ...style, arrow: 'open' }, trace.text(trace.label[i]));
      }
      case KIND.DELETE: return this.paintCross(i, layout.column(trace.a[i]), y, selected);
      case KIND.DELETE_ALL: {
        const record = trace.rare.get(i);
        for (const instance of record.instances) this.paintCross(i, layout.column(instance), y, selected);
        return this.addHit(i, this.gutter, this.gutter + layout.width, y);
      }
      case KIND.ACTION: return this.paintAction(i, y, selected);
      case KIND.SYNC: return this.paintSync(i, y, selected);
      case KIND.LOOP_START: case KIND.LOOP_END: return this.addHit(i, this.gutter, this.gutter + layout.width, y);
      case KIND.NOTE: case KIND.GLYPH: return this.paintAnnotation(i, r, y);
      default: return this.paintTrigger(i, y, selected);
    }
  }

  addHit(object, x0, x1, y) {
    const half = Math.max(3, ROW_HEIGHT * 0.4 * Math.min(1, this.view.zoom));
    this.hits.push({ object, x0: Math.min(x0, x1) - 4, x1: Math.max(x0, x1) + 4, y0: y - half, y1: y + half });
  }

  paintMessage(i, y, selected) {
    const trace = this.trace, layout = this.layout;
    const from = layout.column(trace.a[i]), to = layout.column(trace.b[i]);
    const style = this.styles.resolve(trace.style[i], SLOT.MESSAGE);
    const drawn = selected ? { ...style, line: HIGHLIGHT } : style;
    const label = trace.text(trace.label[i]) || '';
    if (from === to) {
      const x = this.x(from), ctx = this.ctx, dy = Math.min(8, 8 * this.view.zoom + 2);
      this.stroke(drawn, selected ? 3 : 1);
      ctx.beginPath();
      ctx.moveTo(x + 5, y - dy / 2);
      ctx.lineTo(x + 30, y - dy / 2);
      ctx.lineTo(x + 30, y + dy / 2);
      ctx.lineTo(x + 9, y + dy / 2);
      ctx.stroke();
      this.arrowHead(drawn, x + 9, y + dy / 2, -1);
      ++this.elements;
      if (this.view.zoom > 0.45) this.text(style, label, x + 34, y, 'left');
      return this.addHit(i, x, x + 34 + label.length * 6, y);
    }
    // A creating message ends at the head it creates.
    const target = trace.b[i];
    const creates = target !== NONE && trace.c[target] === i;
    if (creates) this.paintHead(layout.column(target), y - 10, 20, this.marks.selected.has(target), true);
    this.paintArrow(i, from, to, y, drawn, null, drawn, label, creates);
  }

  paintArrow(i, from, to, y, style, dash, headStyle, label, toHead) {
    if (from < 0 || to < 0) return;
    const direction = to > from ? 1 : -1;
    const x0 = this.x(from) + direction * 5;
    const x1 = this.x(to) - direction * (toHead ? this.layout.columns[to].width / 2 - 6 : 5);
    this.stroke(style, style.line === HIGHLIGHT ? 3 : 1, dash);
    this.line(x0, y, x1, y);
    this.arrowHead(headStyle.line === HIGHLIGHT ? headStyle : { ...headStyle, line: style.line }, x1, y, direction);
    ++this.elements;
    if (label && this.view.zoom > 0.45) this.text(style, label, (x0 + x1) / 2, y - 2, 'center', 'bottom');
    this.addHit(i, x0, x1, y);
  }

  paintCross(i, column, y, selected) {
    if (column < 0) return;
    const style = this.styles.resolve(this.trace.style[i], SLOT.DELETE);
    const x = this.x(column), s = 7;
    this.stroke(selected ? { line: HIGHLIGHT } : style, 2, []);
    this.line(x - s, y - s, x + s, y + s);
    this.line(x - s, y + s, x + s, y - s);
    ++this.elements;
    this.addHit(i, x - s, x + s, y);
  }

  paintAction(i, y, selected) {
    const column = this.layout.column(this.trace.a[i]);
    if (column < 0) return;
    const style = this.styles.resolve(this.trace.style[i], SLOT.ACTION);
    const width = this.layout.columns[column].width - 16, height = Math.min(18, ROW_HEIGHT * this.view.zoom);
    const x = this.x(column) - width / 2;
    this.ctx.fillStyle = style.back;
    this.ctx.fillRect(x, y - height / 2, width, height);
    this.stroke(selected ? { line: HIGHLIGHT } : style, selected ? 3 : 1, []);
    this.ctx.strokeRect(x, y - height / 2, width, height);
    ++this.elements;
    if (this.view.zoom > 0.45) this.text(style, this.trace.text(this.trace.label[i]) || '', x + width / 2, y, 'center');
    this.addHit(i, x, x + width, y);
  }

  paintSync(i, y, selected) {
    const record = this.trace.rare.get(i), layout = this.layout;
    const columns = record.participants.map((p) => layout.column(p)).filter((c) => c >= 0);
    if (!columns.length) return;
    const style = this.styles.resolve(this.trace.style[i], SLOT.SYNC);
    const x0 = this.x(Math.min(...columns)) - 8, x1 = this.x(Math.max(...columns)) + 8;
    this.ctx.fillStyle = selected ? HIGHLIGHT : style.line;
    this.ctx.fillRect(x0, y - 3, x1 - x0, 6);
    ++this.elements;
    if (this.view.zoom > 0.45) this.text(style, this.trace.text(this.trace.label[i]) || '', x1 + 6, y, 'left');
    this.addHit(i, x0, x1, y);
  }

  paintTrigger(i, y, selected) {
    const trace = this.trace, column = trace.a[i] !== NONE ? this.layout.column(trace.a[i]) : -1;
    const x = column >= 0 ? this.x(column) : this.gutter + 8;
    const ctx = this.ctx;
    ctx.fillStyle = selected ? HIGHLIGHT : '#7a1fa2';
    ctx.beginPath();
    ctx.moveTo(x - 6, y - 6);
    ctx.lineTo(x + 6, y);
    ctx.lineTo(x - 6, y + 6);
    ctx.closePath();
    ctx.fill();
    ++this.elements;
    if (this.view.zoom > 0.45)
      this.text(BUILT_IN_STYLE, trace.text(trace.label[i]) || KIND_NAMES[trace.kind[i]], x + 10, y, 'left');
    this.addHit(i, x - 6, x + 6, y);
  }

  // A note beside its owner's row, or a glyph mark on its owner.
  paintAnnotation(i, r, y) {
    const trace = this.trace, layout = this.layout, record = trace.rare.get(i);
    const owner = record.owner;
    const selected = this.marks.selected.has(i);
    let x = this.gutter + 8;
    if (owner !== NONE && trace.kind[owner] === KIND.MESSAGE) {
      x = this.x(Math.max(layout.column(trace.a[owner]), layout.column(trace.b[owner])));
    } else if (owner !== NONE && trace.kind[owner] === KIND.INSTANCE) {
      x = this.x(Math.max(0, layout.column(owner)));
    } else if (owner !== NONE && trace.a[owner] !== NONE) {
      x = this.x(Math.max(0, layout.column(trace.a[owner])));
    }
    const ctx = this.ctx;
    if (record.kind === KIND.GLYPH) {
      const glyph = this.styles.glyphs.get(record.glyphKind) || { type: 0 };
      ctx.fillStyle = selected ? HIGHLIGHT : ['#555555', '#d62728', '#ff7f0e', '#9467bd'][glyph.type] || '#555555';
      ctx.beginPath();
      if (glyph.type === 2) ctx.arc(x, y - 8, 5, 0, Math.PI * 2);
      else if (glyph.type === 3) { ctx.moveTo(x, y - 14); ctx.lineTo(x + 5, y - 8); ctx.lineTo(x, y - 2); ctx.lineTo(x - 5, y - 8); }
      else { ctx.moveTo(x, y - 14); ctx.lineTo(x + 6, y - 3); ctx.lineTo(x - 6, y - 3); }
      ctx.closePath();
      ctx.fill();
      ++this.elements;
      return this.addHit(i, x - 6, x + 6, y - 8);
    }
    const ownerIsInstance = owner !== NONE && trace.kind[owner] === KIND.INSTANCE;
    const style = this.styles.resolve(trace.style[i], ownerIsInstance ? SLOT.INSTANCE_NOTE : SLOT.MESSAGE_NOTE);
    const text = trace.text(trace.label[i]) || '';
    if (this.view.zoom <= 0.45) return;
    ctx.font = this.styles.font(style);
    const width = ctx.measureText(text).width + 12, left = x + 40;
    ctx.fillStyle = style.back === '#ffffff' ? '#fffbe0' : style.back;
    ctx.fillRect(left, y - 9, width, 18);
    this.stroke(selected ? { line: HIGHLIGHT } : style, selected ? 2 : 1, []);
    ctx.strokeRect(left, y - 9, width, 18);
    this.text(style, text, left + 6, y, 'left');
    this.addHit(i, left, left + width, y);
  }

  paintGaps(r0, r1) {
    const layout = this.layout, ctx = this.ctx;
    for (const gap of layout.gaps) {
      if (gap.row < r0 || gap.row > r1 + 1) continue;
      const y = (this.y(gap.row - 1) + this.y(gap.row)) / 2;
      ctx.strokeStyle = '#888888';
      ctx.lineWidth = 1;
      ctx.setLineDash([]);
      ctx.beginPath();
      for (let x = this.gutter, k = 0; x < this.view.width; x += 8, ++k) ctx.lineTo(x, y + (k % 2 ? 3 : -3));
      ctx.stroke();
      this.text(BUILT_IN_STYLE, 'idle ' + formatTime(gap.span, this.trace.unit) + ' compressed', this.gutter + 6, y - 9, 'left');
    }
  }

  paintGutter(r0, r1) {
    const ctx = this.ctx, layout = this.layout, trace = this.trace, { height } = this.view;
    ctx.fillStyle = '#f7f7f7';
    ctx.fillRect(0, HEAD_HEIGHT, this.gutter, height - HEAD_HEIGHT);
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, HEAD_HEIGHT, this.gutter, height - HEAD_HEIGHT);
    ctx.clip();
    // Thread bands.
    for (const s of layout.threads.query(r0, r1, 1 / this.view.zoom)) {
      const change = layout.threadChanges[s];
      const x = change.lane * LANE_WIDTH + 2;
      const y0 = this.y(change.row) - ROW_HEIGHT / 2 * this.view.zoom;
      const y1 = this.y(change.end) + ROW_HEIGHT / 2 * this.view.zoom;
      const colour = THREAD_COLOURS[((change.colour % 11) + 11) % 11];
      const active = this.styles.stateActive(change.state);
      ctx.globalAlpha = active ? 0.9 : 0.25;
      ctx.fillStyle = colour;
      ctx.fillRect(x, Math.max(HEAD_HEIGHT, y0), LANE_WIDTH - 3, Math.min(height, y1) - Math.max(HEAD_HEIGHT, y0));
      ctx.globalAlpha = 1;
      ++this.elements;
      if (change.row >= r0 && this.view.zoom > 0.45) {
        ctx.save();
        ctx.translate(x + LANE_WIDTH - 4, y0 + 2);
        ctx.rotate(Math.PI / 2);
        this.text({ ...BUILT_IN_STYLE, size: 7 }, this.styles.stateName(change.state) + ' p' + change.priority, 0, 0, 'left', 'bottom');
        ctx.restore();
      }
    }
    // Times where they change.
    const timeStyle = this.styles.resolve(NO_STYLE, SLOT.TIME);
    let lastY = -Infinity, lastTime = NaN;
    const right = this.gutter - 6;
    for (let r = r0; r <= r1; ++r) {
      const y = this.y(r);
      if (y - lastY < 14) {
        r = lowerBound(layout.rowY, ((lastY + 14 - HEAD_HEIGHT + this.view.scrollY) / this.view.zoom) - ROW_HEIGHT) - 1;
        continue;
      }
      const time = trace.time[layout.rowObject[r]];
      if (time === lastTime) continue;
      this.text(timeStyle, formatTime(time, trace.unit), right, y, 'right');
      lastY = y;
      lastTime = time;
    }
    ctx.restore();
  }

  paintHeads(r0, r1) {
    const ctx = this.ctx, layout = this.layout, { width } = this.view;
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, width, HEAD_HEIGHT);
    ctx.strokeStyle = '#cccccc';
    ctx.setLineDash([]);
    ctx.lineWidth = 1;
    this.line(0, HEAD_HEIGHT - 0.5, width, HEAD_HEIGHT - 0.5);
    ctx.save();
    ctx.beginPath();
    ctx.rect(this.gutter, 0, width - this.gutter, HEAD_HEIGHT);
    ctx.clip();
    for (let c = 0; c < layout.columns.length; ++c) {
      const column = layout.columns[c], x = this.x(c);
      if (x + column.width / 2 < this.gutter || x - column.width / 2 > width) continue;
      const alive = column.from <= r1 && column.to >= r0;
      ctx.globalAlpha = alive ? 1 : 0.35;
      this.paintHead(c, 8, HEAD_HEIGHT - 16, this.marks.selected.has(column.key), false);
      ctx.globalAlpha = 1;
      if (alive) this.heads.push(column.name);
    }
    ctx.restore();
    this.text({ ...BUILT_IN_STYLE, bold: true }, this.trace.unit ? 'time (' + this.trace.unit + ')' : 'time', this.gutter - 6, HEAD_HEIGHT / 2, 'right');
  }

  paintHead(c, top, height, selected, inRow) {
    const column = this.layout.columns[c], x = this.x(c);
    const world = column.key === WORLD;
    const style = this.styles.resolve(world ? NO_STYLE : this.trace.style[column.key], world ? SLOT.WORLD : SLOT.TITLE);
    const width = column.width - COLUMN_PAD;
    this.ctx.fillStyle = style.back;
    this.ctx.fillRect(x - width / 2, top, width, height);
    this.stroke(selected ? { line: HIGHLIGHT } : style, selected ? 3 : 1, []);
    this.ctx.strokeRect(x - width / 2, top, width, height);
    ++this.elements;
    if (!column.folded) {
      this.ctx.save();
      this.ctx.beginPath();
      this.ctx.rect(x - width / 2, top, width, height);
      this.ctx.clip();
      this.text(style, column.name, x, top + height / 2, 'center');
      this.ctx.restore();
    }
    if (!inRow) this.hits.push({ column: c, object: world ? NONE : column.key, x0: x - width / 2, x1: x + width / 2, y0: top, y1: top + height });
  }
}

function formatTime(time, unit) {
  return String(time) + (unit ? ' ' + unit : '');
}
