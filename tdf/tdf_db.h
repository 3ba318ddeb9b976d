// The static model: definition blocks, the list that finds them and the writer's block records.
#ifndef WCET_TDF_TDF_DB_H
#define WCET_TDF_TDF_DB_H

#include "hash.h"
#include "list.h"
#include "tdf_dbobject.h"
#include "tdfobject.h"

#include <vector>

class TCF;

/// The reader's completed definition blocks, the newest first. Its nodes
/// are allocated one by one, since a reader adopting another reader's list
/// shares its ring.
class TDFDefinitionBlockList : public List<TDFDefinitionBlock*> {
public:
    TDFDefinitionBlockList()
        : List<TDFDefinitionBlock*>(ONE_BY_ONE)
    {
    }

    /// The first block from `head` (the newest), skipping null entries, whose
    /// identification is `ids` (`count` numbers); null when none matches.
    TDFDefinitionBlock* search(unsigned long* ids, int count) const;
};

/// A definition block: the static instances, messages and texts of one part
/// of the traced program, identified by `idLength()` numbers of its
/// configuration. It owns its static objects, its source and its
/// identification array; it points at its configuration, which must outlive
/// it. Its kind is `TDF_DEFINITION_BLOCK`, and the text fields it inherits
/// stay empty.
class TDFDefinitionBlock : public TDFTextObject {
public:
    TDFDefinitionBlock();
    /// Destroys every static instance, text and message, the source and the
    /// identification array.
    ~TDFDefinitionBlock() override;

    TDFDefinitionBlock* toTDFDefinitionBlock() override;
    /// Writes nothing: the writer declares blocks itself.
    void write(TDFWriter& writer) override;

    /// Binds the block to `tcf` (may be null) and gives it a fresh
    /// identification of `tcf->idLength()` zeros (none without a configuration).
    void setTCF(TCF* tcf);
    /// The identifier at `index`; 0 without a configuration or for an index
    /// outside the identification.
    unsigned long id(int index) const;
    /// Stores the identifier at `index`; does nothing without a configuration
    /// or for an index outside the identification.
    void setId(int index, unsigned long value);
    /// Whether the block has a configuration whose id length is `count` and
    /// its identification equals `ids`. With an id length of 0 or less any
    /// identification of that length matches; a null `ids` with a positive
    /// count matches nothing.
    bool cmpId(unsigned long* ids, int count);

    /// Adds a static instance to the block (sets its `block_`).
    void addInstance(TDFDBInstance* instance);
    /// Adds a static text to the block (sets its `block_`).
    void addText(TDFDBText* text);
    /// Adds a static message to the block (sets its `block_`); a message
    /// already in the block is not added twice.
    void addMessage(TDFDBMessage* message);

    /// The first static instance, in definition order, with that id, or null.
    TDFDBInstance* getInstanceFromId(unsigned long id);
    /// The first static text, in definition order, with that id, or null.
    TDFDBText* getTextFromId(unsigned long id);
    /// The static message with that id (the newest if several), or null.
    TDFDBMessage* getMessageFromId(unsigned long id);
    /// The instance with that id, else the message, else the text, else null.
    TDFDBObject* getObjectFromId(unsigned long id);
    /// Every static message of the block ordered by id (the message table
    /// itself keeps no order).
    std::vector<TDFDBMessage*> messagesById() const;

    TDFDefinitionBlockList::Node* list_node_ = nullptr;
    /// No record of the block has failed; an invalid block is discarded.
    bool valid_ = true;
    /// An "ID" record was read for the block.
    bool identified_ = false;
    TCF* tcf_link_ = nullptr;
    /// The identification, `ids_length_` numbers (the configuration's id
    /// length when it was set); owned.
    unsigned long* ids_ = nullptr;
    /// Owned.
    TDFDBSource* source_ = nullptr;
    TDFDBInstanceList db_instances_;
    TDFDBMessageHash db_messages_;
    TDFDBTextList db_texts_;
    /// Number of "MS" records of the block.
    int message_count_ = 0;
    /// `message_count_` was added to the reader's static message count since
    /// the last reset.
    bool counted_ = false;
    /// Length of `ids_`; the index bound of `id`, `setId` and `cmpId`, so that
    /// a configuration whose id length changes later cannot make them read
    /// past the array.
    int ids_length_ = 0;
};

/// The writer's record of a block it has declared: the number it gave it.
struct TDFDBRef {
    TDFDefinitionBlock* block;
    int id;
};

/// The writer's block records keyed by the block's address, 101 buckets.
/// The table does not own the records.
class TDFDBRefHash : public Hash<TDFDBRef*> {
public:
    TDFDBRefHash()
        : Hash<TDFDBRef*>(101)
    {
    }

    unsigned long code(TDFDBRef* ref) override;
    /// The record for `block`, or null.
    TDFDBRef* searchDefinitionBlock(TDFDefinitionBlock* block) const;

private:
    unsigned long blockCode(const TDFDefinitionBlock* block) const;
};

#endif
