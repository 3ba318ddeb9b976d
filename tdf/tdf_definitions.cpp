// Definition-block records: DB, ID, SO, SI, IN, MS, TX, LK, ST and ED build the static model.
#include "tdf.h"

#include "tdf_records.h"
#include "tdffactory.h"

#include <QVarLengthArray>

using namespace tdfrecords;

namespace {

// Diagnostics of these records, all in context "Error".
const char NAME_NOT_STRING[] = QT_TRANSLATE_NOOP("Error", "configuration name must be a string");
// Each text doubles as the key for its translation in context "Error", so changing one character
// here makes existing translations miss it and the untranslated text appears.
const char UNKNOWN_CONFIGURATION[] = QT_TRANSLATE_NOOP("Error", "undefined configuration name");
const char CONFIGURATION_MISMATCH[]
    = QT_TRANSLATE_NOOP("Error", "configuration mistmatch the current, skipping this definition block");
const char ID_TWICE[] = QT_TRANSLATE_NOOP("Error", "id statement already defined");
const char ID_WITHOUT_CONFIGURATION[] = QT_TRANSLATE_NOOP("Error", "undefined configuration id");
const char BAD_BLOCK_IDENTIFICATION[] = QT_TRANSLATE_NOOP("Error", "wrong block identification");
const char TOO_MANY_IDS[] = QT_TRANSLATE_NOOP("Error", "too many id defined");
const char SOURCE_TWICE[] = QT_TRANSLATE_NOOP("Error", "source already defined");
const char SOURCE_NAME_NOT_STRING[] = QT_TRANSLATE_NOOP("Error", "file name must be a string");
const char SOURCE_DATE_FORMAT[] = QT_TRANSLATE_NOOP("Error", "wrong date format");
const char SOURCE_TYPE_NOT_STRING[] = QT_TRANSLATE_NOOP("Error", "source type must be a string");
const char SOURCE_TYPE_UNKNOWN[] = QT_TRANSLATE_NOOP("Error", "unknown source type");
const char SUPER_ID_NOT_NUMBER[] = QT_TRANSLATE_NOOP("Error", "super-instance id must be a number");
const char SUPER_NOT_FOUND[] = QT_TRANSLATE_NOOP("Error", "referenced super instance not found");
const char STATIC_ID_TAKEN[] = QT_TRANSLATE_NOOP("Error", "id already defined");
const char INSTANCE_TYPE_NOT_STRING[] = QT_TRANSLATE_NOOP("Error", "type parameter must be a string");
const char INSTANCE_TYPE_UNKNOWN[] = QT_TRANSLATE_NOOP("Error", "undefined instance type");
const char INSTANCE_ID_FORMAT[] = QT_TRANSLATE_NOOP("Error", "wrong identification");
const char INSTANCE_NAME_NOT_STRING[] = QT_TRANSLATE_NOOP("Error", "name parameter must be a string");
const char MESSAGE_ID_FORMAT[] = QT_TRANSLATE_NOOP("Error", "can't read MS number");
const char TEXT_ID_FORMAT[] = QT_TRANSLATE_NOOP("Error", "can't read TX number");
const char SECOND_NOT_STRING[] = QT_TRANSLATE_NOOP("Error", "second parameter must be a string");
const char LINK_ID_NOT_NUMBER[] = QT_TRANSLATE_NOOP("Error", "link id must be a number");
const char STYLE_WITHOUT_BLOCK[] = QT_TRANSLATE_NOOP(
    "Error", "no current definition block defined (or definition block without tcf link)");
const char STYLE_UNKNOWN[] = QT_TRANSLATE_NOOP("Error", "can't retrieve style");
const char BLOCK_WITHOUT_ID[] = QT_TRANSLATE_NOOP("Error", "definition block has no id");

// What the start and the end of a block do with the attributes waiting for
// a static object: the style, link number and super instance do not carry
// into or out of a block.
void dropBlockAttributes(TDF& reader)
{
    // Only the link number goes; the link text in pending_link_ is not touched here.
    reader.pending_link_id_ = 0;
    reader.pending_super_instance_ = nullptr;
    dropPending(reader, PENDING_STYLE);
}

} // namespace

// Marks and reports only: it does not stop the caller, which has to return by itself. It needs a
// defined_block_ to mark.
void TDF::rejectBlock(const char* message)
{
    // The rest of the block is skipped up to its "ED", which discards it.
    defined_block_->valid_ = false;
    error(message);
}

void TDF::readDB(char* fields)
{
    // Set before anything can fail, so that "LK" and "ST" also treat the records of a rejected
    // block as lying inside it, up to its "ED".
    in_definition_block_ = true;
    dropBlockAttributes(*this);
    // Made before the name is read because rejectBlock needs a block to mark invalid.
    defined_block_ = factory()->newTDFDefinitionBlock();

    QString name;
    if (!readString(&fields, name, false)) {
        rejectBlock(NAME_NOT_STRING);
        return;
    }
    TCF* tcf = tcf_list_ ? tcf_list_->search(name) : nullptr;
    if (!tcf) {
        rejectBlock(UNKNOWN_CONFIGURATION);
        return;
    }
    // A trace holds the blocks of one configuration only: the first one read.
    if (!tcf_) {
        // The choice outlasts the block: if this block is later discarded, say for a bad "ID", the
        // following blocks must still name the same configuration.
        tcf_ = tcf;
    } else if (tcf != tcf_) {
        rejectBlock(CONFIGURATION_MISMATCH);
        return;
    }
    defined_block_->setTCF(tcf);
}

