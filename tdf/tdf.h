// TDF: the trace reader, which reads trace records into the trace model and owns it.
#ifndef WCET_TDF_TDF_H
#define WCET_TDF_TDF_H

#include "hash.h"
#include "list.h"
#include "naming.h"
#include "sizepool.h"
#include "tcf.h"
#include "tdf_db.h"
#include "tdffactory.h"
#include "tdfinstance.h"
#include "tdfobject.h"
#include "tdftime.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

class QTextCodec;
namespace tdfrecords {
struct CommentedText;
}
class TDFLineSource;
struct TDFReaderIndexes;
class TDFRecentStrings;

/// One binding of a trace id, declared by an "SF" record, to a definition
/// block. The reader owns these elements; the block is not owned.
struct TDF_USE_DBTraceId {
    TDFDefinitionBlock* block;
    unsigned long id;
};

/// The reader's trace ids by number: 101 buckets, never growing.
class TDF_USE_DBTraceIdHash : public Hash<TDF_USE_DBTraceId*> {
public:
    TDF_USE_DBTraceIdHash()
        : Hash<TDF_USE_DBTraceId*>(101)
    {
    }

    unsigned long code(TDF_USE_DBTraceId* value) override { return value ? value->id % size : 0; }

    /// The element bound most recently to `id`, or null.
    TDF_USE_DBTraceId* search(unsigned long id) const;
};

/// The trace reader. It reads a trace file (or lines handed to `read`) record
/// by record, dispatching each record by its two-letter opcode according to
/// its mode (normal, inside a definition block, inside an action block), and
/// builds the trace model: trace objects made through its factory, definition
/// blocks resolved against its configurations, and indexes over both. It owns
/// everything it builds until `reset` or destruction; objects it returns
/// belong to it. Problems are reported through `Error` with the file name and
/// line, at most 100 per reader, and reading always goes on. Not copyable;
/// used from one thread at a time.
class TDF {
public:
    /// What a line did to an instance's model, reported by `read`.
    enum ModelChangment {
        NoModelChangment = 0, ///< no instance's model changed
        NewInstanceModel = 1, ///< an instance was made, or a modeless one got its first model
        InstanceModelChanged = 2 ///< a living instance with a model was given another (or the same) one
    };

    /// A reader over `list` (not owned, may be null: then no "DB" record finds
    /// its configuration).
    explicit TDF(TCFList* list);
    /// A full reset, then the members are released.
    ~TDF();
    TDF(const TDF&) = delete;
    TDF& operator=(const TDF&) = delete;

    /// Uses `factory` (not owned) for every object made from now on; null
    /// returns to the process-wide default factory.
    void setFactory(TDFFactory* factory);
    /// The factory in use: the one set, or else the default factory, created
    /// on first use (without a lock) and shared by every reader of the process.
    TDFFactory* factory();
    /// A new trace object of class `T`, which the factory in use makes with
    /// `newObject`. The plain factory (`TDFFactory` itself, which makes each
    /// object with `new T`) is not asked: the reader makes the object the
    /// same way in a region of its own, which drops the trace's objects all
    /// at once at the next reset. A factory of the host's makes every object.
    template <class T> T* make(T* (TDFFactory::*newObject)())
    {
        static_assert(alignof(T) <= 8, "the region aligns on 8");
        static_assert(sizeof(T) <= SizePool::LARGEST_SLOT_BYTES, "the region holds the object itself");
        if (makesInRegion())
            return new (object_region_) T;
        return (factory()->*newObject)();
    }
    /// Whether `make` makes objects in the reader's region: with the plain
    /// factory.
    bool makesInRegion()
    {
        // Through a reference: typeid on a dereferenced call is an expression
        // with effects to clang, which warns about it.
        const TDFFactory& made = *factory();
        return typeid(made) == typeid(TDFFactory);
    }
    /// The reader's region, which drops what it holds at the next reset, when
    /// it holds `made` (just returned by `make`); else null, as always in a
    /// sanitizer build, whose region holds nothing.
    SizePool::Region* regionHolding(const TDFObject* made)
    {
        return makesInRegion() && object_region_.holds(made) ? &object_region_ : nullptr;
    }
    /// Shares the definition blocks of another reader: takes over the list's
    /// nodes (not copied) and never destroys those blocks or nodes, nor blocks
    /// it completes later into that shared ring. Blocks this reader completed
    /// before leave the search but stay alive, for the objects that refer to
    /// them, until a full reset. An empty list shares no ring: the blocks
    /// this reader completes then are its own and die with it. The lender
    /// must outlive the reader.
    void setDefinitionBlockList(const TDFDefinitionBlockList& list);
    /// Sets the format used by `strTime` (see `TDFTime2StringFormat`).
    void setTimeFormat(const QString& format);
    /// Sets the file name used in diagnostics and restarts the line count at 0.
    void setTDFFileName(const QString& name);
    /// The built-in naming of the instances read now, for those whose type
    /// has no naming: taken from the translators at the first instance that
    /// needs it since the file name was last set (as `readFile` and
    /// `readLines` do) or the reader was last reset.
    const BuiltInInstanceNaming& builtInInstanceNaming();

