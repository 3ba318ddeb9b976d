// TDFWriter: writes a trace model back as trace-file records that the reader reads the same way.
#ifndef WCET_TDF_TDFWRT_H
#define WCET_TDF_TDFWRT_H

#include "tdf_db.h"
#include "tdfinstanceset.h"
#include "tdfkeytable.h"

#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

class TDF;
class TDFDBInstance;
class TDFDBObject;
class TDFWriterOutput;

/// Writes trace objects, one at a time and in trace order, as the records
/// of the trace format. Each object's `write` (or `write(object)` here)
/// produces its own record and, first, the context records the reader needs
/// to read it back the same way: the current instance, its note or glyph,
/// its source link, its style, its time and the definition block its static
/// ids resolve in. The writer keeps only that context, which mirrors the
/// reader's state after the records written so far. Definition blocks are
/// named by numbers local to this writer: the first one written is declared
/// by an "SF" record as 1, the next new one as 2, and a return to a block
/// already declared costs a "CS" record. The static model itself is written
/// only when asked (`writeDefinitionBlock`, `writeTrace`).
///
/// An object whose record would need a missing piece (a message without a
/// static model, a deletion without its instance, a block without a
/// configuration, ...) writes nothing for that record, and none of the
/// context records that would have gone with it. Texts are written as
/// UTF-8 between double quotes, with `"` and `\` escaped by a backslash.
/// With time records on, the heap sizes of calls, messages and returns are
/// written too, as "HS" records, whenever they differ from the one the
/// reader holds.
/// The writer reports nothing and does not look at the stream's state.
/// Used from one thread at a time; not copyable.
class TDFWriter {
public:
    /// A writer on `out` (not owned), with no block declared, no current
    /// block or instance, and time records off. The stream gets each record
    /// as soon as it is complete.
    explicit TDFWriter(std::ostream& out);
    /// A writer on the C file `out` (not owned), for large outputs: the
    /// records are gathered and written to the file in pieces of about a
    /// megabyte, and what is left at `flush` or at destruction.
    explicit TDFWriter(FILE* out);
    /// Writes what is left, and frees the table of block records.
    ~TDFWriter();
    TDFWriter(const TDFWriter&) = delete;
    TDFWriter& operator=(const TDFWriter&) = delete;

    /// Switches the writing of time records ("TM" time stamps, and "HS" heap
    /// sizes) on or off; off after construction.
    void setWriteTimes(bool on);
    /// Whether "TM" records are written.
    bool writeTimes() const { return write_times_; }
    /// Writes every record gathered so far to the file and flushes it.
    /// False when a write to the file failed, now or before (the output is
    /// then incomplete); always true for a writer on a stream.
    bool flush();

    /// Writes `value` alone in number form: decimal below 1000000, else
    /// lower-case hexadecimal followed by h (with a 0 in front when the first
    /// digit is a letter). Values of 2^32 or more, which the reader takes
    /// only in decimal, are written in decimal.
    void writeHexa(unsigned long value);
    /// Writes an "LK" record with the object's own link when `o` is not null
    /// and its `link_` is not null (an empty link included).
    void writeLink(TDFObject* o);
    /// Writes an "ST" record with the id of the object's own style when `o`
    /// is not null and its `style_` is set. The reader resolves styles in the
    /// current block, so when none is current yet the object's block (or,
    /// for an object without one, the last block this writer selected or
    /// wrote) is selected first; with no block known at all the style is not
    /// written.
    void writeStyle(TDFObject* o);
    /// Writes a "TM" record with the object's time when time records are on
    /// and `o` is not null. A time of 2^32 or more is written as two numbers,
    /// the high and the low 32 bits.
    void writeTime(TDFObject* o);
    /// Makes `block` the current block: nothing when it already is (false);
    /// otherwise a "CS" record for a block declared before, or an "SF" record
    /// declaring it with the next number and its identification, and true.
    /// A null block, or one without a configuration, cannot be selected:
    /// nothing is written or changed and the result is false.
    bool changeDefinitionBlock(TDFDefinitionBlock* block);
    /// Makes `instance` (null for the world) the current instance: nothing
    /// when it already is (false), otherwise a "CI" record and true. An
    /// instance the writing cannot name (its creation was not written, or a
    /// newer instance written since holds its id) is replaced by none, rather
    /// than letting the record land on another instance.
    bool changeInstance(TDFInstance* instance);
    /// Writes a note ahead of the record that takes it: its block when it
    /// shows a static text, its link, style and time, and "NO" with its text
    /// (a static text's id followed by the note's own name when it has one).
    /// Nothing for a null note or one with neither a usable static text nor
    /// a name. The current instance is not changed.
    void writeNote(TDFNote* note);
    /// Writes a glyph ahead of the record that takes it, as `writeNote` does
    /// for notes: a block (its static text's, else the current one, else the
    /// one of the object it annotates, else the last one known), its link and
    /// time (the reader gives a glyph no style), and "GL" with its configured
    /// glyph's id and its text. Nothing for a null glyph, one without a
    /// configured glyph, or when no block can be selected.
    void writeGlyph(TDFGlyph* glyph);
    /// Writes a text field of a text object: its static text's id when it
    /// has one, else its name as quoted text.
    void writeTextField(TDFTextObject* o);

