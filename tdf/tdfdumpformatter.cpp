// Rendering dump records as text and as indented JSON, straight into bytes.
#include "tdfdumpformatter.h"

#include "tdfutf8.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

const int JSON_INDENT = 4;
// The bytes before a value that `appendChunk` copies in one fixed-size move.
const size_t CHUNK_COPY = 16;
// A dump has a few dozen shapes of record.
const size_t FIRST_LAYOUT_SLOTS = 64;
// Integers up to this size are exact as doubles: JSON shows them as integers.
const unsigned long long JSON_EXACT = 1ULL << 53;
// The most bytes one UTF-16 unit becomes as a JSON \u escape.
const size_t JSON_PER_UNIT = 6;

// The most bytes a value of fixed size takes in text: a static reference,
// two numbers of 20 digits and a colon (or a sign) between.
const size_t FIXED_VALUE_ROOM = 2 * 20 + 2;

// `#INDEX`, or `none` for a negative index.
char* writeTextRef(char* out, long long index, const char* none)
{
    if (index < 0) {
        const size_t size = std::strlen(none);
        std::memcpy(out, none, size);
        return out + size;
    }
    *out++ = '#';
    return tdfWriteDecimal(out, index);
}

// `BLOCK:ID`, or `?:ID` for a negative block.
char* writeStaticRef(char* out, int block, unsigned long long id)
{
    if (block < 0)
        *out++ = '?';
    else
        out = tdfWriteDecimal(out, static_cast<long long>(block));
    *out++ = ':';
    return tdfWriteDecimal(out, id);
}

char hexDigit(unsigned value) { return char(value < 10 ? '0' + value : 'a' + value - 10); }

char* plainAscii(char* out, char c)
{
    *out++ = c;
    return out;
}

// Writes at most two bytes for a unit, which the three reserved per unit cover. Control characters
// other than line feed and tab pass through unchanged.
char* textQuotedAscii(char* out, char c)
{
    if (c == '"' || c == '\\') {
        *out++ = '\\';
        *out++ = c;
    } else if (c == '\n') {
        *out++ = '\\';
        *out++ = 'n';
    } else if (c == '\t') {
        *out++ = '\\';
        *out++ = 't';
    } else {
        *out++ = c;
    }
    return out;
}

char* jsonUnicodeEscape(char* out, unsigned u)
{
    *out++ = '\\';
    *out++ = 'u';
    *out++ = hexDigit((u >> 12) & 0xf);
    *out++ = hexDigit((u >> 8) & 0xf);
    *out++ = hexDigit((u >> 4) & 0xf);
    *out++ = hexDigit(u & 0xf);
    return out;
}

char* jsonAscii(char* out, char c)
{
    // `c` is below 0x80 here, so the comparison holds whether char is signed or not.
    if (c >= 0x20 && c != '"' && c != '\\') {
        *out++ = c;
        return out;
    }
    char escape = 0;
    switch (c) {
    case '"':
    case '\\':
        escape = c;
        break;
    case '\b':
        escape = 'b';
        break;
    case '\f':
        escape = 'f';
        break;
    case '\n':
        escape = 'n';
        break;
    case '\r':
        escape = 'r';
        break;
    case '\t':
        escape = 't';
        break;
    default:
        return jsonUnicodeEscape(out, unsigned(c));
    }
    *out++ = '\\';
    *out++ = escape;
    return out;
}

char* writeJsonString(char* out, const QString& text)
{
    const ushort* begin = text.utf16();
    *out++ = '"';
    out = tdfEncodeUtf8(begin, begin + text.size(), out, jsonAscii, jsonUnicodeEscape);
    *out++ = '"';
    return out;
}

// The result depends on the order of the values, so the same keys in another order hash
// differently. Collisions do no harm, because `layout` confirms each candidate with `fits`.
uint64_t mix(uint64_t hash, uint64_t value)
{
    hash = (hash ^ value) * 0x9e3779b97f4a7c15ULL;
    return hash ^ (hash >> 29);
}

} // namespace

