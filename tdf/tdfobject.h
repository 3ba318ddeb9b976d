// TDFObject: the root of the trace objects, their kinds, casts and shared fields.
#ifndef WCET_TDF_TDFOBJECT_H
#define WCET_TDF_TDFOBJECT_H

#include "list.h"
#include "sizepool.h"

#include <QString>

class Style;
class TDFWriter;
class TDFDBObject;
class TDFDBText;

class TDFObject;
class TDFTextObject;
class TDFNote;
class TDFGlyph;
class TDFAction;
class TDFSynchronisation;
class TDFMessage;
class TDFMessageCall;
class TDFMessageReturn;
class TDFInstance;
class TDFInstanceDeleteAbstract;
class TDFInstanceDelete;
class TDFInstanceDeleteAll;
class TDFThreadInfo;
class TDFThread;
class TDFExternalTrigger;
class TDFTriggerStart;
class TDFTriggerStop;
class TDFLoopStart;
class TDFLoopEnd;
class TDFNewTrace;
class TDFDefinitionBlock;

/// The kind of a trace object, stored in its `type_`. Any int may be passed
/// where a kind is expected; values outside the list name no kind.
enum TDFObjectType : int {
    TDF_GENERIC = 0,
    TDF_MESSAGE = 1,
    TDF_MESSAGE_CALL = 2,
    TDF_RETURN = 3,
    TDF_INSTANCE = 4,
    TDF_INSTANCE_DELETE = 5,
    TDF_INSTANCE_DELETE_ALL = 6,
    TDF_NOTE = 7,
    TDF_GLYPH = 8,
    TDF_SYNCHRONISATION = 9,
    TDF_ACTION = 10,
    TDF_LOOP_START = 11,
    TDF_LOOP_END = 12,
    TDF_DEFINITION_BLOCK = 13,
    TDF_THREAD = 14,
    TDF_NEW_TRACE = 15,
    TDF_TRIGGER_START = 16,
    TDF_TRIGGER_STOP = 17,
    TDF_EXTERNAL_TRIGGER = 18
};

/// The text of a kind ("message", "return", "loop_start", ...). Null for the
/// kinds that have none (delete-all, definition block, new trace, external
/// trigger) and for any value outside the enumeration.
const char* strTDFObjectType(TDFObjectType type);

/// The lists through which the reader indexes its objects; every trace object
/// keeps its node in the lists it belongs to. They never own their values.
typedef List<TDFObject*> TDFObjectList;
typedef List<TDFNote*> TDFNoteList;
typedef List<TDFGlyph*> TDFGlyphList;
typedef List<TDFAction*> TDFActionList;
typedef List<TDFSynchronisation*> TDFSynchronisationList;
typedef List<TDFMessage*> TDFMessageList;
typedef List<TDFMessageCall*> TDFMessageCallList;
typedef List<TDFMessageReturn*> TDFMessageReturnList;
typedef List<TDFInstanceDeleteAbstract*> TDFInstanceDeleteList;
typedef List<TDFThreadInfo*> TDFThreadInfoList;
typedef List<TDFThread*> TDFThreadList;
typedef List<TDFLoopStart*> TDFLoopStartList;
typedef List<TDFLoopEnd*> TDFLoopEndList;

/// Base of what users of the library attach to a trace object through
/// `client_data_`; the object deletes it through this virtual destructor.
class TDFClientData {
public:
    virtual ~TDFClientData();
};

/// The root of the trace model: one down-cast per class. Each returns null
/// here; the class it names returns itself.
class TDFCast {
public:
    virtual TDFObject* toObject();
    virtual TDFTextObject* toTextObject();
    virtual TDFNote* toNote();
    virtual TDFGlyph* toGlyph();
    virtual TDFAction* toAction();
    virtual TDFSynchronisation* toSynchronisation();
    virtual TDFMessage* toMessage();
    virtual TDFMessageCall* toMessageCall();
    virtual TDFMessageReturn* toMessageReturn();
    virtual TDFInstance* toInstance();
    virtual TDFInstanceDelete* toInstanceDelete();
    virtual TDFInstanceDeleteAll* toInstanceDeleteAll();
    virtual TDFThreadInfo* toThreadInfo();
    virtual TDFExternalTrigger* toExternalTrigger();
    virtual TDFTriggerStart* toTriggerStart();
    virtual TDFTriggerStop* toTriggerStop();
    virtual TDFLoopStart* toLoopStart();
    virtual TDFLoopEnd* toLoopEnd();
    virtual TDFDefinitionBlock* toTDFDefinitionBlock();

protected:
    TDFCast() = default;
    TDFCast(const TDFCast&) = default;
    TDFCast& operator=(const TDFCast&) = default;
    // Objects are deleted through TDFObject's virtual destructor.
    ~TDFCast() = default;
};