    /// Writes one object: `o->write(*this)`; nothing for null.
    void write(TDFObject* o);
    /// Writes every definition block of `reader`, oldest first, then its
    /// trace with `writeObjects`: a trace that reads back as the one read.
    void writeTrace(TDF& reader);
    /// Writes every trace object of `reader` in trace order, with a "TU"
    /// record for the time unit the reader read (after the trace's "NT",
    /// which would forget it). Records that need a block while the objects
    /// name none (a thread state before any block was selected) get the
    /// reader's oldest block, so nothing is dropped when the definitions
    /// are not written with the trace.
    void writeObjects(TDF& reader);
    /// Writes the block and its static objects as "DB", "ID", "SO", the
    /// "SI", "LK" and "ST" attributes with "IN", "MS" and "TX", and "ED",
    /// so that a reader knows it from then on. A block with the
    /// identification of one written before hides that one from "SF": the
    /// older block is first bound to a block number, unless it has one. Static instances come in
    /// definition order, then messages by id, then texts in definition
    /// order; a static object that lacks its name or instance type is left
    /// out. Nothing for a null block or one without a configuration.
    void writeDefinitionBlock(TDFDefinitionBlock* block);
    /// Writes every block of `list` with `writeDefinitionBlock`, oldest first.
    void writeDefinitionBlocks(const TDFDefinitionBlockList& list);
    /// Writes a "TU" record naming the time unit; nothing for a null name.
    void writeTimeUnit(const QString& unit);

    // The record sequence of each kind of object, called by its `write`.
    // Each documents what it writes and what becomes of the current instance.

