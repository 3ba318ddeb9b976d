// TDFDump: the model as text or JSON, written trace by trace, and the names of the object kinds.
#ifndef WCET_TDF_TDFDUMP_H
#define WCET_TDF_TDFDUMP_H

#include "tdfobject.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class TDF;
class TDFDBObject;
class TDFDumpFormatter;
class TDFDumpRecord;

/// Number of trace object kinds: `TDFObjectType` runs from 0 to this less one.
const int TDF_OBJECT_KIND_COUNT = TDF_EXTERNAL_TRIGGER + 1;

/// The name of an object kind in dumps and statistics: the text of
/// `strTDFObjectType`, or for the kinds it leaves unnamed
/// "instance_delete_all", "definition_block", "new_trace" and
/// "external_trigger"; "kind_N" for a value outside the enumeration.
QString tdfObjectKindName(int type);

/// The whole model of one or more traces, deterministic, one line (or JSON
/// object) per definition block, static object and trace object, in the
/// format the `tdf dump` command prints (see the project's README). The
/// definition blocks come first although they outlive the traces and more
/// may be read after a trace began: each trace is written to a temporary
/// file as it is added (in memory when no temporary file can be made), and
/// `finish` writes the blocks and then copies the traces after them; the
/// last trace, given to `finishWithTrace`, goes straight to the output after
/// them. So the dump keeps at most one trace's bookkeeping in memory,
/// whatever the size of the input. Objects are referred to by their index in their trace;
/// static objects as `BLOCK:ID`, blocks numbered from 0, oldest first.
class TDFDump {
public:
    enum Format {
        TEXT, ///< `key=value` lines
        JSON ///< one JSON document {"definition_blocks": [...], "traces": [[...], ...]}
    };

    /// A dump in `format` to `out`, which must be open for writing and
    /// outlive the dump; it is not owned, and nothing is written to it
    /// before `finish`.
    TDFDump(QIODevice* out, Format format);
    ~TDFDump();
    TDFDump(const TDFDump&) = delete;
    TDFDump& operator=(const TDFDump&) = delete;

    /// Called for every trace object after its own fields, to add fields of
    /// the caller's (a host's client data, a test's extra facts). Empty by
    /// default. `indexOf` tells how the dump refers to other objects.
    std::function<void(const TDFDump& dump, TDFObject* object, TDFDumpRecord& record)> add_fields_;
    /// The same for every static object of the definition blocks.
    std::function<void(const TDFDump& dump, TDFDBObject* object, TDFDumpRecord& record)> add_static_fields_;

    /// Dumps the objects `reader` holds now as the next trace, numbered from
    /// 1. Call it before every reset that ends a trace (the reader's
    /// `on_trace_end_`) and once after the last line.
    void addTrace(const TDF& reader);
    /// Writes the definition blocks `reader` holds now, oldest first, with
    /// their static objects, then every trace added, and ends the document.
    /// Call it once, last. Returns false when the temporary file or `out`
    /// could not be written (what was written may then be cut short).
    bool finish(const TDF& reader);
    /// `addTrace` and `finish` in one for the last trace, which is written
    /// straight to `out` instead of through the temporary file. Call it
    /// once, last, instead of both.
    bool finishWithTrace(const TDF& reader);

    /// The dump of what `reader` holds now, its objects as trace 1.
    static QByteArray dump(const TDF& reader, Format format);

    /// Formats a trace's objects on `threads` threads, `objects_per_piece`
    /// at a time (0: `TEXT_PIECE` or `JSON_PIECE`, a few hundred KiB), and
    /// writes the pieces in order: the bytes are those of one thread, and a
    /// few pieces per thread are held at once. One thread (the default)
    /// formats as it writes. The fields callbacks are called on one thread:
    /// with either set, the dump keeps to it.
    void setJobs(int threads, int objects_per_piece = 0);
    /// The processor's threads, at most `MAX_DEFAULT_JOBS`.
    static int defaultJobs();
    static constexpr int TEXT_PIECE = 2048;
    static constexpr int JSON_PIECE = 512; ///< a JSON object is about six times a text line
    static constexpr int MAX_DEFAULT_JOBS = 8;