/// The text between the values of one shape of record: `entries` in the
/// order they are written, each with the bytes before its value.
struct TDFDumpFormatter::Layout {
    uint64_t hash = 0; ///< of its shape, where it lies in `slots_`
    bool json;
    int level;
    const char* nested_key;
    std::vector<const char*> keys;
    struct Entry {
        int field; ///< index in the record's fields; -1 for the nested records
        size_t begin, size; ///< the bytes before the value, in `chunks`
    };
    std::vector<Entry> entries;
    std::string chunks; ///< every entry's bytes, then the closing ones, then `CHUNK_COPY` more
    size_t closing_begin = 0;
    size_t closing_size = 0;
    /// Whether this is the layout of `record` in that form.
    bool fits(const TDFDumpRecord& record, bool json_form, int at_level, const char* nested) const;
};

TDFDumpFormatter::TDFDumpFormatter(size_t capacity)
    : TDFByteBuffer(capacity)
    , slots_(FIRST_LAYOUT_SLOTS, nullptr)
{
}

TDFDumpFormatter::~TDFDumpFormatter() = default;

void TDFDumpFormatter::appendChunk(const char* bytes, size_t size)
{
    // Keys are short: a move of fixed size is a few instructions, where a
    // copy of any size calls the library.
    if (size > CHUNK_COPY) {
        append(bytes, size);
        return;
    }
    char* out = reserve(CHUNK_COPY);
    std::memcpy(out, bytes, CHUNK_COPY);
    commit(out + size);
}

void TDFDumpFormatter::appendIndent(int level)
{
    const size_t size = size_t(level * JSON_INDENT);
    char* out = reserve(size);
    std::memset(out, ' ', size);
    commit(out + size);
}

void TDFDumpFormatter::appendUtf8(const QString& text)
{
    const ushort* begin = text.utf16();
    char* out = reserve(TDF_UTF8_PER_UNIT * size_t(text.size()));
    commit(tdfEncodeUtf8(begin, begin + text.size(), out, plainAscii, tdfUtf8QuestionMark));
}

void TDFDumpFormatter::appendTextQuoted(const QString& text)
{
    const ushort* begin = text.utf16();
    char* out = reserve(TDF_UTF8_PER_UNIT * size_t(text.size()) + 2);
    *out++ = '"';
    out = tdfEncodeUtf8(begin, begin + text.size(), out, textQuotedAscii, tdfUtf8QuestionMark);
    *out++ = '"';
    commit(out);
}

void TDFDumpFormatter::appendJsonString(const QString& text)
{
    commit(writeJsonString(reserve(JSON_PER_UNIT * size_t(text.size()) + 2), text));
}

// Numbers beyond what a double holds exactly are laid out by Qt itself.
void TDFDumpFormatter::appendQtJson(double value)
{
    QJsonArray array;
    array.append(value);
    // The value is wrapped in an array to make it a document, since QJsonDocument takes only
    // arrays and objects at the top.
    const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Compact);
    append(json.constData() + 1, size_t(json.size() - 2)); // without the brackets
}

inline bool TDFDumpFormatter::Layout::fits(
    const TDFDumpRecord& record, bool json_form, int at_level, const char* nested) const
{
    if (json != json_form || level != at_level || nested_key != nested || keys.size() != record.field_count_)
        return false;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != record.fields_[i].key)
            return false;
    return true;
}

const TDFDumpFormatter::Layout& TDFDumpFormatter::layout(
    const TDFDumpRecord& record, bool json, int level, const char* nested_key)
{
    // Records of one kind follow one another with the same keys: the
    // layout found last for records of this size and last key is mostly it.
    const size_t size = record.field_count_;
    Layout*& recent
        = recent_[(size + (size ? uintptr_t(record.fields_[size - 1].key) >> 3 : 0)) % RECENT_LAYOUTS];
    if (recent && recent->fits(record, json, level, nested_key))
        return *recent;
    recent = &findLayout(record, json, level, nested_key);
    return *recent;
}

TDFDumpFormatter::Layout& TDFDumpFormatter::findLayout(
    const TDFDumpRecord& record, bool json, int level, const char* nested_key)
{
    uint64_t hash = mix(mix(uintptr_t(nested_key), uint64_t(level) * 2 + json), record.field_count_);
    for (size_t i = 0; i < record.field_count_; ++i)
        hash = mix(hash, uintptr_t(record.fields_[i].key));
    // Open addressing over a table kept at most half full.
    size_t mask = slots_.size() - 1;
    size_t slot = size_t(hash) & mask;
    for (; slots_[slot]; slot = (slot + 1) & mask)
        if (slots_[slot]->hash == hash && slots_[slot]->fits(record, json, level, nested_key))
            return *slots_[slot];
    layouts_.push_back(makeLayout(record, json, level, nested_key));
    Layout* made = layouts_.back().get();
    made->hash = hash;
    if (2 * layouts_.size() <= slots_.size()) {
        slots_[slot] = made;
        return *made;
    }
    slots_.assign(2 * slots_.size(), nullptr);
    mask = slots_.size() - 1;
    for (const std::unique_ptr<Layout>& layout : layouts_) {
        slot = size_t(layout->hash) & mask;
        while (slots_[slot])
            slot = (slot + 1) & mask;
        slots_[slot] = layout.get();
    }
    return *made;
}