void TDF::readID(char* fields)
{
    TDFDefinitionBlock* block = defined_block_;
    if (block->identified_) {
        rejectBlock(ID_TWICE);
        return;
    }
    if (!block->tcf_link_) {
        rejectBlock(ID_WITHOUT_CONFIGURATION);
        return;
    }
    // The configuration fixes how many numbers identify a block. With a length of 2, "7 4" sets
    // position 0 to 7 and position 1 to 4, and a third number rejects the block.
    const int length = block->tcf_link_->idLength();
    for (int position = 0; *fields != '\0'; ++position) {
        unsigned long id;
        if (!readNumber(&fields, &id)) {
            rejectBlock(BAD_BLOCK_IDENTIFICATION);
            return;
        }
        // Must come before setId, which would otherwise get a position beyond the configured
        // length.
        if (position >= length) {
            rejectBlock(TOO_MANY_IDS);
            return;
        }
        block->setId(position, id);
        readWhite(&fields);
    }
    // Identifiers not given stay 0.
    block->identified_ = true;
}

void TDF::readSO(char* fields)
{
    if (defined_block_->source_) {
        rejectBlock(SOURCE_TWICE);
        return;
    }
    QString fileName;
    if (!readString(&fields, fileName, false)) {
        rejectBlock(SOURCE_NAME_NOT_STRING);
        return;
    }
    readWhite(&fields);
    unsigned long date;
    if (!readNumber(&fields, &date)) {
        rejectBlock(SOURCE_DATE_FORMAT);
        return;
    }
    readWhite(&fields);
    QString typeName;
    if (!readString(&fields, typeName, false)) {
        rejectBlock(SOURCE_TYPE_NOT_STRING);
        return;
    }
    // The comparison is case-sensitive, so "TXT" is rejected as unknown.
    TDFDBSource::Type type;
    if (typeName == QLatin1String("txt")) {
        type = TDFDBSource::TXT;
    } else if (typeName == QLatin1String("xrd")) {
        type = TDFDBSource::XRD;
    } else {
        rejectBlock(SOURCE_TYPE_UNKNOWN);
        return;
    }
    // Made only after all three fields have been read, so no failing path above has a source to
    // free. From here on the block owns it.
    TDFDBSource* source = factory()->newTDFDBSource();
    source->init(fileName, date, type);
    defined_block_->source_ = source;
}

// The first number is the static id of the enclosing instance, and any further numbers identify
// the block that holds it. "5" looks up id 5 in the block being defined, so that instance must
// already have been read; "5 7 4" looks it up in the block identified by 7 4.
void TDF::readSI(char* fields)
{
    unsigned long id;
    if (!readNumber(&fields, &id)) {
        rejectBlock(SUPER_ID_NOT_NUMBER);
        return;
    }
    readWhite(&fields);
    TDFDefinitionBlock* block = defined_block_;
    if (*fields != '\0') {
        // The super instance lives in another, completed block.
        QVarLengthArray<unsigned long, 16> ids;
        while (*fields != '\0') {
            unsigned long value;
            if (!readNumber(&fields, &value)) {
                rejectBlock(BAD_BLOCK_IDENTIFICATION);
                return;
            }
            ids.append(value);
            readWhite(&fields);
        }
        if (block->tcf_link_) {
            // Of several blocks with that identification, the oldest counts.
            TDFDefinitionBlockList::Node* found
                = definition_blocks_.findLast([&ids](TDFDefinitionBlock* candidate) {
                      return candidate && candidate->cmpId(ids.data(), ids.size());
                  });
            // An unknown block is passed over without a report and without rejecting the current
            // one, and pending_super_instance_ keeps what it held.
            if (!found)
                return;
            block = found->value;
        }
    }
    pending_super_instance_ = block->getInstanceFromId(id);
    if (!pending_super_instance_)
        rejectBlock(SUPER_NOT_FOUND);
}

// Moves the waiting style and link number onto a newly made object, so each serves one object
// only. The super instance is left alone because only readIN can use it.
void TDF::applyPendingAttributes(TDFDBObject* object)
{
    // Without a pending style the field stays null, and an instance then falls back to the style
    // of its type.
    if (pending_style_)
        object->style_ = takeStyle(*this);
    // Zero means no number is waiting; source_line_ then stays 0 and sourceLink turns to the link
    // text for a text source.
    if (pending_link_id_ != 0) {
        object->source_line_ = static_cast<int>(pending_link_id_);
        pending_link_id_ = 0;
    }
    // The link text is left for the following objects; "TX" consumes it.
    object->setSourceLinkText(pending_link_);
}

