// Definition blocks: identification, static objects by id, and the lists that find them.
#include "tdf_db.h"

#include "tcf.h"

#include <algorithm>
#include <cstdint>

// Finds definition blocks by their whole identification and static objects by id within one block.
// A block must be bound with `setTCF` before `setId` has any effect, because binding sizes the
// identification and zeroes it. `cmpId` then compares that array with the numbers searched for,
// and the list search stops at the first block that agrees. Static objects get their back pointer
// when they are added and die with the block.
TDFDefinitionBlock* TDFDefinitionBlockList::search(unsigned long* ids, int count) const
{
    Node* node
        = findFirst([ids, count](TDFDefinitionBlock* block) { return block && block->cmpId(ids, count); });
    return node ? node->value : nullptr;
}

TDFDefinitionBlock::TDFDefinitionBlock() { type_ = TDF_DEFINITION_BLOCK; }

TDFDefinitionBlock::~TDFDefinitionBlock()
{
    db_instances_.forEach([](TDFDBInstance* instance) { delete instance; });
    db_texts_.forEach([](TDFDBText* text) { delete text; });
    db_messages_.forEach([](TDFDBMessage* message) { delete message; });
    delete source_;
    delete[] ids_;
}

TDFDefinitionBlock* TDFDefinitionBlock::toTDFDefinitionBlock() { return this; }

void TDFDefinitionBlock::write(TDFWriter&) { }

// Binding again, even to the same configuration, discards every identifier stored so far.
void TDFDefinitionBlock::setTCF(TCF* tcf)
{
    tcf_link_ = tcf;
    delete[] ids_;
    ids_ = nullptr;
    ids_length_ = 0;
    if (tcf && tcf->idLength() > 0) {
        ids_length_ = tcf->idLength();
        ids_ = new unsigned long[ids_length_]();
    }
}

unsigned long TDFDefinitionBlock::id(int index) const
{
    // Both lengths are checked because the configuration's may change after binding. With an array
    // of 3, index 2 gives 0 once the configuration says 2, and index 3 still gives 0 if it says 5.
    if (!tcf_link_ || index < 0 || index >= tcf_link_->idLength() || index >= ids_length_)
        return 0;
    return ids_[index];
}

void TDFDefinitionBlock::setId(int index, unsigned long value)
{
    if (!tcf_link_ || index < 0 || index >= tcf_link_->idLength() || index >= ids_length_)
        return;
    ids_[index] = value;
}

bool TDFDefinitionBlock::cmpId(unsigned long* ids, int count)
{
    if (!tcf_link_ || count != tcf_link_->idLength())
        return false;
    // Tested before the stored length, so a configuration with no identifiers matches a count of 0
    // without touching `ids_`, which may be null.
    if (count <= 0)
        return true;
    // An identification shorter than the configuration's length (the length
    // changed after the block was bound) is never complete.
    if (!ids || ids_length_ != count)
        return false;
    for (int i = 0; i < count; ++i)
        if (ids[i] != ids_[i])
            return false;
    return true;
}

void TDFDefinitionBlock::addInstance(TDFDBInstance* instance)
{
    instance->block_ = this;
    db_instances_.append(instance);
}

void TDFDefinitionBlock::addText(TDFDBText* text)
{
    text->block_ = this;
    db_texts_.append(text);
}

void TDFDefinitionBlock::addMessage(TDFDBMessage* message)
{
    message->block_ = this;
    db_messages_.intern(message, nullptr);
}

TDFDBInstance* TDFDefinitionBlock::getInstanceFromId(unsigned long id) { return db_instances_.search(id); }

TDFDBText* TDFDefinitionBlock::getTextFromId(unsigned long id) { return db_texts_.search(id); }

TDFDBMessage* TDFDefinitionBlock::getMessageFromId(unsigned long id) { return db_messages_.search(id); }

TDFDBObject* TDFDefinitionBlock::getObjectFromId(unsigned long id)
{
    // Kinds may share an id: if an instance and a text both have 7, the text is reachable only
    // through `getTextFromId`.
    if (TDFDBInstance* instance = getInstanceFromId(id))
        return instance;
    if (TDFDBMessage* message = getMessageFromId(id))
        return message;
    return getTextFromId(id);
}

unsigned long TDFDBRefHash::blockCode(const TDFDefinitionBlock* block) const
{
    // The shift drops low address bits that alignment usually leaves at zero. Address 4096 becomes
    // 1024, which falls in bucket 14 of 101.
    return (reinterpret_cast<std::uintptr_t>(block) >> 2) % size;
}

unsigned long TDFDBRefHash::code(TDFDBRef* ref) { return ref ? blockCode(ref->block) : 0; }

TDFDBRef* TDFDBRefHash::searchDefinitionBlock(TDFDefinitionBlock* block) const
{
    // Uses the same bucket formula as `code`, so a record whose `block` changed after insertion
    // could be missed.
    for (Node* node = chain(blockCode(block)); node; node = node->next)
        if (node->value && node->value->block == block)
            return node->value;
    return nullptr;
}

std::vector<TDFDBMessage*> TDFDefinitionBlock::messagesById() const
{
    std::vector<TDFDBMessage*> messages;
    db_messages_.forEach([&](TDFDBMessage* message) { messages.push_back(message); });
    // Messages with equal ids keep the order in which the table's walk gave them.
    std::stable_sort(messages.begin(), messages.end(),
        [](const TDFDBMessage* a, const TDFDBMessage* b) { return a->id_ < b->id_; });
    return messages;
}
