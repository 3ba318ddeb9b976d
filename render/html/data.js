// Decoding the embedded trace: the object stream into columns, and one
// object's dump fields on demand.

const KIND = {
  GENERIC: 0, MESSAGE: 1, CALL: 2, RETURN: 3, INSTANCE: 4, DELETE: 5, DELETE_ALL: 6, NOTE: 7, GLYPH: 8,
  SYNC: 9, ACTION: 10, LOOP_START: 11, LOOP_END: 12, BLOCK: 13, THREAD: 14, NEW_TRACE: 15,
  TRIGGER_START: 16, TRIGGER_STOP: 17, EXTERNAL_TRIGGER: 18,
};
const KIND_NAMES = ['generic', 'message', 'message_call', 'return', 'instance', 'instance_delete',
  'instance_delete_all', 'note', 'glyph', 'synchronisation', 'action', 'loop_start', 'loop_end',
  'definition_block', 'thread', 'new_trace', 'trigger_start', 'trigger_stop', 'external_trigger'];
const FLAG = { TIME: 1, LINK: 2, NAME: 4, STYLE: 8, NOTE: 16, GLYPH: 32 };
const NONE = -1;
const NO_STYLE = -2147483648;

function base64Bytes(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// A reader over the LEB128 stream the writer produces.
class StreamReader {
  constructor(bytes) { this.bytes = bytes; this.at = 0; }
  number() {
    const bytes = this.bytes;
    let byte = bytes[this.at++];
    if (byte < 0x80) return byte;
    let value = byte & 0x7f, scale = 128;
    do {
      byte = bytes[this.at++];
      value += (byte & 0x7f) * scale;
      scale *= 128;
    } while (byte >= 0x80);
    return value;
  }
  signed() {
    const n = this.number();
    return n % 2 ? -(n + 1) / 2 : n / 2;
  }
  ref(own) {
    const delta = this.signed();
    return delta === 0 ? NONE : own + delta;
  }
  refs(own) {
    const count = this.number();
    const list = new Array(count);
    for (let i = 0; i < count; ++i) list[i] = this.ref(own);
    return list;
  }
}

// The fields every record has, and the kind's own as they are read.
class RecordFields {
  constructor(kind, time) {
    this.kind = kind;
    this.time = time;
    this.name = 0;
    this.link = 0;
    this.style = NO_STYLE;
    this.note = NONE;
    this.noteText = 0;
    this.glyph = NONE;
  }
}

// Adds a field for the details view when they are collected; returns the value.
function put(fields, key, value, type) {
  if (fields) fields.push([key, value, type]);
  return value;
}

// Reads one record: the shared fields, then those of its kind in the
// order viewerdata.cpp writes them. `fields` receives every field as
// [key, value, type] for the details view; `fields` null skips that work.
function readRecord(reader, own, previousTime, fields) {
  const head = reader.number();
  const kind = head & 31, flags = head >>> 5;
  const r = new RecordFields(kind, previousTime);
  if (flags & FLAG.TIME) r.time = previousTime + reader.signed();
  if (flags & FLAG.LINK) r.link = reader.number();
  if (flags & FLAG.NAME) r.name = reader.number();
  if (flags & FLAG.STYLE) r.style = reader.signed();
  if (flags & FLAG.NOTE) {
    r.note = reader.ref(own);
    if (r.note === NONE) r.noteText = reader.number();
  }
  if (flags & FLAG.GLYPH) r.glyph = reader.ref(own);
  const f = fields || null;
  switch (kind) {
    case KIND.MESSAGE:
      r.from = put(f, 'from', reader.ref(own), 'ref');
      r.to = put(f, 'to', reader.ref(own), 'ref');
      r.call = reader.ref(own);
      r.ret = reader.ref(own);
      r.thread = reader.number();
      r.modelCount = reader.signed();
      put(f, 'model', reader.number(), 'word');
      r.modelName = reader.number();
      put(f, 'call', r.call, 'ref');
      put(f, 'return', r.ret, 'ref');
      put(f, 'model_count', r.modelCount, 'number');
      put(f, 'thread', r.thread || null, 'number');
      break;
    case KIND.CALL:
      put(f, 'call_id', reader.number(), 'number');
      r.message = put(f, 'message', reader.ref(own), 'ref');
      break;
    case KIND.RETURN:
      r.message = put(f, 'message', reader.ref(own), 'ref');
      put(f, 'delete', reader.ref(own), 'ref');
      break;
    case KIND.INSTANCE:
      put(f, 'id', reader.number(), 'number');
      put(f, 'model', reader.number(), 'word');
      r.modelName = reader.number();
      put(f, 'occurrence', reader.number(), 'number');
      put(f, 'named', reader.number() === 1, 'bool');
      r.creator = put(f, 'creator', reader.ref(own), 'ref');
      put(f, 'previous', reader.ref(own), 'ref');
      r.deleter = put(f, 'deleter', reader.ref(own), 'ref');
      put(f, 'level', reader.signed(), 'number');
      put(f, 'activations', reader.refs(own), 'refs');
      break;
    case KIND.DELETE:
      r.instance = put(f, 'instance', reader.ref(own), 'ref');
      put(f, 'return', reader.ref(own), 'ref');
      break;
    case KIND.DELETE_ALL:
      r.instances = put(f, 'instances', reader.refs(own), 'refs');
      break;
    case KIND.LOOP_START:
      r.loopId = put(f, 'loop_id', reader.number(), 'string');
      r.iterations = put(f, 'iterations', reader.number(), 'number');
      put(f, 'sequence', reader.signed(), 'number');
      r.instance = put(f, 'instance', reader.ref(own), 'ref');
      r.first = put(f, 'first', reader.ref(own), 'ref');
      r.end = put(f, 'end', reader.ref(own), 'ref');
      break;
    case KIND.LOOP_END:
      r.start = put(f, 'start', reader.ref(own), 'ref');
      put(f, 'last', reader.ref(own), 'ref');
      r.instance = put(f, 'instance', reader.ref(own), 'ref');
      break;
    case KIND.THREAD:
      r.state = put(f, 'state', reader.number(), 'number');
      r.priority = put(f, 'priority', reader.number(), 'number');
      r.thread = reader.number();
      r.colour = reader.signed();
      put(f, 'thread', r.thread || null, 'number');
      put(f, 'colour', r.thread ? r.colour : null, 'number');
      break;
    case KIND.TRIGGER_START:
    case KIND.TRIGGER_STOP:
      r.instance = put(f, 'instance', reader.ref(own), 'ref');
      break;
  }
  if (kind === KIND.NOTE || kind === KIND.GLYPH || kind === KIND.ACTION || kind === KIND.SYNC) {
    const text = reader.number();
    if (text) put(f, 'text', text, 'word');
    if (kind === KIND.NOTE) {
      r.shown = reader.number();
      r.owner = put(f, 'owner', reader.ref(own), 'ref');
    } else if (kind === KIND.GLYPH) {
      r.owner = put(f, 'owner', reader.ref(own), 'ref');
      r.glyphKind = put(f, 'glyph', reader.signed(), 'number');
    } else if (kind === KIND.ACTION) {
      r.instance = put(f, 'instance', reader.ref(own), 'ref');
    } else {
      r.participants = put(f, 'participants', reader.refs(own), 'refs');
    }
  }
  if (f) {
    if (r.note !== NONE) f.push(['note', r.note, 'ref']);
    else if (r.noteText) f.push(['note', r.noteText, 'string']);
    if (r.glyph !== NONE) f.push(['glyph_ref', r.glyph, 'ref']);
  }
  return r;
}

// The whole trace as columns. Dense columns hold what drawing and search
// need for every object; the rest is read back from the stream by offset.
class Trace {
  constructor(data) {
    this.data = data;
    this.strings = data.strings;
    this.unit = data.unit || '';
    this.configuration = data.configuration || null;
    this.bytes = base64Bytes(data.objects);
    const n = this.count = data.count;
    this.kind = new Uint8Array(n);
    this.time = new Float64Array(n);
    this.name = new Int32Array(n); // string id of the dump's name
    this.label = new Int32Array(n); // string id of what is drawn
    this.style = new Int32Array(n);
    this.a = new Int32Array(n); // message: from; return: message; others: their instance
    this.b = new Int32Array(n); // message: to
    this.c = new Int32Array(n); // message: return; loop start: end; loop end: start; instance: creator
    this.thread = new Int32Array(n);
    this.offset = new Uint32Array(n + 1);
    this.rare = new Map(); // records of the kinds with lists or texts
    const reader = new StreamReader(this.bytes);
    let time = 0;
    for (let i = 0; i < n; ++i) {
      this.offset[i] = reader.at;
      const r = readRecord(reader, i, time, null);
      time = r.time;
      this.store(i, r);
    }
    this.offset[n] = reader.at;
  }

  store(i, r) {
    this.kind[i] = r.kind;
    this.time[i] = r.time;
    this.name[i] = r.name;
    this.style[i] = r.style;
    this.label[i] = r.name;
    this.a[i] = this.b[i] = this.c[i] = NONE;
    switch (r.kind) {
      case KIND.MESSAGE:
        this.a[i] = r.from; this.b[i] = r.to; this.c[i] = r.ret; this.thread[i] = r.thread;
        if (!r.name) this.label[i] = r.modelName;
        break;
      case KIND.RETURN: this.a[i] = r.message; break;
      case KIND.INSTANCE:
        this.c[i] = r.creator; this.b[i] = r.deleter;
        if (!r.name) this.label[i] = r.modelName;
        break;
      case KIND.LOOP_START: this.a[i] = r.instance; this.c[i] = r.end; this.rare.set(i, r); break;
      case KIND.LOOP_END: this.a[i] = r.instance; this.c[i] = r.start; break;
      case KIND.DELETE: case KIND.ACTION: case KIND.TRIGGER_START: case KIND.TRIGGER_STOP:
        this.a[i] = r.instance; if (r.kind === KIND.ACTION) this.rare.set(i, r); break;
      case KIND.THREAD: this.thread[i] = r.thread; this.rare.set(i, r); break;
      case KIND.NOTE:
        this.a[i] = r.owner; this.label[i] = r.shown; this.rare.set(i, r); break;
      case KIND.GLYPH: this.a[i] = r.owner; this.rare.set(i, r); break;
      case KIND.DELETE_ALL: case KIND.SYNC: this.rare.set(i, r); break;
    }
  }

  text(id) { return id > 0 ? this.strings[id] : null; }

  // The record of object i with its fields in the dump's order.
  fields(i) {
    const fields = [];
    const reader = new StreamReader(this.bytes);
    reader.at = this.offset[i];
    const r = readRecord(reader, i, i > 0 ? this.time[i - 1] : 0, fields);
    const head = [['time', r.time, 'number'], ['name', r.name, 'string'], ['link', r.link, 'string'],
      ['style', r.style === NO_STYLE ? null : r.style, 'number']];
    return { kind: KIND_NAMES[r.kind] || 'generic', fields: head.concat(fields) };
  }

  // One object as the text dump prints it: "#N kind key=value ...".
  dumpLine(i) {
    const { kind, fields } = this.fields(i);
    const quote = (s) => '"' + s.replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/\n/g, '\\n').replace(/\t/g, '\\t') + '"';
    const ref = (v) => (v === NONE ? '-' : '#' + v);
    const parts = fields.map(([key, value, type]) => {
      let text;
      if (value === null || value === undefined) text = '-';
      else if (type === 'ref') text = ref(value);
      else if (type === 'refs') text = '[' + value.map((v) => (v === NONE ? 'world' : '#' + v)).join(',') + ']';
      else if (type === 'string') text = value ? quote(this.strings[value]) : '-';
      else if (type === 'word') text = value ? this.strings[value] : '-';
      else if (type === 'bool') text = value ? 'yes' : 'no';
      else text = String(value);
      return key + '=' + text;
    });
    return { kind, fields: parts, line: '#' + i + ' ' + kind + ' ' + parts.join(' ') };
  }
}
