// Styles of the configuration: an object's own style, else its kind's
// default slot, else the built-in look.

const SLOT = { WORLD: 0, TITLE: 1, ACTIVATED: 2, DESACTIVATED: 3, DELETE: 4, INSTANCE_NOTE: 5, MESSAGE: 6,
  RETURN: 7, MESSAGE_NOTE: 8, SYNC: 9, ACTION: 10, LOOP_START: 11, LOOP_END: 12, TIME: 13 };
const SLOT_NAMES = ['world', 'instance title', 'instance activated', 'instance desactivated', 'instance delete',
  'instance note', 'message body', 'message return', 'message note', 'synchronisation', 'action', 'loop start',
  'loop end', 'time'];
const DASHES = { solid: [], dot: [1, 3], dash: [6, 4], dashdot: [6, 3, 1, 3], dashdotdot: [6, 3, 1, 3, 1, 3] };
const BUILT_IN_STYLE = { id: null, name: 'built in', text: '#000000', back: '#ffffff', line: '#000000', font: '',
  family: 'DejaVu Sans',
  size: 10, bold: false, italic: false, underline: false, pattern: 'solid', arrow: 'plain' };
// The eleven thread colours.
const THREAD_COLOURS = ['#4e79a7', '#f28e2b', '#59a14f', '#e15759', '#76b7b2', '#edc948', '#b07aa1', '#ff9da7',
  '#9c755f', '#bab0ac', '#86bcb6'];

class Styles {
  constructor(configuration) {
    this.byId = new Map();
    this.slots = [];
    this.used = new Set(); // ids of the styles drawn so far, for the legend
    this.states = new Map();
    this.glyphs = new Map();
    if (!configuration) return;
    for (const style of configuration.styles) this.byId.set(style.id, style);
    this.slots = configuration.slots;
    for (const state of configuration.states) this.states.set(state.id, state);
    for (const glyph of configuration.glyphs) this.glyphs.set(glyph.id, glyph);
  }

  // The style of an object whose own style id is `own` (NO_STYLE for none), drawn in `slot`.
  resolve(own, slot) {
    let style = own !== NO_STYLE ? this.byId.get(own) : undefined;
    if (!style) {
      const id = this.slots[slot];
      style = id !== null && id !== undefined ? this.byId.get(id) : undefined;
    }
    if (!style) return BUILT_IN_STYLE;
    this.used.add(style.id);
    return style;
  }

  font(style, scale) {
    // Sizes are pixels, as the diagrams draw them.
    const px = Math.max(6, Math.round((style.size || 10) * (scale || 1)));
    // The diagrams' pinned family first, then the style's own, then any.
    const families = [style.family, style.font].filter(Boolean).map((name) => '"' + name + '", ').join('');
    return (style.italic ? 'italic ' : '') + (style.bold ? 'bold ' : '') + px + 'px ' + families + 'sans-serif';
  }

  stateName(id) {
    const state = this.states.get(id);
    return state ? state.name : String(id);
  }

  // Whether a thread state counts as running (state 0 is idle without a configuration).
  stateActive(id) {
    const state = this.states.get(id);
    return state ? state.active : id !== 0;
  }

  // The legend: every style drawn, with the slots that use it.
  legend() {
    const entries = [];
    for (const id of this.used) {
      const style = this.byId.get(id);
      const slots = SLOT_NAMES.filter((_, slot) => this.slots[slot] === id);
      entries.push({ style, slots });
    }
    return entries.sort((x, y) => x.style.id - y.style.id);
  }
}
