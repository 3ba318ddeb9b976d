// TDFDumpFormatter: dump records rendered as text or JSON bytes into one buffer.
#ifndef WCET_TDF_TDFDUMPFORMATTER_H
#define WCET_TDF_TDFDUMPFORMATTER_H

#include "tdfbytebuffer.h"
#include "tdfdumprecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QString;

/// Renders dump records straight into a byte buffer, byte for byte as the
/// text form and as QJsonDocument's indented layout would, without a
/// string or JSON value per field. The key layout of each shape of record
/// (its key pointers, format and nesting) is worked out once and kept: the
/// text between the values, with JSON's key order and indentation.
class TDFDumpFormatter : public TDFByteBuffer {
public:
    /// A formatter whose buffer holds `capacity` bytes before it grows.
    explicit TDFDumpFormatter(size_t capacity);
    ~TDFDumpFormatter();
    TDFDumpFormatter(const TDFDumpFormatter&) = delete;
    TDFDumpFormatter& operator=(const TDFDumpFormatter&) = delete;

    /// Appends `record`'s fields as `key=value`, separated by single spaces.
    void text(const TDFDumpRecord& record);
    /// Appends `record` as a JSON object nested `level` deep (its closing
    /// brace indented by four spaces a level, its keys one level more),
    /// without indentation before it or a line feed after it. With
    /// `nested_key`, the object holds that key too, its value the array of
    /// `nested` records, in place of a field of the same key.
    void json(const TDFDumpRecord& record, int level, const char* nested_key = nullptr,
        const std::vector<TDFDumpRecord>* nested = nullptr);

    /// Four spaces a level.
    void appendIndent(int level);
    /// `text` in UTF-8, a lone surrogate as "?" (as QString::toUtf8).
    void appendUtf8(const QString& text);
    /// `text` quoted as resource text quotes it (`tdfDumpQuote`), in UTF-8.
    void appendTextQuoted(const QString& text);
    /// `text` as a JSON string, escaped as QJsonDocument escapes it.
    void appendJsonString(const QString& text);

private:
    struct Layout;
    typedef TDFDumpRecord::Field Field;

    const Layout& layout(const TDFDumpRecord& record, bool json, int level, const char* nested_key);
    /// The layout of that shape from the table, made when there is none yet.
    Layout& findLayout(const TDFDumpRecord& record, bool json, int level, const char* nested_key);
    std::unique_ptr<Layout> makeLayout(
        const TDFDumpRecord& record, bool json, int level, const char* nested_key) const;
    /// A list of references in text: `[#1,world,#3]`.
    void textRefs(const TDFDumpRecord& record, const Field& field);
    void jsonValue(const TDFDumpRecord& record, const Field& field, int level);
    /// Bytes of a layout's `chunks`, which holds more after them.
    void appendChunk(const char* bytes, size_t size);
    /// `BLOCK:ID` or `?:ID`.
    void appendStaticRef(const Field& field);
    /// An array held by an object at `level`, `element(i)` writing each element.
    template <typename Element> void jsonArray(int count, int level, Element element);
    void appendQtJson(double value);
    std::vector<std::unique_ptr<Layout>> layouts_;
    /// The layouts by the hash of their shape; a power of two of them.
    std::vector<Layout*> slots_;
    static constexpr size_t RECENT_LAYOUTS = 32;
    /// The layouts used last, by the size and last key of their records.
    Layout* recent_[RECENT_LAYOUTS] = {};
};

#endif