    /// Reads the whole file, line by line, adding to the model read so far
    /// (no reset). Lines longer than 63,999 bytes are read and dispatched in
    /// pieces, each counted as a line (see `TDFLineSource`). Returns false,
    /// with one error without file name or line and nothing changed, when the
    /// file cannot be opened; true otherwise, whatever the records held.
    bool readFile(const QString& fileName);
    /// Reads every line `source` yields, as `readFile` reads a file: the file
    /// name becomes `name` (for diagnostics, "<stdin>" for instance) with the
    /// line count restarted, and the model read so far is added to.
    /// `afterLine`, when set, is called after each line has been read (a
    /// progress display looks at the source's position there). A source that
    /// is not open yields nothing.
    void readLines(TDFLineSource& source, const QString& name, const std::function<void()>& afterLine = {});
    /// Reads one line (a zero-terminated record, newline included or not) and
    /// returns the object it made (for "ED" the completed block), or null.
    /// `changment`, when given, is set to `NoModelChangment` first and only
    /// "NI" sets it otherwise; `*modelChanged`, when given, is never cleared
    /// here: readers that add to the model set it to true. Unknown or
    /// out-of-mode opcodes are reported and the line is dropped.
    TDFObject* read(const char* line, bool* modelChanged, TDF::ModelChangment* changment);
    /// Returns the reader to its state before the first record. With
    /// `keepDefinitions` (or adopted blocks) the definition blocks stay, with
    /// their statistics marks cleared, and the line and error counts go on;
    /// otherwise they are destroyed and the counts restart. Trace objects,
    /// trace ids and a block still being read are always destroyed; an open
    /// action block stays open, without its instance.
    void reset(bool keepDefinitions);
    /// Returns the reader to the state of one just constructed over the same
    /// configurations, so that one reader can read many unrelated traces as
    /// many new readers would: a full reset, then what a full reset keeps is
    /// set back too (the threads made, the configuration fixed by the first
    /// "DB", the modeless and thread colour counters, the action block
    /// state, the file name), and adopted blocks are let go as the
    /// destructor lets them go. What the owner chose stays: the factory, the
    /// time format, `activation_` and `on_trace_end_`.
    void resetAll();
    /// Appends `object` to the object list (which then owns it), stores its
    /// node, and makes it the first object of a just-started loop.
    void appendObject(TDFObject* object);
    /// Reports an error at the current file and line, unless muted or past
    /// the limit; the 101st is replaced by the limit message.
    void error(const QString& message);
    /// Whether a report made now would be shown: the error limit is not
    /// passed and the reader is not muted. A caller with a costly text to
    /// build asks first.
    bool reporting() const { return reported_errors_ <= 100 && !muted_; }
    /// As `error`, for a text of context "Error" still to be translated (and
    /// with a translator comment, and a number for its place marker): when
    /// the report would not be shown, nothing is translated or built.
    void error(const char* text);
    void error(const tdfrecords::CommentedText& text);
    void error(const tdfrecords::CommentedText& text, unsigned long number);
    /// Reports a warning at the current file and line, unless muted or past
    /// the error limit. Warnings do not count towards the limit.
    void warning(const QString& message);
    /// As `warning`, for a text of context "Warning" still to be translated.
    void warning(const char* text);
    /// The time formatted with `time_format_` and `time_unit_`; when no format
    /// applies and a unit text was read, that text follows after a space.
    QString strTime(const unsigned long long& time);

    // Lexical primitives. A cursor is a pointer into the line that each
    // primitive moves past what it consumed; none moves past the end.