// Reads the id and name that "IN", "MS" and "TX" share. On false the block is already rejected and
// reported, and the caller must use neither output. The two message arguments let each record
// report its own wording.
bool TDF::readStaticEntry(
    char* fields, unsigned long* id, QString* name, const char* noNumber, const char* noName)
{
    if (!readNumber(&fields, id)) {
        rejectBlock(noNumber);
        return false;
    }
    // Ids are unique within a block across instances, messages and texts.
    if (defined_block_->getObjectFromId(*id)) {
        rejectBlock(STATIC_ID_TAKEN);
        return false;
    }
    readWhite(&fields);
    if (!readString(&fields, *name, false)) {
        rejectBlock(noName);
        return false;
    }
    return true;
}

void TDF::readIN(char* fields)
{
    QString typeName;
    if (!readString(&fields, typeName, false)) {
        rejectBlock(INSTANCE_TYPE_NOT_STRING);
        return;
    }
    InstanceType* type = tcf_ ? tcf_->instanceType(typeName) : nullptr;
    if (!type) {
        rejectBlock(INSTANCE_TYPE_UNKNOWN);
        return;
    }
    readWhite(&fields);
    unsigned long id;
    QString name;
    if (!readStaticEntry(fields, &id, &name, INSTANCE_ID_FORMAT, INSTANCE_NAME_NOT_STRING))
        return;
    // Created only once every field has passed, so a rejected record leaves no object behind.
    TDFDBInstance* instance = factory()->newTDFDBInstance(id, type, name);
    applyPendingAttributes(instance);
    // Messages and texts read between "SI" and "IN" do not use up the super instance; it waits for
    // the next instance.
    if (pending_super_instance_) {
        instance->setSuperInstance(pending_super_instance_);
        pending_super_instance_ = nullptr;
    }
    defined_block_->addInstance(instance);
}

void TDF::readMS(char* fields)
{
    unsigned long id;
    QString name;
    if (!readStaticEntry(fields, &id, &name, MESSAGE_ID_FORMAT, SECOND_NOT_STRING))
        return;
    TDFDBMessage* message = factory()->newTDFDBMessage(id, name);
    applyPendingAttributes(message);
    defined_block_->addMessage(message);
    ++defined_block_->message_count_;
}

void TDF::readTX(char* fields)
{
    unsigned long id;
    QString text;
    if (!readStaticEntry(fields, &id, &text, TEXT_ID_FORMAT, SECOND_NOT_STRING))
        return;
    TDFDBText* object = factory()->newTDFDBText(id, text);
    applyPendingAttributes(object);
    // Has to follow applyPendingAttributes, which copies the link text into this object; dropped
    // earlier, the text would lose its own link.
    dropPending(*this, PENDING_LINK);
    defined_block_->addText(object);
}

void TDF::readLK(char* fields)
{
    if (!in_definition_block_) {
        // Outside a block the link is a text for the next trace object.
        readString(&fields, pending_link_, false);
        return;
    }
    // A new link replaces a waiting number even when it turns out to be a text: after 12 and then
    // "a", the next object gets only the text "a".
    pending_link_id_ = 0;
    if (readString(&fields, pending_link_, false))
        return;
    if (!readNumber(&fields, &pending_link_id_))
        rejectBlock(LINK_ID_NOT_NUMBER);
}

void TDF::readST(char* fields)
{
    // Dropped before the number is read, so a record without a number simply clears the waiting
    // style.
    dropPending(*this, PENDING_STYLE);
    unsigned long number;
    if (!readNumber(&fields, &number))
        return;
    // Style numbers belong to a configuration: inside a definition the block being built supplies
    // it, outside the block currently in use.
    TDFDefinitionBlock* block = in_definition_block_ ? defined_block_ : current_block_;
    if (!block || !block->tcf_link_) {
        // Reported with error, not rejectBlock: a bad style costs only the style, and the block
        // stays valid.
        error(STYLE_WITHOUT_BLOCK);
        return;
    }
    pending_style_ = configuredStyle(block->tcf_link_, number);
    if (!pending_style_)
        error(STYLE_UNKNOWN);
}

TDFObject* TDF::readED(char*, bool* modelChanged)
{
    in_definition_block_ = false;
    dropBlockAttributes(*this);

    TDFDefinitionBlock* block = defined_block_;
    // A discarded block leaves this pointer null, so another "ED" before the next "DB" ends here.
    if (!block)
        return nullptr;
    // Must precede the test of valid_, which it may clear. A block already rejected before its
    // "ID" was accepted gets this report as well.
    if (!block->identified_)
        rejectBlock(BLOCK_WITHOUT_ID);
    if (!block->valid_) {
        delete block;
        defined_block_ = nullptr;
        return nullptr;
    }
    setChanged(modelChanged, true);
    // The list node is kept in the block itself. defined_block_ still points to the filed block
    // until the next "DB" replaces it.
    block->list_node_ = definition_blocks_.prepend(block);
    return block;
}
