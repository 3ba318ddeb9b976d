// TDFDump: writing the dump as text or JSON, traces through a temporary file, blocks first.
#include "tdfdump.h"

#include "tdf.h"
#include "tdf_db.h"
#include "tdfdumpformatter.h"
#include "tdfdumprecord.h"

#include <QBuffer>
#include <QTemporaryFile>

namespace {

// JSON is laid out as QJsonDocument's indented form, but written piece by
// piece: the root object (level 0) holds the two arrays (level 1), whose
// elements are blocks and traces (level 2), whose elements are trace
// objects (level 3).
const int JSON_BLOCK_LEVEL = 2;
const int JSON_OBJECT_LEVEL = 3;

// What the formatter gathers before it goes to the device (it holds twice
// as much before it grows), and the bytes copied at a time from the
// temporary file to the output.
const size_t WRITE_CHUNK = 1 << 20;
const qint64 COPY_CHUNK = 1 << 20;

// What goes before an element of a JSON array: a line feed after the
// opening bracket, a comma and a line feed after another element.
const char* jsonSeparator(bool first) { return first ? "\n" : ",\n"; }

// The end of a JSON array at `level`, after its last element if any.
void jsonArrayEnd(TDFDumpFormatter& out, int level)
{
    out.append('\n');
    out.appendIndent(level);
    out.append(']');
}

} // namespace

TDFDump::TDFDump(QIODevice* out, Format format)
    : out_(out)
    , format_(format)
    , formatter_(std::make_unique<TDFDumpFormatter>(2 * WRITE_CHUNK))
{
}

TDFDump::~TDFDump() = default;

QByteArray TDFDump::dump(const TDF& reader, Format format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TDFDump dump(&buffer, format);
    dump.finishWithTrace(reader);
    return buffer.data();
}

void TDFDump::write(QIODevice* device, const char* bytes, qint64 size)
{
    if (!failed_ && size > 0 && device->write(bytes, size) != size)
        failed_ = true;
}

void TDFDump::flush(QIODevice* device, bool always)
{
    if (always || formatter_->size() >= WRITE_CHUNK) {
        write(device, formatter_->data(), qint64(formatter_->size()));
        formatter_->clear();
    }
}

void TDFDump::openSpill()
{
    auto file = std::make_unique<QTemporaryFile>();
    // Unbuffered, as the formatter gathers large pieces itself; QFile's
    // open takes the mode.
    if (static_cast<QFile*>(file.get())->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        spill_ = std::move(file);
        return;
    }
    // Without a temporary file the traces wait in memory: nothing is lost.
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::ReadWrite);
    spill_ = std::move(buffer);
}

void TDFDump::addTrace(const TDF& reader)
{
    if (!spill_)
        openSpill();
    dumpTrace(reader, spill_.get());
}

void TDFDump::dumpTrace(const TDF& reader, QIODevice* device)
{
    numberBlocks(reader);
    indexObjects(reader);
    writeTrace(reader, device);
    // Under AddressSanitizer every node is a run of its own: give the runs back before the next trace grows.
    std::vector<NodeRun>().swap(runs_);
}

TDFDump::KindNames::KindNames()
{
    for (int kind = 0; kind < TDF_OBJECT_KIND_COUNT; ++kind) {
        names.push_back(tdfObjectKindName(kind));
        utf8.push_back(names.back().toUtf8());
    }
}

void TDFDump::formatObject(TDFObject* object, int own, TDFDumpFormatter& out, TDFDumpRecord& record,
    RecentRuns& recent, const KindNames& kinds) const
{
    record.clear();
    describeObject(object, record, recent);
    const int type = object->type_;
    const bool known = type >= 0 && type < TDF_OBJECT_KIND_COUNT;
    // The text form writes a known kind's bytes: no copy of its name (a
    // count kept by atomic operations) for every object.
    const QString unknown = known ? QString() : tdfObjectKindName(type);
    const QString& kind = known ? kinds.names[size_t(type)] : unknown;
    if (format_ == TEXT) {
        out.append('#');
        out.appendDecimal(static_cast<long long>(own));
        out.append(' ');
        if (known)
            out.append(kinds.utf8[size_t(type)].constData(), size_t(kinds.utf8[size_t(type)].size()));
        else
            out.appendUtf8(kind);
        out.append(' ');
        out.text(record);
        out.append('\n');
    } else {
        // Set last, as they replace a caller's field of the same key.
        record.addSigned("index", own);
        record.addWord("kind", kind);
        out.append(jsonSeparator(own == 0));
        out.appendIndent(JSON_OBJECT_LEVEL);
        out.json(record, JSON_OBJECT_LEVEL);
    }
}