    /// The index of `object` in the trace being added, or -1 for null and
    /// for an object that is not in the trace's object list.
    int indexOf(const TDFObject* object) const;
    /// `BLOCK:ID` for the static object `id` of `block`, or `?:ID` for a
    /// block that is not among the reader's definition blocks.
    QString blockRef(const TDFDefinitionBlock* block, unsigned long id) const;

private:
    static constexpr unsigned RECENT_PAGE_BITS = 12;
    static constexpr size_t RECENT_PAGES = 1024;
    /// Where `indexOf` found the last node of each page (by the page's
    /// number modulo their count): one for each thread formatting.
    struct RecentRuns {
        size_t of_page[RECENT_PAGES] = {};
    };
    /// The names of the object kinds, and their UTF-8 bytes. One for each
    /// thread formatting, so that none shares a string's count with another.
    struct KindNames {
        KindNames();
        std::vector<QString> names;
        std::vector<QByteArray> utf8;
    };
    struct Piece;

    static std::vector<TDFDefinitionBlock*> blocksOldestFirst(const TDF& reader);
    int blockNumber(const TDFDefinitionBlock* block) const;
    void numberBlocks(const TDF& reader);
    void indexObjects(const TDF& reader);
    int indexOf(const TDFObject* object, RecentRuns& recent) const;
    void describeObject(TDFObject* object, TDFDumpRecord& record, RecentRuns& recent) const;
    void describeKindFields(TDFObject* object, TDFDumpRecord& record, RecentRuns& recent) const;
    /// Appends the line or JSON element of `object`, number `own` in its trace.
    void formatObject(TDFObject* object, int own, TDFDumpFormatter& out, TDFDumpRecord& record,
        RecentRuns& recent, const KindNames& kinds) const;
    void formatPiece(Piece& piece) const;
    void describeBlock(TDFDefinitionBlock* block, TDFDumpRecord& record) const;
    void describeStatic(TDFDBObject* object, TDFDumpRecord& record) const;
    void writeBlock(TDFDefinitionBlock* block, bool first);
    /// Dumps the objects `reader` holds now as the next trace to `device`.
    void dumpTrace(const TDF& reader, QIODevice* device);
    void writeTrace(const TDF& reader, QIODevice* device);
    /// The objects of the trace, formatted on `jobs_` threads.
    void writeObjectsOnThreads(const TDF& reader, QIODevice* device);
    bool finish(const TDF& reader, bool with_trace);
    void openSpill();
    void copySpill();
    void write(QIODevice* device, const char* bytes, qint64 size);
    /// Writes what the formatter holds to `device` once it is large, or always.
    void flush(QIODevice* device, bool always);

    QIODevice* out_;
    Format format_;
    std::unique_ptr<TDFDumpFormatter> formatter_; ///< what is not written yet
    std::unique_ptr<QIODevice> spill_; ///< the traces until `finish`
    int traces_ = 0;
    bool failed_ = false;
    int jobs_ = 1;
    int piece_ = TEXT_PIECE; ///< objects a piece
    /// Nodes of the trace's object list that lie one after another in
    /// memory, from `first` on, holding the objects from `index` on.
    struct NodeRun {
        const TDFObjectList::Node* first;
        int index;
        size_t count;
    };
    static uintptr_t address(const TDFObjectList::Node* node) { return reinterpret_cast<uintptr_t>(node); }
    /// The runs of the trace being added, by address.
    std::vector<NodeRun> runs_;
    /// Those of the public `indexOf`, and of formatting on one thread.
    mutable RecentRuns recent_runs_;
    QHash<const TDFDefinitionBlock*, int> block_numbers_;
};

#endif