    /// The message that created the instance (when `creator_` is set), then,
    /// with a model, the instance's link, style and time, its model's block
    /// and "NI". The instance is current afterwards when anything was written.
    void writeInstance(TDFInstance* instance);
    /// The model binding alone: link, style, time, block and "NI"; the
    /// instance is current afterwards when it was written.
    void writeModelChangment(TDFInstance* instance);
    /// Nothing when the message created its target (the instance writes it).
    /// Otherwise the sender as current instance, the note or glyph, link,
    /// style (unless a call opened the message: the call carries it), time,
    /// heap size, block and "ME". The target is current afterwards.
    void writeMessage(TDFMessage* message);
    /// The style of the message it opens, the time, heap size, block and
    /// "MC" with the sender unless it is the current instance; a call from
    /// the world while an instance is current first writes "CI 0".
    void writeMessageCall(TDFMessageCall* call);
    /// The glyph, link, style, time, heap size, block and "MR"; the sender of
    /// the message returned from is current afterwards.
    void writeMessageReturn(TDFMessageReturn* ret);
    /// The note, link, style, time, block of the destructor's return and
    /// "DI". When the deleted instance was current, none is afterwards.
    void writeInstanceDelete(TDFInstanceDelete* deletion);
    /// Style, time and "DA"; no instance is current afterwards.
    void writeInstanceDeleteAll(TDFInstanceDeleteAll* deletion);
    /// For a note on an instance or on none: "NO" with its context, then a
    /// "CI" record for its owner (0 for none), which attaches it. Notes on
    /// other objects are written by their owners and give nothing here.
    void writeNoteObject(TDFNote* note);
    /// As `writeNoteObject`, for a glyph.
    void writeGlyphObject(TDFGlyph* glyph);
    /// Block of its static text, link, style, time and "SY" with its text and
    /// its participants (0 for the world). Nothing without participants.
    void writeSynchronisation(TDFSynchronisation* synchronisation);
    /// Block of its static text, link, style, time and "AC" with its text and
    /// instance (0 for the world).
    void writeAction(TDFAction* action);
    /// Link, style, time, the loop's instance as current one, and "LS".
    void writeLoopStart(TDFLoopStart* start);
    /// Link, style, time, the loop's instance as current one, and "LE".
    void writeLoopEnd(TDFLoopEnd* end);
    /// A block, time and "TI" with the thread, state, priority and the
    /// thread's name. Nothing without a thread or a block to select.
    void writeThreadInfo(TDFThreadInfo* info);
    /// "NT"; then, as the reader does at a reset, the writer forgets its
    /// block numbers, its current block and its current instance.
    void writeNewTrace(TDFNewTrace* marker);
    /// Time and "ET".
    void writeExternalTrigger(TDFExternalTrigger* trigger);
    /// Time, the trigger's instance as current one, and "GA".
    void writeTriggerStart(TDFTriggerStart* trigger);
    /// Time, the trigger's instance as current one, and "GS".
    void writeTriggerStop(TDFTriggerStop* trigger);

private:
    // Starts a record line with its two-letter opcode.
    void begin(const char* opcode);
    // Starts a record line with its opcode and its first fields, numbers
    // in number form, at once.
    void begin(const char* opcode, unsigned long first);
    void begin(const char* opcode, unsigned long first, unsigned long second);
    // Ends the record line.
    void end();
    // `value` in number form.
    void appendHexa(unsigned long value);
    // A text object's text field.
    void textField(TDFTextObject* o);
    // One field: a space, then the value in the form named.
    void fieldHexa(unsigned long value);
    void fieldDecimal(unsigned long value);
    void fieldInt(int value);
    void fieldText(const QString& text);
    // A time, step or heap value: one number, or high and low halves.
    void fieldWide(unsigned long long value);
    // The instance's id in number form, 0 for the world and for an
    // instance the writing cannot name.
    void fieldInstance(TDFInstance* instance);
    // Selects some block when none is current: `preferred`, else the last
    // block known. True when a block is current afterwards.
    bool ensureBlock(TDFDefinitionBlock* preferred);
    // `changeDefinitionBlock`, called only when `block` is not current.
    bool selectBlock(TDFDefinitionBlock* block);
    // The object's link, style (unless not `style`) and time, each when it
    // has one.
    void writeContext(TDFObject* o, bool style = true);
    // Writes an "HS" record, with time records on, when the object's heap
    // size is not the reader's.
    void writeHeapSize(TDFObject* o);
    // The "HS" record of `size`, which the reader holds afterwards.
    void writeHeapSizeRecord(unsigned long long size);
    // Whether the text object's text field can be written.
    bool hasTextField(TDFTextObject* o);
    // Whether a "GL" record can be written for the glyph.
    bool glyphWritable(TDFGlyph* glyph);
    // The note (when `note`), or else the glyph (when `glyph`), that the
    // object's record takes.
    void writeAnnotation(TDFObject* o, bool note, bool glyph);
    // `writeAnnotation` for an object that has one of them.
    void writePendingAnnotation(TDFObject* o, bool note, bool glyph);
    // The "CI" record that attaches a note or glyph to its owner.
    void attachToOwner(TDFObject* owner);
    // Block, link, style, time, the opcode and the text field of a text
    // object's record; false, with nothing written, without a text field.
    bool beginTextRecord(const char* opcode, TDFTextObject* o);
    // Time, the trigger's instance as current one, and the record.
    void writeTrigger(const char* opcode, TDFObject* trigger, TDFInstance* instance);
    // The "LK" and "ST" attributes of one static object inside a block;
    // `pendingLink` is the link text the reader holds, updated.
    void writeStaticAttributes(TDFDBObject* object, QString* pendingLink);
    // The "SI" record of a static instance enclosed by another, when the
    // reader can resolve it.
    void writeSuperInstance(TDFDBInstance* instance);
    // The model the instance was bound to first.
    static TDFDBInstance* firstModel(TDFInstance* instance);
    // The "NI" binding the instance to `model`: a `first` binding after its
    // link, style and time; a binding again (which takes nothing else) after
    // its link when `link`.
    void writeBinding(TDFInstance* instance, TDFDBInstance* model, bool first, bool link);
    // Forgets every block number (a new trace, or destruction).
    void forgetBlocks();
    // Whether a record may name the instance by its id: the reader of the
    // writing finds that very instance under it.
    bool nameable(TDFInstance* instance) const;
    // The instance's id for a list that takes ids, 0 for the world; for the
    // world, an id naming no instance when an instance 0 was written.
    unsigned long participantId(TDFInstance* instance) const;
    // Whether the synchronisation holds an instance whose deletion was
    // written: only "SA" gives such a list.
    bool holdsDeletedInstance(TDFSynchronisation* synchronisation) const;

    std::unique_ptr<TDFWriterOutput> out_;
    TDFDBRefHash block_refs_;
    TDFDefinitionBlock* current_block_ = nullptr;
    TDFInstance* current_instance_ = nullptr;
    int next_block_number_ = 1;
    bool write_times_ = false;
    // The last block selected or written: the block chosen for a record that
    // needs one but has none of its own.
    TDFDefinitionBlock* last_block_ = nullptr;
    // The block of the object whose note or glyph is being written: the
    // block the writer will select next.
    TDFDefinitionBlock* next_block_ = nullptr;
    // The heap size the reader holds after the records written so far.
    unsigned long long heap_size_ = 0;
    // The newest instance written with each id, as the reader finds it by
    // that id; forgotten at a new trace, as the reader forgets them.
    TDFKeyTable<unsigned long, TDFInstance*> instances_by_id_;
    // Instances whose creation is not in the writing (made by a message
    // without a static model, and without a model of their own).
    TDFInstanceSet unwritten_;
    // Instances whose deletion was written.
    TDFInstanceSet deleted_;
    // Instances made by a message whose first binding, read at once after
    // that message, `writeObjects` writes among the bindings again of other
    // instances read there before it.
    TDFInstanceSet bound_among_others_;
    // The newest block written with each identification.
    std::map<std::vector<unsigned long>, TDFDefinitionBlock*> blocks_by_identification_;
};

#endif
