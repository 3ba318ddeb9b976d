// tdf dump: the whole model, one line per definition-block entry and per object.
#ifndef WCET_TOOLS_TDF_DUMP_H
#define WCET_TOOLS_TDF_DUMP_H

#include "dumprecord.h"

#include <QHash>
#include <QJsonArray>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TDF;
class TDFObject;
class TDFDefinitionBlock;
class TDFDBObject;

/// Collects the dump trace by trace (objects die at every "NT") and prints
/// definition blocks first at the end, since they outlive the traces.
class ModelDump {
public:
    /// A dump that will be asked for as `json()` when `asJson`, else as
    /// `text()`: each trace is kept only in that form.
    explicit ModelDump(bool asJson = false)
        : as_json_(asJson)
    {
    }
    /// Dumps the objects the reader holds now as the next trace.
    void addTrace(TDF& reader);
    /// The whole dump: blocks of `reader`, then every trace added (none for
    /// a dump made as JSON).
    QString text(TDF& reader);
    /// The same as JSON (without traces for a dump made as text).
    QByteArray json(TDF& reader);

private:
    typedef std::vector<std::pair<const char*, DumpRecord>> StaticRecords;
    typedef std::function<void(const DumpRecord& block, const StaticRecords& statics)> BlockVisitor;
    /// Describes every block, oldest first, with its static objects.
    void describeBlocks(TDF& reader, const BlockVisitor& visit);
    void describeObject(TDFObject* object, DumpRecord& record);
    void describeBlock(TDFDefinitionBlock* block, DumpRecord& record);
    void describeStatic(TDFDBObject* object, DumpRecord& record);
    int indexOf(const TDFObject* object) const;
    QString blockRef(TDFDefinitionBlock* block, unsigned long id);
    void numberBlocks(TDF& reader);

    bool as_json_;
    QHash<const TDFObject*, int> index_;
    QHash<const TDFDefinitionBlock*, int> block_numbers_;
    QStringList trace_texts_;
    QJsonArray trace_json_;
};

#endif
