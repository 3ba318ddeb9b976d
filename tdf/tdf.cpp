// TDF reader frame: life cycle, reading files and lines, dispatch by opcode and mode, diagnostics, reset.
#include "tdf.h"

#include "error.h"
#include "tdf_diagnostics.h"
#include "tdf_indexes.h"
#include "tdf_recentstrings.h"
#include "tdf_records.h"
#include "tdfdelete.h"
#include "tdffactory.h"
#include "tdflinesource.h"
#include "tdfloop.h"
#include "tdfmessage.h"
#include "tdftextobjects.h"
#include "tdfthread.h"

#include <memory>

TDFFactory* TDF::default_factory_ = nullptr;

using namespace tdfrecords;

namespace {

// Diagnostics of the frame: errors in context "Error", the file that cannot
// be opened in "Load TDF".
const char UNKNOWN_BLOCK_OPCODE[] = QT_TRANSLATE_NOOP("Error", "unknown opcode in TSF file");
const char UNKNOWN_OPCODE[] = QT_TRANSLATE_NOOP("Error", "unknown opcode or unexpected opcode");
const char ERROR_LIMIT[] = QT_TRANSLATE_NOOP("Error", "error limit reached, continue to parsing silently.\n");
const CommentedText CANT_OPEN_FILE
    = QT_TRANSLATE_NOOP3("Load TDF", "Can't open file \"%1\"", "%1 is the trace file name");

// The integer opcode of two characters, each taken as a signed 8-bit value.
constexpr int opcode(char first, char second)
{
    return static_cast<signed char>(first) * 256 + static_cast<signed char>(second);
}

const int LONE_NEWLINE = '\n';

} // namespace

TDF_USE_DBTraceId* TDF_USE_DBTraceIdHash::search(unsigned long id) const
{
    for (Node* node = chain(id); node; node = node->next)
        if (node->value && node->value->id == id)
            return node->value;
    return nullptr;
}

TDF::TDF(TCFList* list)
    : tcf_list_(list)
    , indexes_(std::make_unique<TDFReaderIndexes>())
    , recent_strings_(std::make_unique<TDFRecentStrings>())
{
    loop_numbers_.append(1);
}

TDF::~TDF()
{
    reset(false);
    releaseThreads();
    releaseAdoptedBlocks();
}

void TDF::releaseAdoptedBlocks()
{
    if (owns_adopted_ring_) {
        // An empty list was adopted: the blocks completed since are ours alone.
        definition_blocks_.forEach([](TDFDefinitionBlock* block) { delete block; });
        definition_blocks_.clear();
    } else if (blocks_adopted_) {
        // Adopted nodes belong to the reader that lent them: let go of the
        // ring before the list would free it.
        definition_blocks_.head = nullptr;
        definition_blocks_.count = 0;
    }
    blocks_adopted_ = false;
    owns_adopted_ring_ = false;
}

void TDF::resetAll()
{
    reset(false);
    releaseThreads();
    releaseAdoptedBlocks();
    tcf_ = nullptr;
    file_name_ = QString();
    in_action_block_ = false;
    action_text_ = QString();
    action_text_object_ = nullptr;
    action_depth_ = 0;
    pending_link_id_ = 0;
    pending_super_instance_ = nullptr;
    text_codec_ = nullptr;
    modeless_counter_ = 0;
    thread_colour_counter_ = 0;
}

void TDF::setFactory(TDFFactory* factory) { factory_ = factory; }

TDFFactory* TDF::factory()
{
    if (!factory_) {
        if (!default_factory_)
            default_factory_ = new TDFFactory;
        factory_ = default_factory_;
    }
    return factory_;
}

void TDF::setDefinitionBlockList(const TDFDefinitionBlockList& list)
{
    // Blocks this reader completed itself leave the search but stay alive
    // for the objects that refer to them, until a full reset.
    if (!blocks_adopted_ || owns_adopted_ring_) {
        definition_blocks_.forEach([this](TDFDefinitionBlock* block) { retired_blocks_.append(block); });
        definition_blocks_.clear();
    }
    definition_blocks_.head = list.head;
    definition_blocks_.count = list.count;
    blocks_adopted_ = true;
    owns_adopted_ring_ = list.head == nullptr;
}

void TDF::setTimeFormat(const QString& format) { time_format_ = format; }

void TDF::setTDFFileName(const QString& name)
{
    file_name_ = name;
    line_ = 0;
    built_in_instance_naming_.reset();
}

