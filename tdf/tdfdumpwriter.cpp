// TDFDump: writing the dump as text or JSON, traces through a temporary file, blocks first.
#include "tdfdump.h"

#include "tdf.h"
#include "tdf_db.h"
#include "tdfdumprecord.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

namespace {

// JSON is laid out as QJsonDocument's indented form, four spaces a level,
// but written piece by piece: the root object (level 0) holds the two
// arrays (level 1), whose elements are blocks and traces (level 2), whose
// elements are trace objects (level 3).
const int JSON_INDENT = 4;
const int JSON_BLOCK_LEVEL = 2;
const int JSON_OBJECT_LEVEL = 3;

// Bytes copied at a time from the temporary file to the output.
const qint64 COPY_CHUNK = 1 << 20;

QByteArray indent(int level) { return QByteArray(level * JSON_INDENT, ' '); }

// `object` laid out as an element at `level`, without a line feed after it.
QByteArray jsonElement(const QJsonObject& object, int level)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    const QByteArray margin = indent(level);
    QByteArray out;
    out.reserve(text.size() + text.count('\n') * margin.size());
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (start > 0)
            out += '\n';
        out += margin;
        out.append(text.constData() + start, end - start);
        start = end + 1;
    }
    return out;
}

// What goes before an element of a JSON array: a line feed after the
// opening bracket, a comma and a line feed after another element.
QByteArray jsonSeparator(bool first) { return first ? QByteArray("\n") : QByteArray(",\n"); }

// The end of a JSON array at `level`, after its last element if any.
QByteArray jsonArrayEnd(int level) { return "\n" + indent(level) + "]"; }

} // namespace

TDFDump::TDFDump(QIODevice* out, Format format)
    : out_(out)
    , format_(format)
{
}

TDFDump::~TDFDump() = default;

QByteArray TDFDump::dump(const TDF& reader, Format format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TDFDump dump(&buffer, format);
    dump.addTrace(reader);
    dump.finish(reader);
    return buffer.data();
}

void TDFDump::write(QIODevice* device, const QByteArray& bytes)
{
    if (!failed_ && device->write(bytes) != bytes.size())
        failed_ = true;
}

void TDFDump::openSpill()
{
    auto file = std::make_unique<QTemporaryFile>();
    if (file->open()) {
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
    numberBlocks(reader);
    indexObjects(reader);
    writeTrace(reader);
    // The index of a long trace is large: give it back before the next trace grows.
    std::vector<std::pair<const TDFObject*, int>>().swap(index_);
}

void TDFDump::writeTrace(const TDF& reader)
{
    const bool first = traces_++ == 0;
    if (format_ == TEXT)
        write(spill_.get(), "trace " + QByteArray::number(traces_) + "\n");
    else
        write(spill_.get(), jsonSeparator(first) + indent(JSON_BLOCK_LEVEL) + "[");
    // The same order as the index: an object's own number is its position.
    int position = 0;
    reader.objects_.forEach([&](TDFObject* object) {
        const int own = position++;
        TDFDumpRecord record;
        describeObject(object, record);
        const QString kind = tdfObjectKindName(object->type_);
        if (format_ == TEXT) {
            write(spill_.get(), QString("#%1 %2 %3\n").arg(own).arg(kind, record.text()).toUtf8());
            return;
        }
        QJsonObject json = record.json();
        json["index"] = own;
        json["kind"] = kind;
        write(spill_.get(), jsonSeparator(own == 0) + jsonElement(json, JSON_OBJECT_LEVEL));
    });
    if (format_ == JSON)
        write(spill_.get(), jsonArrayEnd(JSON_BLOCK_LEVEL));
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

    TDFDumpRecord record;
    describeBlock(block, record);
    if (format_ == TEXT) {
        QString text = record.text() + "\n";
        for (const auto& entry : statics) {
            TDFDumpRecord object;
            describeStatic(entry.second, object);
            text += QString("  %1 %2\n").arg(entry.first, object.text());
        }
        write(out_, text.toUtf8());
        return;
    }
    QJsonObject json = record.json();
    QJsonArray objects;
    for (const auto& entry : statics) {
        TDFDumpRecord object;
        describeStatic(entry.second, object);
        QJsonObject staticJson = object.json();
        staticJson["kind"] = entry.first;
        objects.append(staticJson);
    }
    json["statics"] = objects;
    write(out_, jsonSeparator(first) + jsonElement(json, JSON_BLOCK_LEVEL));
}

void TDFDump::copySpill()
{
    if (!spill_)
        return; // no trace was added
    if (!spill_->seek(0)) {
        failed_ = true;
        return;
    }
    while (!failed_ && !spill_->atEnd()) {
        const QByteArray chunk = spill_->read(COPY_CHUNK);
        if (chunk.isEmpty())
            failed_ = true;
        write(out_, chunk);
    }
}

bool TDFDump::finish(const TDF& reader)
{
    numberBlocks(reader);
    if (format_ == JSON)
        write(out_, "{\n" + indent(1) + "\"definition_blocks\": [");
    bool first = true;
    for (TDFDefinitionBlock* block : blocksOldestFirst(reader)) {
        writeBlock(block, first);
        first = false;
    }
    if (format_ == JSON)
        write(out_, jsonArrayEnd(1) + ",\n" + indent(1) + "\"traces\": [");
    copySpill();
    if (format_ == JSON)
        write(out_, jsonArrayEnd(1) + "\n}\n");
    spill_.reset();
    return !failed_;
}
