// The resource tree nodes: ownership, lookup and kind casts.
#include "qares.h"

#include <cstring>
#include <ostream>

namespace {

// Implements a tree of tagged resource nodes: siblings form a singly linked chain, and groups and
// lists hold the first node of a child chain. Deleting a node also deletes the siblings after it
// and any children, so a node that is to go alone must first be detached with link(nullptr).
// Lookup follows a path of tags down these chains.
char* copyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Frees a sibling chain front to back, so long chains need no deep recursion.
void deleteChain(QARes* first)
{
    while (first) {
        QARes* next = first->next();
        // Without this, the node's destructor would free the rest of the chain too, leaving `next`
        // dangling.
        first->link(nullptr);
        delete first;
        first = next;
    }
}

} // namespace

std::ostream& operator<<(std::ostream& out, const RGBValue& colour)
{
    return out << "rgb(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

QARes::QARes(const char* tag, Type type)
    : tag_(copyText(tag))
    , type_(type)
{
}

QARes::~QARes()
{
    delete[] tag_;
    deleteChain(next_);
}

void QARes::setSource(const QString& fileName, int line, int column)
{
    src_file_name_ = fileName;
    line_ = line;
    column_ = column;
}

bool QARes::isTag(const char* tag) const
{
    // A null tag matches only a node without a tag.
    if (!tag || !tag_)
        return tag == tag_;
    return std::strcmp(tag, tag_) == 0;
}

QARes* QARes::search(const char* path, char separator)
{
    if (!path)
        return nullptr;
    // strchr would find a NUL separator at the end of every path.
    const char* end = separator ? std::strchr(path, separator) : nullptr;
    size_t length = end ? size_t(end - path) : std::strlen(path);
    for (QARes* node = this; node; node = node->next_) {
        if (!node->tag_ || std::strlen(node->tag_) != length || std::strncmp(node->tag_, path, length) != 0)
            continue;
        if (!end)
            return node;
        QAResGroup* group = node->toResGroup();
        // The first sibling with a matching tag decides: for "a/b" and '/', a second "a" is not
        // tried when the first is no group or lacks "b".
        return group && group->first() ? group->first()->search(end + 1, separator) : nullptr;
    }
    return nullptr;
}

// Splices a whole chain in after this node: with A->C, linking B1->B2 gives A->B1->B2->C. The
// chain must not already contain this node, or the links would form a cycle.
void QARes::link(QARes* sibling)
{
    // A null sibling detaches the rest of the chain (used when freeing it).
    if (!sibling) {
        next_ = nullptr;
        return;
    }
    QARes* last = sibling;
    while (last->next_)
        last = last->next_;
    last->next_ = next_;
    next_ = sibling;
}

#define WCET_QARES_CAST(Name, Class, Kind)                                                                   \
    Class* QARes::Name() { return type_ == Kind ? static_cast<Class*>(this) : nullptr; }                     \
    const Class* QARes::Name() const { return type_ == Kind ? static_cast<const Class*>(this) : nullptr; }
WCET_QARES_CAST(toResGroup, QAResGroup, GROUP)
WCET_QARES_CAST(toResList, QAResList, LIST)
WCET_QARES_CAST(toResString, QAResString, STRING)
WCET_QARES_CAST(toResInt, QAResInt, INTEGER)
WCET_QARES_CAST(toResBoolean, QAResBoolean, BOOLEAN)
WCET_QARES_CAST(toResIdentifier, QAResIdentifier, IDENTIFIER)
WCET_QARES_CAST(toResRGB, QAResRGB, RGB)
#undef WCET_QARES_CAST

QAResGroup::QAResGroup(const char* tag, QARes* first)
    : QARes(tag, GROUP)
    , first_(first)
{
}

QAResGroup::~QAResGroup() { deleteChain(first_); }

QAResList::QAResList(const char* tag, QARes* first)
    : QARes(tag, LIST)
    , first_(first)
{
}

QAResList::~QAResList() { deleteChain(first_); }

void QAResList::setElements(QARes* first)
{
    // Setting the current chain again must not free it.
    if (first == first_)
        return;
    deleteChain(first_);
    first_ = first;
}

// An empty list counts as a list of any type.
bool QAResList::isListOf(QARes::Type type) const
{
    for (const QARes* node = first_; node; node = node->next())
        if (node->type() != type)
            return false;
    return true;
}

// A null value is stored as an empty string, whereas a null tag stays null.
QAResIdentifier::QAResIdentifier(const char* tag, const char* value)
    : QARes(tag, IDENTIFIER)
    , value_(copyText(value ? value : ""))
{
}

QAResIdentifier::~QAResIdentifier() { delete[] value_; }
