// Definition-block records: DB, ID, SO, SI, IN, MS, TX, LK, ST and ED build the static model.
#include "tdf.h"

#include "tdf_records.h"
#include "tdffactory.h"

#include <QCoreApplication>
#include <QVarLengthArray>

void TDF::rejectBlock(const QString& message)
{
    // The rest of the block is skipped up to its "ED", which discards it.
    defined_block_->valid_ = false;
    error(message);
}

void TDF::readDB(char* fields)
{
    in_definition_block_ = true;
    pending_link_id_ = 0;
    pending_style_ = nullptr;
    pending_super_instance_ = nullptr;
    defined_block_ = factory()->newTDFDefinitionBlock();

    QString name;
    if (!readString(&fields, name, false)) {
        rejectBlock(tr("configuration name must be a string"));
        return;
    }
    TCF* tcf = tcf_list_ ? tcf_list_->search(name) : nullptr;
    if (!tcf) {
        rejectBlock(tr("undefined configuration name"));
        return;
    }
    // A trace holds the blocks of one configuration only: the first one read.
    if (!tcf_) {
        tcf_ = tcf;
    } else if (tcf != tcf_) {
        rejectBlock(tr("configuration mistmatch the current, skipping this definition block"));
        return;
    }
    defined_block_->setTCF(tcf);
}

void TDF::readID(char* fields)
{
    TDFDefinitionBlock* block = defined_block_;
    if (block->identified_) {
        rejectBlock(tr("id statement already defined"));
        return;
    }
    if (!block->tcf_link_) {
        rejectBlock(tr("undefined configuration id"));
        return;
    }
    const int length = block->tcf_link_->idLength();
    for (int position = 0; *fields != '\0'; ++position) {
        unsigned long id;
        if (!readNumber(&fields, &id)) {
            rejectBlock(tr("wrong block identification"));
            return;
        }
        if (position >= length) {
            rejectBlock(tr("too many id defined"));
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
        rejectBlock(tr("source already defined"));
        return;
    }
    QString fileName;
    if (!readString(&fields, fileName, false)) {
        rejectBlock(tr("file name must be a string"));
        return;
    }
    readWhite(&fields);
    unsigned long date;
    if (!readNumber(&fields, &date)) {
        rejectBlock(tr("wrong date format"));
        return;
    }
    readWhite(&fields);
    QString typeName;
    if (!readString(&fields, typeName, false)) {
        rejectBlock(tr("source type must be a string"));
        return;
    }
    TDFDBSource::Type type;
    if (typeName == QLatin1String("txt")) {
        type = TDFDBSource::TXT;
    } else if (typeName == QLatin1String("xrd")) {
        type = TDFDBSource::XRD;
    } else {
        rejectBlock(tr("unknown source type"));
        return;
    }
    TDFDBSource* source = factory()->newTDFDBSource();
    source->init(fileName, date, type);
    defined_block_->source_ = source;
}

void TDF::readSI(char* fields)
{
    unsigned long id;
    if (!readNumber(&fields, &id)) {
        rejectBlock(tr("super-instance id must be a number"));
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
                rejectBlock(tr("wrong block identification"));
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
            if (!found)
                return;
            block = found->value;
        }
    }
    pending_super_instance_ = block->getInstanceFromId(id);
    if (!pending_super_instance_)
        rejectBlock(tr("referenced super instance not found"));
}

void TDF::applyPendingAttributes(TDFDBObject* object)
{
    if (pending_style_) {
        object->style_ = pending_style_;
        pending_style_ = nullptr;
    }
    if (pending_link_id_ != 0) {
        object->source_line_ = static_cast<int>(pending_link_id_);
        pending_link_id_ = 0;
    }
    // The link text is left for the following objects; "TX" consumes it.
    object->setSourceLinkText(pending_link_);
}

bool TDF::readStaticEntry(
    char* fields, unsigned long* id, QString* name, const char* noNumber, const char* noName)
{
    if (!readNumber(&fields, id)) {
        rejectBlock(tr(noNumber));
        return false;
    }
    // Ids are unique within a block across instances, messages and texts.
    if (defined_block_->getObjectFromId(*id)) {
        rejectBlock(tr("id already defined"));
        return false;
    }
    readWhite(&fields);
    if (!readString(&fields, *name, false)) {
        rejectBlock(tr(noName));
        return false;
    }
    return true;
}

void TDF::readIN(char* fields)
{
    QString typeName;
    if (!readString(&fields, typeName, false)) {
        rejectBlock(tr("type parameter must be a string"));
        return;
    }
    InstanceType* type = tcf_ ? tcf_->instanceType(typeName) : nullptr;
    if (!type) {
        rejectBlock(tr("undefined instance type"));
        return;
    }
    readWhite(&fields);
    unsigned long id;
    QString name;
    if (!readStaticEntry(fields, &id, &name, QT_TRANSLATE_NOOP("Error", "wrong identification"),
            QT_TRANSLATE_NOOP("Error", "name parameter must be a string")))
        return;
    TDFDBInstance* instance = factory()->newTDFDBInstance(id, type, name);
    applyPendingAttributes(instance);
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
    if (!readStaticEntry(fields, &id, &name, QT_TRANSLATE_NOOP("Error", "can't read MS number"),
            QT_TRANSLATE_NOOP("Error", "second parameter must be a string")))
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
    if (!readStaticEntry(fields, &id, &text, QT_TRANSLATE_NOOP("Error", "can't read TX number"),
            QT_TRANSLATE_NOOP("Error", "second parameter must be a string")))
        return;
    TDFDBText* object = factory()->newTDFDBText(id, text);
    applyPendingAttributes(object);
    pending_link_ = QString();
    defined_block_->addText(object);
}

void TDF::readLK(char* fields)
{
    if (!in_definition_block_) {
        // Outside a block the link is a text for the next trace object.
        readString(&fields, pending_link_, false);
        return;
    }
    pending_link_id_ = 0;
    if (readString(&fields, pending_link_, false))
        return;
    if (!readNumber(&fields, &pending_link_id_))
        rejectBlock(tr("link id must be a number"));
}

void TDF::readST(char* fields)
{
    pending_style_ = nullptr;
    unsigned long number;
    if (!readNumber(&fields, &number))
        return;
    TDFDefinitionBlock* block = in_definition_block_ ? defined_block_ : current_block_;
    if (!block || !block->tcf_link_) {
        error(tr("no current definition block defined (or definition block without tcf link)"));
        return;
    }
    pending_style_ = tdfrecords::configuredStyle(block->tcf_link_, number);
    if (!pending_style_)
        error(tr("can't retrieve style"));
}

TDFObject* TDF::readED(char*, bool* modelChanged)
{
    in_definition_block_ = false;
    pending_link_id_ = 0;
    pending_style_ = nullptr;
    pending_super_instance_ = nullptr;

    TDFDefinitionBlock* block = defined_block_;
    if (!block)
        return nullptr;
    if (!block->identified_)
        rejectBlock(tr("definition block has no id"));
    if (!block->valid_) {
        delete block;
        defined_block_ = nullptr;
        return nullptr;
    }
    tdfrecords::setChanged(modelChanged, true);
    block->list_node_ = definition_blocks_.prepend(block);
    return block;
}
