// A recorder with the part of the canvas 2D interface the painter uses,
// writing SVG instead of pixels: the export of the visible window draws
// through the same code as the screen.

function xmlEscape(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function number(value) {
  return (Math.round(value * 100) / 100).toString();
}

class SvgContext {
  constructor(width, height, measurer) {
    this.width = width;
    this.height = height;
    this.measurer = measurer; // a canvas context, for text widths
    this.parts = [];
    this.defs = [];
    this.clips = 0;
    this.state = { fillStyle: '#000', strokeStyle: '#000', lineWidth: 1, font: '10px sans-serif', textAlign: 'left',
      textBaseline: 'alphabetic', globalAlpha: 1, dash: [], clip: null, transform: '' };
    this.stack = [];
    this.path = '';
  }

  set fillStyle(v) { this.state.fillStyle = v; }
  get fillStyle() { return this.state.fillStyle; }
  set strokeStyle(v) { this.state.strokeStyle = v; }
  get strokeStyle() { return this.state.strokeStyle; }
  set lineWidth(v) { this.state.lineWidth = v; }
  get lineWidth() { return this.state.lineWidth; }
  set font(v) { this.state.font = v; }
  get font() { return this.state.font; }
  set textAlign(v) { this.state.textAlign = v; }
  set textBaseline(v) { this.state.textBaseline = v; }
  set globalAlpha(v) { this.state.globalAlpha = v; }
  get globalAlpha() { return this.state.globalAlpha; }
  setLineDash(dash) { this.state.dash = dash.slice(); }

  save() { this.stack.push({ ...this.state }); }
  restore() { if (this.stack.length) this.state = this.stack.pop(); }
  translate(x, y) { this.state.transform += `translate(${number(x)} ${number(y)}) `; }
  rotate(angle) { this.state.transform += `rotate(${number(angle * 180 / Math.PI)}) `; }

  beginPath() { this.path = ''; }
  moveTo(x, y) { this.path += `M${number(x)} ${number(y)}`; }
  lineTo(x, y) { this.path += (this.path ? 'L' : 'M') + `${number(x)} ${number(y)}`; }
  closePath() { this.path += 'Z'; }
  rect(x, y, w, h) { this.path += `M${number(x)} ${number(y)}h${number(w)}v${number(h)}h${number(-w)}Z`; }
  arc(x, y, r) {
    this.path += `M${number(x - r)} ${number(y)}a${number(r)} ${number(r)} 0 1 0 ${number(2 * r)} 0` +
      `a${number(r)} ${number(r)} 0 1 0 ${number(-2 * r)} 0`;
  }

  common() {
    const s = this.state;
    let attributes = '';
    if (s.globalAlpha !== 1) attributes += ` opacity="${number(s.globalAlpha)}"`;
    if (s.clip) attributes += ` clip-path="url(#${s.clip})"`;
    if (s.transform) attributes += ` transform="${s.transform.trim()}"`;
    return attributes;
  }

  strokeAttributes() {
    const s = this.state;
    return ` fill="none" stroke="${xmlEscape(s.strokeStyle)}" stroke-width="${number(s.lineWidth)}"` +
      (s.dash.length ? ` stroke-dasharray="${s.dash.join(' ')}"` : '');
  }

  stroke() { if (this.path) this.parts.push(`<path d="${this.path}"${this.strokeAttributes()}${this.common()}/>`); }
  fill() { if (this.path) this.parts.push(`<path d="${this.path}" fill="${xmlEscape(this.state.fillStyle)}"${this.common()}/>`); }
  clip() {
    const id = 'clip' + ++this.clips;
    this.defs.push(`<clipPath id="${id}"><path d="${this.path}"/></clipPath>`);
    this.state.clip = id;
  }
  fillRect(x, y, w, h) {
    this.parts.push(`<rect x="${number(x)}" y="${number(y)}" width="${number(w)}" height="${number(h)}" fill="${xmlEscape(this.state.fillStyle)}"${this.common()}/>`);
  }
  strokeRect(x, y, w, h) {
    this.parts.push(`<rect x="${number(x)}" y="${number(y)}" width="${number(w)}" height="${number(h)}"${this.strokeAttributes()}${this.common()}/>`);
  }
  measureText(text) {
    this.measurer.font = this.state.font;
    return this.measurer.measureText(text);
  }
  fillText(text, x, y) {
    const s = this.state;
    const anchor = { left: 'start', start: 'start', center: 'middle', right: 'end', end: 'end' }[s.textAlign] || 'start';
    const baseline = { top: 'hanging', middle: 'central', bottom: 'text-after-edge', alphabetic: 'alphabetic' }[s.textBaseline] || 'alphabetic';
    this.parts.push(`<text x="${number(x)}" y="${number(y)}" text-anchor="${anchor}" dominant-baseline="${baseline}" ` +
      `style="font:${xmlEscape(s.font)}" fill="${xmlEscape(s.fillStyle)}"${this.common()}>${xmlEscape(text)}</text>`);
  }

  document() {
    return `<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="${this.width}" ` +
      `height="${this.height}" viewBox="0 0 ${this.width} ${this.height}">\n<defs>${this.defs.join('')}</defs>\n` +
      this.parts.join('\n') + '\n</svg>\n';
  }
}