    /// True for space, tab, carriage return and newline only.
    bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    /// Moves the cursor past white space; does nothing for a null cursor.
    void readWhite(char** cursor)
    {
        if (!cursor || !*cursor)
            return;
        char* at = *cursor;
        while (isWhite(*at))
            ++at;
        *cursor = at;
    }
    /// Significant digits a decimal number may have.
    static constexpr int MAX_NUMBER_DIGITS = 10;
    /// Reads a decimal (at most `MAX_NUMBER_DIGITS` significant digits), suffix-hexadecimal
    /// ("ffh", 32 bits) or prefix-hexadecimal ("hff", least significant digit
    /// first, 32 bits) number, consuming one white-space character after it.
    /// Returns false without a message when no number starts at the cursor
    /// (a white-space character there is consumed and 0 stored; another
    /// character leaves cursor and value untouched); malformed numbers (too
    /// many digits, letters without h, digits after a closing h, a second h,
    /// any other character inside) are reported through `error` and return
    /// false with the cursor on the offending character.
    bool readNumber(char** cursor, unsigned long* value)
    {
        // The common number is read in the record reader itself; every other
        // form, and every malformation, out of line.
        if (cursor && *cursor && readPlainDecimal(cursor, value))
            return true;
        return readOtherNumber(cursor, value);
    }
    /// Reads a double-quoted string with backslash escapes, decoded as UTF-8
    /// (or with `text_codec_` while one is set), and moves the cursor past the
    /// closing quote and the one character after it. `value` is null unless a
    /// string was read; "" gives an empty, non-null string. Returns `optional`
    /// when no quote starts at the cursor (cursor untouched), false for a
    /// string without its closing quote (cursor untouched).
    bool readString(char** cursor, QString& value, bool optional);

    // Record readers, one per opcode; each takes the line positioned at its
    // first field. Readers of records that make objects take the flag behind
    // `read`'s `modelChanged` (may be null) and return the object.

    // Definition-block records.
    void readDB(char* fields);
    void readID(char* fields);
    void readSO(char* fields);
    void readSI(char* fields);
    void readIN(char* fields);
    void readMS(char* fields);
    void readTX(char* fields);
    void readLK(char* fields);
    void readST(char* fields);
    TDFObject* readED(char* fields, bool* modelChanged);

    // Time records.
    void readTU(char* fields);
    void readTM(char* fields);
    void readTS(char* fields);
    void readHS(char* fields);

    // Block selection.
    void readSF(char* fields);
    void readCS(char* fields);

    // Instance and message records.
    TDFObject* readNI(char* fields, bool* modelChanged, TDF::ModelChangment* changment);
    TDFObject* readCI(char* fields, bool* modelChanged);
    TDFObject* readDI(char* fields, bool* modelChanged);
    TDFObject* readMC(char* fields, bool* modelChanged);
    TDFObject* readME(char* fields, bool* modelChanged);
    TDFObject* readMR(char* fields, bool* modelChanged);

    // Loop, synchronisation, action (with action blocks), note and glyph records.
    TDFObject* readLS(char* fields, bool* modelChanged);
    TDFObject* readLE(char* fields, bool* modelChanged);
    TDFObject* readSA(char* fields, bool* modelChanged);
    TDFObject* readSY(char* fields, bool* modelChanged);
    TDFObject* readAC(char* fields, bool* modelChanged);
    void readBA(char* fields);
    TDFObject* readEA(char* fields, bool* modelChanged);
    void readNO(char* fields);
    void readGL(char* fields);

    // Thread and trigger records.
    void readTI(char* fields, bool* modelChanged);
    TDFObject* readNT(char* fields, bool* modelChanged);
    TDFObject* readDA(char* fields, bool* modelChanged);
    TDFObject* readET(char* fields, bool* modelChanged);
    TDFObject* readGA(char* fields, bool* modelChanged);
    TDFObject* readGS(char* fields, bool* modelChanged);

    /// Called by "NT" with this reader just before it resets, while the trace
    /// that is ending is still whole: the owner's way to see every trace of a
    /// file holding several. Only "NT" read in normal mode calls it (in a
    /// definition or action block "NT" is no record of its own). Empty by
    /// default. It must not feed lines to the reader nor reset it.
    std::function<void(TDF&)> on_trace_end_;

