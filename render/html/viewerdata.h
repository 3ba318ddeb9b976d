// The trace data an HTML viewer page embeds: a compact column stream and tables.
#ifndef WCET_RENDER_HTML_VIEWERDATA_H
#define WCET_RENDER_HTML_VIEWERDATA_H

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVector>

class TDF;
class TDFObject;
class TDFDefinitionBlock;
class Style;

/// Encodes the reader's current trace for the viewer page as one JSON
/// document: tables of strings, styles, threads and static messages, and
/// an "objects" stream holding every object of the object list in order
/// (so an object's position in the stream is its index in the dump, `#N`).
///
/// The stream is base64 of unsigned LEB128 numbers, one record per object:
/// a head number `kind | flags << 5`, then the optional shared fields the
/// flags announce (time delta, link, name, style, note, glyph), then the
/// fields of the kind in a fixed order. References to other objects are
/// zig-zag encoded differences to the object's own index, 0 standing for
/// none (or the world), so that the near neighbours most references point
/// at cost one byte. viewer.js decodes the same layout.
class ViewerData {
public:
    /// Encodes the objects `reader` holds now, with the diagram `geometry`
    /// (see `viewerGeometry`) as the document's "geometry".
    ViewerData(TDF& reader, const QJsonObject& geometry);

    /// The JSON document, every '<' escaped so that it can sit inside a
    /// script element of the page.
    QByteArray json() const { return json_; }
    /// Number of message objects encoded.
    int messageCount() const { return message_count_; }

private:
    void encodeObject(TDFObject* object, int own);
    void putNumber(unsigned long long value);
    void putSigned(long long value);
    void putRef(const TDFObject* target, int own);
    void putString(const QString& text);
    int stringId(const QString& text);
    int styleId(Style* style);
    QString blockRef(TDFDefinitionBlock* block, unsigned long id) const;

    QByteArray stream_;
    QHash<const TDFObject*, int> index_;
    QHash<QString, int> string_ids_;
    QVector<QString> strings_;
    QHash<const TDFDefinitionBlock*, int> block_numbers_;
    unsigned long long last_time_ = 0;
    int message_count_ = 0;
    QByteArray json_;
};

#endif
