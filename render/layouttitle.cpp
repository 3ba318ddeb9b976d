// Tooltips of drawn objects: index, kind and the fields a reader of the diagram asks about.
#include "layoutmodel.h"

#include "tdf.h"
#include "tdfdump.h"
#include "tdfmodel.h"

namespace {

QString quoted(const QString& text)
{
    if (text.isNull())
        return "-";
    QString escaped = text;
    escaped.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\t', "\\t");
    return '"' + escaped + '"';
}

} // namespace

QString RenderLayout::Model::title(TDFObject* object) const
{
    auto ref = [&](const TDFObject* other) {
        const int at = indexOf(other);
        return at < 0 ? QString("-") : QString("#%1").arg(at);
    };
    auto instanceRef = [&](TDFInstance* instance) { return instance ? ref(instance) : QString("world"); };
    QString text = QString("#%1 %2 time=%3 name=%4")
                       .arg(indexOf(object))
                       .arg(tdfObjectKindName(object->type_))
                       .arg(object->time_)
                       .arg(quoted(object->name()));
    const QString link = object->link();
    if (!link.isNull())
        text += " link=" + quoted(link);
    if (TDFMessage* message = object->toMessage())
        text += QString(" from=%1 to=%2 return=%3")
                    .arg(instanceRef(message->from_), instanceRef(message->to_), ref(message->return_));
    else if (TDFMessageReturn* ret = object->toMessageReturn())
        text += " message=" + ref(ret->message_);
    else if (TDFInstanceDelete* deletion = object->toInstanceDelete())
        text += " instance=" + ref(deletion->instance_);
    else if (TDFLoopStart* loop = object->toLoopStart())
        text += QString(" loop_id=%1 iterations=%2 end=%3")
                    .arg(loop->loop_id_)
                    .arg(loop->iterations_)
                    .arg(ref(loop->loop_end_));
    else if (TDFLoopEnd* end = object->toLoopEnd())
        text += " start=" + ref(end->loop_start_);
    else if (TDFAction* action = object->toAction())
        text += " instance=" + instanceRef(action->instance_);
    else if (TDFNote* note = object->toNote())
        text += " owner=" + ref(note->owner_);
    else if (TDFGlyph* glyph = object->toGlyph())
        text += QString(" owner=%1 glyph=%2")
                    .arg(ref(glyph->owner_))
                    .arg(glyph->kind_ ? glyph->kind_->id() : -1);
    else if (TDFThreadInfo* info = object->toThreadInfo())
        text += QString(" state=%1 priority=%2").arg(info->state_id_).arg(info->priority_);
    if (object->note_)
        text += " note=" + ref(object->note_);
    if (object->glyph_)
        text += " glyph_ref=" + ref(object->glyph_);
    return text;
}