    /// The factory shared by readers that were given none; created on first use.
    static TDFFactory* default_factory_;

    // Ownership, configuration and indexes.
    TDFFactory* factory_ = nullptr; ///< null: the default factory
    TDFDefinitionBlockList definition_blocks_; ///< completed blocks, newest first
    TDF_USE_DBTraceIdHash trace_ids_; ///< "SF" numbers; owns its elements
    TDFObjectList objects_; ///< every trace object in reading order; owns them
    TDFInstanceList instances_; ///< instances in creation order
    TDFInstanceHash instance_hash_; ///< instances by id, the newest of each id
    TDFMessageReturnList returns_;
    TDFMessageCallList calls_;
    TDFNoteList notes_;
    TDFGlyphList glyphs_;
    TDFMessageList messages_;
    TDFActionList actions_;
    TDFSynchronisationList synchronisations_;
    TDFInstanceDeleteList deletes_;
    TDFThreadInfoList thread_infos_;
    TDFThreadList threads_;
    /// Every thread this reader made, owned. `threads_` forgets threads at each
    /// reset while `current_thread_` and the messages read since may still
    /// name them, so they are freed only with the reader.
    TDFThreadList made_threads_;
    TDFLoopStartList loop_starts_;
    TDFLoopEndList loop_ends_;
    TDFLoopStartList open_loops_; ///< loops not yet ended, innermost last
    List<int> loop_numbers_; ///< loop numbering stack; [1] when no loop is open
    TDFMessageList pending_returns_; ///< messages awaiting their return
    TCFList* tcf_list_; ///< configurations "DB" may name; not owned
    TCF* tcf_ = nullptr; ///< fixed by the first accepted "DB"
    bool blocks_adopted_ = false; ///< blocks lent by another reader

    // Reading position and modes.
    unsigned long line_ = 0; ///< line being read, 1 for a file's first
    QString file_name_; ///< for diagnostics; null prints "<tdf>"
    int reported_errors_ = 0; ///< errors reported, for the limit of 100
    bool muted_ = false; ///< silent after a failed "SF" or "CS"
    int muted_since_line_ = 0; ///< line of the failure that muted
    bool in_definition_block_ = false; ///< between "DB" and "ED"
    TDFDefinitionBlock* defined_block_ = nullptr; ///< block of the last "DB"
    TDFDefinitionBlock* current_block_ = nullptr; ///< selected by "SF"/"CS"; static ids resolve here
    bool in_action_block_ = false; ///< between "BA" and its matching "EA"
    QString action_text_; ///< name read by the last "BA"
    TDFDBText* action_text_object_ = nullptr; ///< static text read by the last "BA"
    TDFInstance* action_instance_ = nullptr; ///< instance read by the last "BA"
    long action_depth_ = 0; ///< nesting of open action blocks
    QTextCodec* text_codec_ = nullptr; ///< decodes strings; null: UTF-8

    // Attributes waiting for the next object.
    Style* pending_style_ = nullptr; ///< from "ST"
    QString pending_link_; ///< link text from "LK"
    unsigned long pending_link_id_ = 0; ///< link number from "LK" in a block
    TDFDBInstance* pending_super_instance_ = nullptr; ///< from "SI", for the next "IN"
    TDFNote* pending_note_ = nullptr;
    TDFGlyph* pending_glyph_ = nullptr;
    TDFThreadInfoList::Node* pending_thread_info_ = nullptr;
    bool loop_start_pending_ = false;

