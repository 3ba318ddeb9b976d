// Static objects of definition blocks (instances, messages, texts) and their source files.
#ifndef WCET_TDF_TDF_DBOBJECT_H
#define WCET_TDF_TDF_DBOBJECT_H

#include "tdfidindex.h"

#include <QString>

class InstanceType;
class Style;
class TDFDefinitionBlock;

/// The kind of a static object.
enum TDFDBObjectType : int { DB_MESSAGE = 101, DB_INSTANCE = 102, DB_TEXT = 103 };

/// "message", "instance" or "text" for the three kinds; null for any other value.
const char* TDFDBstatementTypeString(TDFDBObjectType type);

/// A static object of a definition block: an instance, message or text
/// under an id unique within its block. All fields are public. It may name
/// a place in the block's source file (`source_line_` or
/// `source_link_text_`), from which `sourceLink()` computes a link.
class TDFDBObject {
public:
    TDFDBObject(TDFDBObjectType type, unsigned long id, const QString& name);
    TDFDBObject(const TDFDBObject&) = delete;
    TDFDBObject& operator=(const TDFDBObject&) = delete;
    virtual ~TDFDBObject();

    /// The object's own style, `style_` (may be null).
    virtual Style* style() const;

    /// Sets `source_link_text_`.
    void setSourceLinkText(const QString& text);

    /// The source location of the object, computed from its block's source
    /// on the first call that can compute one and then kept. A null string
    /// (not kept) when the object has no block or the block has no source,
    /// or when a text source gives neither a line nor a link text.
    QString sourceLink();

    TDFDBObjectType type_;
    TDFDefinitionBlock* block_ = nullptr;
    unsigned long id_;
    QString name_;
    int source_line_ = 0;
    QString source_link_text_;
    Style* style_ = nullptr;
    /// Cache of `sourceLink()`.
    QString source_link_;
};

/// A static message. `seen_` is set when the first trace message using it
/// is read after the last reset.
class TDFDBMessage : public TDFDBObject {
public:
    TDFDBMessage(unsigned long id, const QString& name);

    bool seen_ = false;
};

/// A static instance of the configured kind `instance_type_` (not owned,
/// may be null).
class TDFDBInstance : public TDFDBObject {
public:
    TDFDBInstance(unsigned long id, InstanceType* type, const QString& name);

    /// `style_` when set, else the instance type's style; null without a type.
    Style* style() const override;

    /// Sets `super_instance_`.
    void setSuperInstance(TDFDBInstance* instance);

    InstanceType* instance_type_;
    /// The static instance that encloses this one, possibly in another block.
    TDFDBInstance* super_instance_ = nullptr;
    /// Trace instances bound to this model so far; never lowered.
    unsigned long occurrence_count_ = 0;
};

/// A static text (the text is the name).
class TDFDBText : public TDFDBObject {
public:
    TDFDBText(unsigned long id, const QString& name);
};

/// The source file of a definition block. The type decides the form of the
/// links computed from it. The destructor is virtual so that a source made by
/// a host's factory is destroyed as what it is by its block.
class TDFDBSource {
public:
    enum Type { TXT = 0, XRD = 1 };

    TDFDBSource() = default;
    TDFDBSource(const TDFDBSource&) = delete;
    TDFDBSource& operator=(const TDFDBSource&) = delete;
    virtual ~TDFDBSource();

    /// Sets the three members.
    void init(const QString& fileName, unsigned long date, TDFDBSource::Type type);

    QString source_file_;
    /// The date of the file as the trace states it.
    unsigned long date_ = 0;
    Type type_ = TXT;
};

/// Static instances of a block in definition order; `search(id)` finds the first with that id.
class TDFDBInstanceList : public TDFIdList<TDFDBInstance> { };

/// Static texts of a block in definition order; `search(id)` finds the first with that id.
class TDFDBTextList : public TDFIdList<TDFDBText> { };

/// Static messages of a block by id, 51 buckets.
class TDFDBMessageHash : public TDFIdHash<TDFDBMessage> {
public:
    TDFDBMessageHash()
        : TDFIdHash<TDFDBMessage>(51)
    {
    }
};

#endif
