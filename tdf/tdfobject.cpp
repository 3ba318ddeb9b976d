// TDFObject and TDFTextObject: kinds, casts and the name, link and style fallbacks.
#include "tdfobject.h"

#include "tdf_db.h"
#include "tdftextobjects.h"

namespace {

// The position of each text is the numeric value of its kind, so the order here must follow
// TDFObjectType, and the null entries hold the places of 6, 13 and 15. The table ends at 17
// (trigger_stop); kind 18, the external trigger, lies past the end and gets its null from the
// range check in strTDFObjectType.
const char* const kObjectTypeTexts[] = {
    "generic",
    "message",
    "message_call",
    "return",
    "instance",
    "instance_delete",
    nullptr,
    "note",
    "glyph",
    "synchronisation",
    "action",
    "loop_start",
    "loop_end",
    nullptr,
    "thread",
    nullptr,
    "trigger_start",
    "trigger_stop",
};

} // namespace

const char* strTDFObjectType(TDFObjectType type)
{
    const int count = sizeof(kObjectTypeTexts) / sizeof(kObjectTypeTexts[0]);
    // The signed index lets a negative kind fail the first test instead of turning into a huge
    // offset.
    int index = static_cast<int>(type);
    return index >= 0 && index < count ? kObjectTypeTexts[index] : nullptr;
}

TDFClientData::~TDFClientData() = default;

// These defaults make a cast double as a test of kind. Overrides add up along the inheritance: a
// text object answers both toObject and toTextObject.
TDFObject* TDFCast::toObject() { return nullptr; }
TDFTextObject* TDFCast::toTextObject() { return nullptr; }
TDFNote* TDFCast::toNote() { return nullptr; }
TDFGlyph* TDFCast::toGlyph() { return nullptr; }
TDFAction* TDFCast::toAction() { return nullptr; }
TDFSynchronisation* TDFCast::toSynchronisation() { return nullptr; }
TDFMessage* TDFCast::toMessage() { return nullptr; }
TDFMessageCall* TDFCast::toMessageCall() { return nullptr; }
TDFMessageReturn* TDFCast::toMessageReturn() { return nullptr; }
TDFInstance* TDFCast::toInstance() { return nullptr; }
TDFInstanceDelete* TDFCast::toInstanceDelete() { return nullptr; }
TDFInstanceDeleteAll* TDFCast::toInstanceDeleteAll() { return nullptr; }
TDFThreadInfo* TDFCast::toThreadInfo() { return nullptr; }
TDFExternalTrigger* TDFCast::toExternalTrigger() { return nullptr; }
TDFTriggerStart* TDFCast::toTriggerStart() { return nullptr; }
TDFTriggerStop* TDFCast::toTriggerStop() { return nullptr; }
TDFLoopStart* TDFCast::toLoopStart() { return nullptr; }
TDFLoopEnd* TDFCast::toLoopEnd() { return nullptr; }
TDFDefinitionBlock* TDFCast::toTDFDefinitionBlock() { return nullptr; }

TDFObject* TDFObject::toObject() { return this; }

TDFObject::~TDFObject() { delete client_data_; }

QString TDFObject::name() const { return name_; }

QString TDFObject::link() const { return link_; }

Style* TDFObject::style() { return style_; }

void TDFObject::setName(const QString& name) { name_ = name; }

void TDFObject::write(TDFWriter&) { }

void TDFObject::setNote(TDFNote* note)
{
    note_ = note;
    // Only a real note can take the back pointer. A note set on two objects stays in both note_
    // fields, while its owner_ names the last one.
    if (note)
        note->owner_ = this;
}

void TDFObject::setGlyph(TDFGlyph* glyph)
{
    glyph_ = glyph;
    if (glyph)
        glyph->owner_ = this;
}

QString TDFObject::linkOrModel(TDFDBObject* model) const
{
    // The test is for null, not for empty: a link that is empty but not null counts as set and
    // hides the static object's link.
    if (!link_.isNull())
        return link_;
    return model ? model->sourceLink() : QString();
}

Style* TDFObject::styleOrModel(TDFDBObject* model)
{
    if (style_)
        return style_;
    return model ? model->style() : nullptr;
}

TDFTextObject* TDFTextObject::toTextObject() { return this; }

// The static text wins over the object's own name here, the reverse of link() and style(), where
// the object's own value comes first.
QString TDFTextObject::name() const { return text_ ? text_->name_ : name_; }

QString TDFTextObject::link() const { return linkOrModel(text_); }

Style* TDFTextObject::style() { return styleOrModel(text_); }

QString TDFTextObject::annotatedName() const
{
    // With a static text named "Wait" and name_ "5 ms" the result is "Wait 5 ms". A name_ that is
    // empty but not null still adds the space.
    if (!text_)
        return name_;
    if (name_.isNull())
        return text_->name_;
    return text_->name_ + QLatin1Char(' ') + name_;
}