/// One event of a traced run, or an annotation of one. Every field is public
/// and keeps the name it has in the trace format's model; the accessors
/// below add the fallbacks of each class. An object owns only `client_data_`
/// (and, in some subclasses, a list of its own); styles, static objects,
/// notes, glyphs and other trace objects it points at belong to others.
/// Objects are not copyable.
class TDFObject : public TDFCast {
public:
    TDFObject() = default;
    TDFObject(const TDFObject&) = delete;
    TDFObject& operator=(const TDFObject&) = delete;

    TDFObject* toObject() override;

    /// Deletes `client_data_` and nothing else.
    virtual ~TDFObject();

    /// Trace objects, a host's own subclasses included, live in the size
    /// pools (`SizePool`): a trace makes and frees them by the million.
    /// `delete` on any of them gives the memory back.
    static void* operator new(std::size_t size) { return SizePool::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { SizePool::release(memory, size); }
    /// An object of the reader's own making, in the reader's region, which
    /// drops it with the trace; `delete` on it still works.
    static void* operator new(std::size_t size, SizePool::Region& region) { return region.allocate(size); }

    /// The object's name: `name_` here, with fallbacks in subclasses.
    virtual QString name() const;
    /// The object's source link: `link_` here, with fallbacks in subclasses.
    virtual QString link() const;
    /// The object's style: `style_` here, with fallbacks in subclasses; may be null.
    virtual Style* style();
    /// Sets `name_`.
    virtual void setName(const QString& name);
    /// Writes the object's records on `writer`; a plain object writes nothing.
    virtual void write(TDFWriter& writer);

    /// Attaches `note` (may be null); a non-null note gets this object as its
    /// `owner_`. A previously attached note is not detached.
    void setNote(TDFNote* note);
    /// Attaches `glyph` (may be null) the same way as `setNote`.
    void setGlyph(TDFGlyph* glyph);

    TDFObjectType type_ = TDF_GENERIC;
    Style* style_ = nullptr;
    QString name_;
    QString link_;
    TDFNote* note_ = nullptr;
    TDFGlyph* glyph_ = nullptr;
    unsigned long long time_ = 0;
    unsigned long long heap_size_ = 0;
    TDFObjectList::Node* object_node_ = nullptr;
    TDFClientData* client_data_ = nullptr;

protected:
    /// `link_` when not null, else the source link of `model` (may be null),
    /// else a null string: the link of objects backed by a static object.
    QString linkOrModel(TDFDBObject* model) const;
    /// `style_` when set, else the style of `model` (may be null), else null.
    Style* styleOrModel(TDFDBObject* model);
};

/// An object that shows a text: either a static text of a definition block
/// (`text_`) or its own name. Base of notes, glyphs, actions,
/// synchronisations and definition blocks.
class TDFTextObject : public TDFObject {
public:
    TDFTextObject() = default;

    TDFTextObject* toTextObject() override;

    /// The static text's name when `text_` is set, else `name_`.
    QString name() const override;
    /// `link_` when not null, else the static text's source link when
    /// `text_` is set, else a null string.
    QString link() const override;
    /// `style_` when set, else the static text's style when `text_` is set,
    /// else null.
    Style* style() override;

    TDFDBText* text_ = nullptr;

protected:
    /// The shown text of an annotation: `name_` without a static text; with
    /// one, its name followed by a space and `name_` when `name_` is not null.
    QString annotatedName() const;
};

#endif
