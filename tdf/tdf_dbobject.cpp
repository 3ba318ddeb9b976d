// Static objects and the source links computed from their block's source file.
#include "tdf_dbobject.h"

#include "tcf.h"
#include "tdf_db.h"

// Turns the place an object names in its block's source file into a link string, and picks the
// style an object is drawn with. Objects start with only type, id and name; the reader then fills
// in block, line, link text and style. The link is built from these on demand and cached in the
// object, so they must be set before the first successful request.
const char* TDFDBstatementTypeString(TDFDBObjectType type)
{
    switch (type) {
    case DB_MESSAGE:
        return "message";
    case DB_INSTANCE:
        return "instance";
    case DB_TEXT:
        return "text";
    }
    return nullptr;
}

TDFDBObject::TDFDBObject(TDFDBObjectType type, unsigned long id, const QString& name)
    : type_(type)
    , id_(id)
    , name_(name)
{
}

TDFDBObject::~TDFDBObject() = default;

Style* TDFDBObject::style() const { return style_; }

void TDFDBObject::setSourceLinkText(const QString& text) { source_link_text_ = text; }

QString TDFDBObject::sourceLink()
{
    // Computed once: later changes of the link text or the source do not show.
    if (!source_link_.isNull())
        return source_link_;
    if (!block_ || !block_->source_)
        return QString();
    const TDFDBSource* source = block_->source_;
    // A text source gives no link without a line or a link text. Found
    // before the file name is copied: a dump's threads ask this at once of
    // many objects that share the name.
    if (source->type_ != TDFDBSource::XRD && source_line_ <= 0 && source_link_text_.isNull())
        return QString();
    QString fileName = source->source_file_.isNull() ? QString("") : source->source_file_;
    QString link;
    if (source->type_ == TDFDBSource::XRD)
        link = QLatin1String("xrd#") + fileName + QLatin1Char('#') + source_link_text_;
    else if (source_line_ > 0)
        link = fileName + QLatin1Char(':') + QString::number(source_line_);
    else
        link = fileName + source_link_text_;
    source_link_ = link;
    return link;
}

TDFDBMessage::TDFDBMessage(unsigned long id, const QString& name)
    : TDFDBObject(DB_MESSAGE, id, name)
{
}

TDFDBInstance::TDFDBInstance(unsigned long id, InstanceType* type, const QString& name)
    : TDFDBObject(DB_INSTANCE, id, name)
    , instance_type_(type)
{
}

Style* TDFDBInstance::style() const
{
    // An own style overrides the configured one, so changing the type's style does not affect this
    // instance.
    if (style_)
        return style_;
    return instance_type_ ? instance_type_->style() : nullptr;
}

void TDFDBInstance::setSuperInstance(TDFDBInstance* instance) { super_instance_ = instance; }

TDFDBText::TDFDBText(unsigned long id, const QString& name)
    : TDFDBObject(DB_TEXT, id, name)
{
}

TDFDBSource::~TDFDBSource() = default;

void TDFDBSource::init(const QString& fileName, unsigned long date, TDFDBSource::Type type)
{
    source_file_ = fileName;
    date_ = date;
    type_ = type;
}