std::unique_ptr<TDFDumpFormatter::Layout> TDFDumpFormatter::makeLayout(
    const TDFDumpRecord& record, bool json, int level, const char* nested_key) const
{
    auto layout = std::make_unique<Layout>();
    layout->json = json;
    layout->level = level;
    layout->nested_key = nested_key;
    for (size_t i = 0; i < record.field_count_; ++i)
        layout->keys.push_back(record.fields_[i].key);
    const int count = int(record.field_count_);
    auto keyOf = [&](int field) { return field < 0 ? nested_key : record.fields_[size_t(field)].key; };
    std::vector<int> order;
    for (int field = 0; field < count; ++field)
        order.push_back(field);
    if (json) {
        // JSON's order: keys sorted, the last of equal keys kept, the nested records last of all.
        if (nested_key)
            order.push_back(-1);
        std::stable_sort(
            order.begin(), order.end(), [&](int a, int b) { return std::strcmp(keyOf(a), keyOf(b)) < 0; });
        std::vector<int> kept;
        for (size_t i = 0; i < order.size(); ++i)
            if (i + 1 == order.size() || std::strcmp(keyOf(order[i]), keyOf(order[i + 1])) != 0)
                kept.push_back(order[i]);
        order.swap(kept);
    }
    const std::string margin(size_t((level + 1) * JSON_INDENT), ' ');
    for (int field : order) {
        const size_t begin = layout->chunks.size();
        const QString key = QString::fromLatin1(keyOf(field));
        if (json) {
            layout->chunks += layout->entries.empty() ? "{\n" : ",\n";
            layout->chunks += margin;
            std::string quoted(JSON_PER_UNIT * size_t(key.size()) + 2, '\0');
            quoted.resize(size_t(writeJsonString(&quoted[0], key) - quoted.data()));
            layout->chunks += quoted;
            layout->chunks += ": ";
        } else {
            if (!layout->entries.empty())
                layout->chunks += ' ';
            layout->chunks += key.toUtf8().toStdString();
            layout->chunks += '=';
        }
        layout->entries.push_back({ field, begin, layout->chunks.size() - begin });
    }
    layout->closing_begin = layout->chunks.size();
    if (json) {
        layout->chunks += layout->entries.empty() ? "{\n" : "\n";
        layout->chunks += std::string(size_t(level * JSON_INDENT), ' ');
        layout->chunks += '}';
    }
    layout->closing_size = layout->chunks.size() - layout->closing_begin;
    // Room to copy any entry's bytes in one fixed-size move (`appendChunk`).
    layout->chunks.append(CHUNK_COPY, '\0');
    return layout;
}

void TDFDumpFormatter::text(const TDFDumpRecord& record)
{
    const Layout& layout = this->layout(record, false, 0, nullptr);
    const char* chunks = layout.chunks.data();
    for (const Layout::Entry& entry : layout.entries) {
        const Field& field = record.fields_[size_t(entry.field)];
        // One room check for the key and a value of fixed size; texts and
        // lists make their own room.
        char* out = reserve(CHUNK_COPY + FIXED_VALUE_ROOM);
        if (entry.size > CHUNK_COPY) {
            commit(out);
            append(chunks + entry.begin, entry.size);
            out = reserve(FIXED_VALUE_ROOM);
        } else {
            std::memcpy(out, chunks + entry.begin, CHUNK_COPY);
            out += entry.size;
        }
        switch (field.kind) {
        case TDFDumpRecord::UNSIGNED:
            out = tdfWriteDecimal(out, field.value);
            break;
        case TDFDumpRecord::SIGNED:
            out = tdfWriteDecimal(out, static_cast<long long>(field.value));
            break;
        case TDFDumpRecord::BOOL:
            // Four bytes either way, the room is there: a fixed-size move.
            std::memcpy(out, field.value ? "yes " : "no  ", 4);
            out += field.value ? 3 : 2;
            break;
        case TDFDumpRecord::REF:
            out = writeTextRef(out, static_cast<long long>(field.value), "-");
            break;
        case TDFDumpRecord::STATIC_REF:
            out = writeStaticRef(out, field.count, field.value);
            break;
        case TDFDumpRecord::NULL_VALUE:
            *out++ = '-';
            break;
        case TDFDumpRecord::STRING:
            commit(out);
            appendTextQuoted(record.strings_[field.value]);
            continue;
        case TDFDumpRecord::WORD:
            commit(out);
            appendUtf8(record.strings_[field.value]);
            continue;
        case TDFDumpRecord::REFS:
            commit(out);
            textRefs(record, field);
            continue;
        }
        commit(out);
    }
}