const BuiltInInstanceNaming& TDF::builtInInstanceNaming()
{
    if (!built_in_instance_naming_)
        built_in_instance_naming_.emplace();
    return *built_in_instance_naming_;
}

bool TDF::readFile(const QString& fileName)
{
    TDFLineSource source(fileName);
    if (!source.isOpen()) {
        Error::error(translatedText("Load TDF", CANT_OPEN_FILE).arg(fileName), QString(), 0, 0);
        return false;
    }
    readLines(source, fileName);
    return true;
}

void TDF::readLines(TDFLineSource& source, const QString& name, const std::function<void()>& afterLine)
{
    setTDFFileName(name);
    while (const char* line = source.next()) {
        read(line, nullptr, nullptr);
        if (afterLine)
            afterLine();
    }
}

TDFObject* TDF::read(const char* line, bool* modelChanged, TDF::ModelChangment* changment)
{
    if (changment)
        *changment = NoModelChangment;
    ++line_;

    // The record readers move a cursor over the line but never write to it.
    char* fields = const_cast<char*>(line ? line : "");
    int op = 0;
    if (fields[0] != '\0') {
        if (fields[1] == '\0') {
            op = static_cast<signed char>(fields[0]);
            fields += 1;
        } else {
            op = opcode(fields[0], fields[1]);
            fields += 2;
        }
    }
    readWhite(&fields);

    if (in_action_block_) {
        // Everything between "BA" and its "EA" belongs to the action; only the
        // nesting is followed.
        if (op == opcode('B', 'A'))
            readBA(fields);
        else if (op == opcode('E', 'A'))
            return readEA(fields, modelChanged);
        return nullptr;
    }

    if (in_definition_block_) {
        if (!defined_block_ || !defined_block_->valid_) {
            // A block that failed is skipped silently up to its end.
            if (op == opcode('E', 'D'))
                return readED(fields, modelChanged);
            return nullptr;
        }
        switch (op) {
        case opcode('I', 'D'):
            readID(fields);
            break;
        case opcode('I', 'N'):
            readIN(fields);
            break;
        case opcode('L', 'K'):
            readLK(fields);
            break;
        case opcode('M', 'S'):
            readMS(fields);
            break;
        case opcode('S', 'I'):
            readSI(fields);
            break;
        case opcode('S', 'O'):
            readSO(fields);
            break;
        case opcode('S', 'T'):
            readST(fields);
            break;
        case opcode('T', 'X'):
            readTX(fields);
            break;
        case opcode('E', 'D'):
            return readED(fields, modelChanged);
        // Records of other tools that may appear in a block and mean nothing here.
        case LONE_NEWLINE:
        case opcode('C', 'A'):
        case opcode('C', 'B'):
        case opcode('C', 'C'):
        case opcode('O', 'T'):
        case opcode('Q', 'A'):
        case opcode('S', 'C'):
        case opcode('U', 'S'):
        case opcode('V', 'G'):
            break;
        default:
            error(UNKNOWN_BLOCK_OPCODE);
            break;
        }
        return nullptr;
    }

    switch (op) {
    case opcode('A', 'C'):
        return readAC(fields, modelChanged);
    case opcode('B', 'A'):
        readBA(fields);
        return nullptr;
    case opcode('C', 'I'):
        return readCI(fields, modelChanged);
    case opcode('C', 'S'):
        readCS(fields);
        return nullptr;
    case opcode('D', 'A'):
        return readDA(fields, modelChanged);
    case opcode('D', 'B'):
        readDB(fields);
        return nullptr;
    case opcode('D', 'I'):
        return readDI(fields, modelChanged);
    case opcode('E', 'T'):
        return readET(fields, modelChanged);
    case opcode('G', 'A'):
        return readGA(fields, modelChanged);
    case opcode('G', 'L'):
        readGL(fields);
        return nullptr;
    case opcode('G', 'S'):
        return readGS(fields, modelChanged);
    case opcode('H', 'S'):
        readHS(fields);
        return nullptr;
    case opcode('L', 'E'):
        return readLE(fields, modelChanged);
    case opcode('L', 'K'):
        readLK(fields);
        return nullptr;
    case opcode('L', 'S'):
        return readLS(fields, modelChanged);
    case opcode('M', 'C'):
        return readMC(fields, modelChanged);
    case opcode('M', 'E'):
        return readME(fields, modelChanged);
    case opcode('M', 'R'):
        return readMR(fields, modelChanged);
    case opcode('N', 'I'):
        return readNI(fields, modelChanged, changment);
    case opcode('N', 'O'):
        readNO(fields);
        return nullptr;
    case opcode('N', 'T'):
        return readNT(fields, modelChanged);
    case opcode('S', 'A'):
        return readSA(fields, modelChanged);
    case opcode('S', 'F'):
        readSF(fields);
        return nullptr;
    case opcode('S', 'T'):
        readST(fields);
        return nullptr;
    case opcode('S', 'Y'):
        return readSY(fields, modelChanged);
    case opcode('T', 'I'):
        readTI(fields, modelChanged);
        return nullptr;
    case opcode('T', 'M'):
        readTM(fields);
        return nullptr;
    case opcode('T', 'S'):
        readTS(fields);
        return nullptr;
    case opcode('T', 'U'):
        readTU(fields);
        return nullptr;
    case LONE_NEWLINE:
    case opcode('O', 'T'):
    case opcode('U', 'S'):
        return nullptr;
    case opcode('t', 'd'):
        // A "tdp" directive of the tracing tool, possibly spaced as "td p".
        if (fields[0] == 'p' && isWhite(fields[1]))
            return nullptr;
        break;
    default:
        break;
    }
    error(UNKNOWN_OPCODE);
    return nullptr;
}