    // Time, statistics and state of the other record families.
    unsigned long long time_ = 0; ///< current trace time
    unsigned long long time_step_ = 0; ///< added to time_ after each timed object
    unsigned long long first_time_ = 0; ///< time of the first "TM"
    bool has_first_time_ = false;
    unsigned long long min_time_ = 0; ///< smallest "TM"
    bool has_min_time_ = false;
    unsigned long long min_time_step_ = ~0ULL; ///< smallest "TS"; all bits set before any
    bool has_min_time_step_ = false;
    unsigned long long heap_size_ = 0; ///< last "HS"
    unsigned long long max_heap_size_ = 0; ///< largest "HS"
    bool has_heap_size_ = false;
    QString time_unit_name_; ///< text of the last "TU"
    TDFTimeUnitType time_unit_ = NO_UNIT; ///< unit of the last "TU"
    QString time_format_; ///< format of strTime
    int static_message_count_ = 0; ///< static messages of the blocks selected
    int seen_message_count_ = 0;
    TDFInstance* current_instance_ = nullptr;
    bool activation_ = true;
    long loop_counter_ = 0;
    unsigned long modeless_counter_ = 0;
    /// See `builtInInstanceNaming`; none until an instance needs it.
    std::optional<BuiltInInstanceNaming> built_in_instance_naming_;
    int thread_colour_counter_ = 0;
    TDFThread* current_thread_ = nullptr;
    TDFThreadInfoList::Node* running_thread_info_ = nullptr;
    TDFExternalTrigger* external_trigger_ = nullptr;
    TDFTriggerStart* trigger_start_ = nullptr;
    TDFTriggerStop* trigger_stop_ = nullptr;

private:
    // Frees what a trace owns outside the object list: notes attached by "DI"
    // and messages opened by "MC" that no "ME" completed. Called by reset
    // before the objects themselves are destroyed.
    void releaseUnlistedObjects();
    // Frees every thread made; for the destructor and `resetAll` only.
    void releaseThreads();
    // Gives up the blocks a full reset keeps because they were adopted:
    // frees those of a ring this reader built itself, lets go of a lent one.
    void releaseAdoptedBlocks();

    // Blocks this reader completed before it adopted another reader's list;
    // owned, out of the search, destroyed by a full reset.
    TDFDefinitionBlockList retired_blocks_;
    // The adopted list was empty: the ring this reader then builds is its
    // own, which no other reader can reach, so it frees those blocks itself.
    bool owns_adopted_ring_ = false;

    // Marks the block being read invalid and reports `message`, an
    // untranslated text of the context "Error".
    void rejectBlock(const char* message);
    // The static id (unused in the block) and name of "IN", "MS" and "TX";
    // false, with the block rejected, when either is missing or the id is taken.
    // The messages are untranslated texts of the context "Error".
    bool readStaticEntry(
        char* fields, unsigned long* id, QString* name, const char* noNumber, const char* noName);
    // Gives the waiting style, link number and link text to a static object.
    void applyPendingAttributes(TDFDBObject* object);
    // Ends muting with the restart warning, when muted.
    void unmute();
    // Starts muting at the current line after reporting `message`.
    void muteAfter(const QString& message);
    // Reads a number and, when one follows right after it, its low 32 bits.
    bool readTimeValue(char** cursor, unsigned long long* value);

    // The common number: decimal digits ended by white space (consumed) or
    // the end of the line, at most MAX_NUMBER_DIGITS past leading zeros, read in
    // one pass. False, with nothing moved, for any other text.
    static bool readPlainDecimal(char** cursor, unsigned long* value)
    {
        char* const start = *cursor;
        char* at = start;
        while (*at == '0')
            ++at;
        char* const significant = at;
        unsigned long result = 0;
        // Too many digits give a meaningless value, which is never stored.
        while (static_cast<unsigned char>(*at - '0') <= 9) {
            result = result * 10 + static_cast<unsigned long>(*at - '0');
            ++at;
        }
        const bool white = *at == ' ' || *at == '\t' || *at == '\r' || *at == '\n';
        if (at == start || at - significant > MAX_NUMBER_DIGITS || !(white || *at == '\0'))
            return false;
        *cursor = white ? at + 1 : at;
        *value = result;
        return true;
    }
    // `readNumber` for whatever `readPlainDecimal` leaves.
    bool readOtherNumber(char** cursor, unsigned long* value);

    // Loop starts dropped for nesting too deep whose ends are still to come.
    long dropped_loops_ = 0;

    // The nodes of the instance lists the trace's objects own (a
    // synchronisation's participants, the instances a deletion of all
    // swept): one store for all, freed at once by each reset after the
    // objects, so that neither making nor destroying those lists costs an
    // allocation per list.
    TDFInstanceList::NodeStore owned_list_nodes_ { true };
    // The trace objects `make` makes itself; dropped by each reset after
    // the objects that need their destructor have been deleted.
    SizePool::Region object_region_;

    // The indexes over the trace being read; replaced whole by each reset.
    std::unique_ptr<TDFReaderIndexes> indexes_;
    // The strings read lately, whose texts a repeated string shares.
    std::unique_ptr<TDFRecentStrings> recent_strings_;
};

#endif