void TDFDumpFormatter::textRefs(const TDFDumpRecord& record, const Field& field)
{
    char* out = reserve(2 + size_t(field.count) * (FIXED_VALUE_ROOM + 1));
    *out++ = '[';
    for (int i = 0; i < field.count; ++i) {
        if (i > 0)
            *out++ = ',';
        out = writeTextRef(out, record.refs_[field.value + size_t(i)], "world");
    }
    *out++ = ']';
    commit(out);
}

template <typename Element> void TDFDumpFormatter::jsonArray(int count, int level, Element element)
{
    // As QJsonDocument lays out an array held by an object at `level`.
    append("[\n");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            append(",\n");
        // The array's key sits at `level + 1`, so its elements go one deeper: at level 0 they get
        // eight spaces and the closing bracket four.
        appendIndent(level + 2);
        element(i);
    }
    // An empty array skips this, because the line feed after the opening bracket has already ended
    // the line.
    if (count > 0)
        append('\n');
    appendIndent(level + 1);
    append(']');
}

void TDFDumpFormatter::appendStaticRef(const Field& field)
{
    commit(writeStaticRef(reserve(FIXED_VALUE_ROOM), field.count, field.value));
}

void TDFDumpFormatter::json(
    const TDFDumpRecord& record, int level, const char* nested_key, const std::vector<TDFDumpRecord>* nested)
{
    const Layout& layout = this->layout(record, true, level, nested_key);
    for (const Layout::Entry& entry : layout.entries) {
        appendChunk(layout.chunks.data() + entry.begin, entry.size);
        if (entry.field >= 0) {
            jsonValue(record, record.fields_[size_t(entry.field)], level);
            continue;
        }
        jsonArray(
            nested ? int(nested->size()) : 0, level, [&](int i) { json((*nested)[size_t(i)], level + 2); });
    }
    append(layout.chunks.data() + layout.closing_begin, layout.closing_size);
}

void TDFDumpFormatter::jsonValue(const TDFDumpRecord& record, const Field& field, int level)
{
    switch (field.kind) {
    case TDFDumpRecord::UNSIGNED:
        // Larger numbers are kept exact as strings.
        if (field.value <= JSON_EXACT) {
            appendDecimal(field.value);
        } else {
            append('"');
            appendDecimal(field.value);
            append('"');
        }
        break;
    case TDFDumpRecord::SIGNED: {
        const long long value = static_cast<long long>(field.value);
        if (value >= -static_cast<long long>(JSON_EXACT) && value <= static_cast<long long>(JSON_EXACT))
            appendDecimal(value);
        else
            appendQtJson(double(value));
        break;
    }
    case TDFDumpRecord::STRING:
    case TDFDumpRecord::WORD:
        appendJsonString(record.strings_[field.value]);
        break;
    case TDFDumpRecord::BOOL:
        append(field.value ? "true" : "false");
        break;
    case TDFDumpRecord::REF: {
        const long long index = static_cast<long long>(field.value);
        if (index < 0)
            append("null");
        else
            appendDecimal(index);
        break;
    }
    case TDFDumpRecord::REFS:
        jsonArray(field.count, level, [&](int i) {
            const int index = record.refs_[field.value + size_t(i)];
            if (index < 0)
                append("\"world\"");
            else
                appendDecimal(static_cast<long long>(index));
        });
        break;
    case TDFDumpRecord::STATIC_REF:
        append('"');
        appendStaticRef(field);
        append('"');
        break;
    case TDFDumpRecord::NULL_VALUE:
        append("null");
        break;
    }
}