void TDF::error(const QString& message)
{
    if (reported_errors_ > 100 || muted_)
        return;
    QString text = reported_errors_ == 100 ? errorText(ERROR_LIMIT) : message;
    Error::error(text, file_name_.isNull() ? QStringLiteral("<tdf>") : file_name_, int(line_), 0);
    ++reported_errors_;
}

void TDF::error(const char* text)
{
    if (reporting())
        error(errorText(text));
}

void TDF::error(const tdfrecords::CommentedText& text)
{
    if (reporting())
        error(errorText(text));
}

void TDF::error(const tdfrecords::CommentedText& text, unsigned long number)
{
    if (reporting())
        error(errorText(text, number));
}

void TDF::warning(const char* text)
{
    if (reporting())
        warning(warningText(text));
}

void TDF::warning(const QString& message)
{
    if (reported_errors_ > 100 || muted_)
        return;
    Error::warning(message, file_name_.isNull() ? QStringLiteral("<tdf>") : file_name_, int(line_), 0);
}

void TDF::appendObject(TDFObject* object)
{
    object->object_node_ = objects_.append(object);
    if (loop_start_pending_) {
        loop_start_pending_ = false;
        if (TDFLoopStartList::Node* newest = loop_starts_.last())
            newest->value->first_object_ = object;
    }
}

namespace {

// The class the reader makes for each kind, and whether its objects own
// nothing but their texts (the others own lists or a loop id); a null class
// for the kinds the reader does not make in its region (definition blocks).
struct MadeClass {
    const std::type_info* type;
    bool ownsOnlyTexts;
};
const MadeClass MADE_CLASSES[] = {
    { nullptr, false },
    { &typeid(TDFMessage), true },
    { &typeid(TDFMessageCall), true },
    { &typeid(TDFMessageReturn), true },
    { &typeid(TDFInstance), false },
    { &typeid(TDFInstanceDelete), true },
    { &typeid(TDFInstanceDeleteAll), false },
    { &typeid(TDFNote), true },
    { &typeid(TDFGlyph), true },
    { &typeid(TDFSynchronisation), false },
    { &typeid(TDFAction), true },
    { &typeid(TDFLoopStart), false },
    { &typeid(TDFLoopEnd), true },
    { nullptr, false },
    { &typeid(TDFThreadInfo), true },
    { &typeid(TDFNewTrace), true },
    { &typeid(TDFTriggerStart), true },
    { &typeid(TDFTriggerStop), true },
    { &typeid(TDFExternalTrigger), true },
};

// The entry of the class `object` is of, when the reader makes that class
// itself (not a host's subclass); else null.
const MadeClass* madeClass(const TDFObject* object)
{
    const int kinds = sizeof(MADE_CLASSES) / sizeof(MADE_CLASSES[0]);
    const int kind = object->type_;
    if (kind < 0 || kind >= kinds || !MADE_CLASSES[kind].type || typeid(*object) != *MADE_CLASSES[kind].type)
        return nullptr;
    return &MADE_CLASSES[kind];
}

// Destroys a trace object. One the reader made in `region` is destructed
// only when its destructor has something to do (client data, a text of its
// own: an unshared text needs freeing, a shared one its count lowered; or
// what its class owns), and its memory is left to the region, which drops it
// whole: giving it back slot by slot would be wasted work. Any other object
// (a host's subclass, or any object under AddressSanitizer, whose region
// holds nothing) is deleted. A class of the reader's own is small enough for
// the region, so only then is it asked whether it holds the object.
void destroyObject(TDFObject* object, const SizePool::Region& region)
{
    const MadeClass* made = madeClass(object);
    if (!made || !region.holds(object))
        delete object;
    else if (!made->ownsOnlyTexts || object->client_data_ || !object->name_.isNull()
        || !object->link_.isNull())
        object->~TDFObject();
}

// Clears the marks through which a trace counts the static messages it
// uses, so that a new trace counts them again.
void clearStatistics(TDFDefinitionBlock* block)
{
    block->counted_ = false;
    block->db_messages_.forEach([](TDFDBMessage* message) { message->seen_ = false; });
}

} // namespace