void TDFDump::writeTrace(const TDF& reader, QIODevice* device)
{
    TDFDumpFormatter& out = *formatter_;
    const bool first = traces_++ == 0;
    if (format_ == TEXT) {
        out.append("trace ");
        out.appendDecimal(static_cast<long long>(traces_));
        out.append('\n');
    } else {
        out.append(jsonSeparator(first));
        out.appendIndent(JSON_BLOCK_LEVEL);
        out.append('[');
    }
    // A trace of one piece, or callbacks of the caller's, stay on this thread.
    if (jobs_ > 1 && reader.objects_.count > piece_ && !add_fields_ && !add_static_fields_) {
        flush(device, true);
        writeObjectsOnThreads(reader, device);
    } else {
        // The same order as the index: an object's own number is its position.
        int position = 0;
        const KindNames kinds;
        TDFDumpRecord record;
        reader.objects_.forEach([&](TDFObject* object) {
            formatObject(object, position++, out, record, recent_runs_, kinds);
            flush(device, false);
        });
    }
    if (format_ == JSON)
        jsonArrayEnd(out, JSON_BLOCK_LEVEL);
    flush(device, true);
}

void TDFDump::writeBlock(TDFDefinitionBlock* block, bool first)
{
    // The static objects of a block: instances and texts in definition
    // order, messages (kept in a hash) by id.
    std::vector<std::pair<const char*, TDFDBObject*>> statics;
    block->db_instances_.forEach(
        [&](TDFDBInstance* instance) { statics.emplace_back("instance", instance); });
    for (TDFDBMessage* message : block->messagesById())
        statics.emplace_back("message", message);
    block->db_texts_.forEach([&](TDFDBText* text) { statics.emplace_back("text", text); });

    TDFDumpFormatter& out = *formatter_;
    TDFDumpRecord record;
    describeBlock(block, record);
    std::vector<TDFDumpRecord> objects(statics.size());
    for (size_t i = 0; i < statics.size(); ++i)
        describeStatic(statics[i].second, objects[i]);
    if (format_ == TEXT) {
        out.text(record);
        out.append('\n');
        for (size_t i = 0; i < statics.size(); ++i) {
            out.append("  ");
            out.append(statics[i].first);
            out.append(' ');
            out.text(objects[i]);
            out.append('\n');
        }
    } else {
        for (size_t i = 0; i < statics.size(); ++i)
            objects[i].addWord("kind", statics[i].first);
        out.append(jsonSeparator(first));
        out.appendIndent(JSON_BLOCK_LEVEL);
        out.json(record, JSON_BLOCK_LEVEL, "statics", &objects);
    }
    flush(out_, false);
}

void TDFDump::copySpill()
{
    if (!spill_)
        return; // no trace was added
    if (!spill_->seek(0)) {
        failed_ = true;
        return;
    }
    std::vector<char> chunk(COPY_CHUNK);
    while (!failed_ && !spill_->atEnd()) {
        const qint64 size = spill_->read(chunk.data(), COPY_CHUNK);
        if (size <= 0)
            failed_ = true;
        write(out_, chunk.data(), size);
    }
}

bool TDFDump::finish(const TDF& reader) { return finish(reader, false); }

bool TDFDump::finishWithTrace(const TDF& reader) { return finish(reader, true); }

bool TDFDump::finish(const TDF& reader, bool with_trace)
{
    TDFDumpFormatter& out = *formatter_;
    numberBlocks(reader);
    if (format_ == JSON) {
        out.append("{\n");
        out.appendIndent(1);
        out.append("\"definition_blocks\": [");
    }
    bool first = true;
    for (TDFDefinitionBlock* block : blocksOldestFirst(reader)) {
        writeBlock(block, first);
        first = false;
    }
    if (format_ == JSON) {
        jsonArrayEnd(out, 1);
        out.append(",\n");
        out.appendIndent(1);
        out.append("\"traces\": [");
    }
    flush(out_, true);
    copySpill();
    if (with_trace)
        dumpTrace(reader, out_);
    if (format_ == JSON) {
        jsonArrayEnd(out, 1);
        out.append("\n}\n");
    }
    flush(out_, true);
    spill_.reset();
    return !failed_;
}