void TDF::reset(bool keepDefinitions)
{
    const bool keepBlocks = blocks_adopted_ || keepDefinitions;

    trace_ids_.forEach([](TDF_USE_DBTraceId* id) { delete id; });
    trace_ids_.clean();

    // The indexes go first, storage included: a large block freed after the
    // many small ones of the objects makes the allocator sort them all.
    indexes_ = std::make_unique<TDFReaderIndexes>();
    instance_hash_.clean();
    releaseUnlistedObjects();
    objects_.forEachFetchingAhead([this](TDFObject* object) { destroyObject(object, object_region_); });
    owned_list_nodes_.releaseAll();

    // A block still being read belongs to no list yet; nothing else frees it.
    if (in_definition_block_ && defined_block_) {
        delete defined_block_;
        defined_block_ = nullptr;
    }
    if (keepBlocks) {
        definition_blocks_.forEach([](TDFDefinitionBlock* block) {
            if (block)
                clearStatistics(block);
        });
    } else {
        definition_blocks_.forEach([](TDFDefinitionBlock* block) { delete block; });
        definition_blocks_.clear();
        // Whatever pointed into the destroyed static model must not survive it.
        defined_block_ = nullptr;
        action_text_object_ = nullptr;
    }
    // The action block's instance died with the objects.
    action_instance_ = nullptr;

    external_trigger_ = nullptr;
    trigger_start_ = nullptr;
    built_in_instance_naming_.reset();
    trigger_stop_ = nullptr;

    objects_.clear();
    instances_.clear();
    returns_.clear();
    calls_.clear();
    notes_.clear();
    glyphs_.clear();
    messages_.clear();
    actions_.clear();
    synchronisations_.clear();
    deletes_.clear();
    if (!keepDefinitions) {
        retired_blocks_.forEach([](TDFDefinitionBlock* block) { delete block; });
        retired_blocks_.clear();
    }

    thread_infos_.clear();
    // The threads themselves live on (made_threads_); their place in the
    // emptied list does not.
    threads_.forEach([](TDFThread* thread) { thread->thread_node_ = nullptr; });
    threads_.clear();
    loop_starts_.clear();
    loop_ends_.clear();
    open_loops_.clear();
    loop_numbers_.clear();
    loop_numbers_.append(1);
    loop_counter_ = 0;
    dropped_loops_ = 0;
    loop_start_pending_ = false;
    pending_returns_.clear();

    current_block_ = nullptr;
    in_definition_block_ = false;
    dropPending(*this, PENDING_STYLE | PENDING_LINK | PENDING_NOTE | PENDING_GLYPH);
    pending_thread_info_ = nullptr;
    running_thread_info_ = nullptr;
    current_instance_ = nullptr;
    time_ = 0;
    time_step_ = 0;
    first_time_ = 0;
    has_first_time_ = false;
    min_time_ = 0;
    has_min_time_ = false;
    time_unit_name_ = QString();
    time_unit_ = NO_UNIT;
    min_time_step_ = ~0ULL;
    has_min_time_step_ = false;
    static_message_count_ = 0;
    seen_message_count_ = 0;
    heap_size_ = 0;
    max_heap_size_ = 0;
    has_heap_size_ = false;

    if (!keepDefinitions) {
        reported_errors_ = 0;
        line_ = 0;
    }
    muted_ = false;
    muted_since_line_ = 0;
    // Last: every object of the trace is gone or needs nothing more.
    object_region_.releaseAll();
}
