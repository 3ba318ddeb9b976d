// Tooltips of drawn objects: index, kind and the fields a reader of the diagram asks about.
#include "layoutmodel.h"

#include "tdf.h"
#include "tdfdump.h"
#include "tdfdumprecord.h"
#include "tdfmodel.h"

#include <algorithm>
#include <string>

namespace {

// Appends a text as UTF-8: names are mostly plain ASCII, which goes in
// without a UTF-8 copy, in one pass that stops at the first character needing more.
void appendText(ByteBuffer& out, const QString& text)
{
    char* to = out.room(size_t(text.size()));
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    for (; c != end && c->unicode() < 0x80; ++c)
        *to++ = char(c->unicode());
    if (c == end) {
        out.commit(to);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
}

// Which ASCII characters a quoted text escapes: one look-up a character
// instead of a comparison with each.
struct EscapedCharacters {
    bool of[0x80] = {};
    constexpr EscapedCharacters() { of[int('\\')] = of[int('"')] = of[int('\n')] = of[int('\t')] = true; }
};
constexpr EscapedCharacters escaped;

// Appends a text quoted as the dump quotes it, or "-" for a null one.
void appendQuoted(ByteBuffer& out, const QString& text)
{
    if (text.isNull()) {
        out += '-';
        return;
    }
    // Most names are plain ASCII with nothing to escape: copied in one pass,
    // which gives up at the first character needing more.
    char* to = out.room(size_t(text.size()) + 2);
    *to++ = '"';
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x80 || escaped.of[u]) {
            for (QChar other : text)
                if (other.unicode() < 0x80 && escaped.of[other.unicode()]) {
                    appendText(out, tdfDumpQuote(text));
                    return;
                }
            out += '"';
            appendText(out, text);
            out += '"';
            return;
        }
        *to++ = char(u);
    }
    *to++ = '"';
    out.commit(to);
}

// A tooltip's pieces written into a buffer's room, made for the pieces of
// a bounded size (keys, numbers) once and again after each text of any
// length (a name, a link), instead of for every piece.
class TitleText {
public:
    explicit TitleText(ByteBuffer& out)
        : out_(out)
        , at_(out.room(BOUNDED_ROOM))
    {
    }
    ~TitleText() { out_.commit(at_); }
    TitleText(const TitleText&) = delete;
    TitleText& operator=(const TitleText&) = delete;

    template <size_t N> TitleText& operator+=(const char (&literal)[N])
    {
        at_ = std::copy(literal, literal + N - 1, at_);
        return *this;
    }
    TitleText& operator+=(char c)
    {
        *at_++ = c;
        return *this;
    }
    void number(unsigned long long value) { at_ = writeDecimalDigits(at_, value, decimalDigitCount(value)); }
    /// Lets `write` append a text of any length to the buffer.
    template <typename Write> void text(Write write)
    {
        out_.commit(at_);
        write(out_);
        at_ = out_.room(BOUNDED_ROOM);
    }

private:
    // More than the keys and numbers between two texts of a title take: at
    // most two instances, a return's key and index, its time, a note's and
    // a glyph's keys and indexes.
    static const size_t BOUNDED_ROOM = 256;

    ByteBuffer& out_;
    char* at_;
};

} // namespace

const QString& RenderLayout::Model::nameOf(TDFObject* object)
{
    static const QString none;
    if (TDFTextObject* text = object->toTextObject())
        return text->text_ ? text->text_->name_ : text->name_;
    if (TDFThreadInfo* info = object->toThreadInfo())
        return info->thread_ ? info->thread_->name_ : none;
    return object->name_;
}

const QString& RenderLayout::Model::linkOf(TDFObject* object, QString& made)
{
    TDFDBObject* model = nullptr;
    if (TDFMessage* message = object->toMessage())
        model = message->model_;
    else if (TDFInstance* instance = object->toInstance())
        model = instance->model_;
    else if (TDFTextObject* text = object->toTextObject())
        model = text->text_;
    else
        return object->link_;
    if (!object->link_.isNull())
        return object->link_;
    if (model && !model->source_link_.isNull())
        return model->source_link_;
    made = object->link();
    return made;
}

void RenderLayout::Model::prepareKindNames()
{
    for (int kind = 0; kind < TDF_OBJECT_KIND_COUNT; ++kind)
        kind_names_.push_back(tdfObjectKindName(kind).toUtf8());
}

const QByteArray& RenderLayout::Model::kindName(int type) const
{
    static const QByteArray unknown;
    return type >= 0 && type < int(kind_names_.size()) ? kind_names_[type] : unknown;
}

void RenderLayout::Model::appendTitle(
    ByteBuffer& out, TDFObject* object, int index, ObjectIndex::Recent& recent) const
{
    TitleText text(out);
    auto number = [&](unsigned long long value) { text.number(value); };
    auto ref = [&](const auto& key, const TDFObject* other) {
        text += ' ';
        text += key;
        const int at = indexOf(other, recent);
        if (at < 0) {
            text += "=-";
            return;
        }
        text += "=#";
        number(at);
    };
    // An instance as "#N", or "world" for none.
    auto instance = [&](TDFInstance* instance) {
        if (!instance) {
            text += "world";
            return;
        }
        // A drawn instance's index is its column's, found in a far smaller table.
        const int column = column_of.value(instance);
        const int at = column < 0 ? indexOf(instance, recent) : columns[column].object;
        if (at < 0) {
            text += '-';
            return;
        }
        text += '#';
        number(at);
    };
    text += '#';
    number(index == -2 ? indexOf(object, recent) : index);
    text += ' ';
    const QByteArray& kind = kindName(object->type_);
    text.text([&](ByteBuffer& to) { to.append(kind.constData(), size_t(kind.size())); });
    // The time, name and link of an object: the name is the quoted text
    // without a key, each left out when null, so that an unnamed object's
    // title says only what it has.
    auto common = [&](TDFObject* of) {
        text += " t=";
        number(of->time_);
        QString made;
        const QString &name = nameOf(of), &link = linkOf(of, made);
        if (!name.isNull()) {
            text += ' ';
            text.text([&](ByteBuffer& to) { appendQuoted(to, name); });
        }
        if (!link.isNull()) {
            text += " link=";
            text.text([&](ByteBuffer& to) { appendQuoted(to, link); });
        }
    };
    common(object);
    if (TDFMessage* message = object->toMessage()) {
        text += ' ';
        instance(message->from_);
        text += "\xe2\x86\x92"; // an arrow (U+2192, in UTF-8) from the sender to the target
        instance(message->to_);
        ref("return", message->return_);
        // The return's own fields, so that its arrow needs no title of its own.
        if (TDFMessageReturn* ret = message->return_)
            common(ret);
    } else if (TDFMessageReturn* ret = object->toMessageReturn()) {
        ref("message", ret->message_);
    } else if (TDFInstanceDelete* deletion = object->toInstanceDelete()) {
        ref("instance", deletion->instance_);
    } else if (TDFLoopStart* loop = object->toLoopStart()) {
        text += " loop_id=";
        text.text([&](ByteBuffer& to) { appendText(to, loop->loop_id_); });
        text += " iterations=";
        number(loop->iterations_);
        ref("end", loop->loop_end_);
    } else if (TDFLoopEnd* end = object->toLoopEnd()) {
        ref("start", end->loop_start_);
    } else if (TDFAction* action = object->toAction()) {
        text += " instance=";
        instance(action->instance_);
    } else if (TDFNote* note = object->toNote()) {
        ref("owner", note->owner_);
    } else if (TDFGlyph* glyph = object->toGlyph()) {
        ref("owner", glyph->owner_);
        if (glyph->kind_) {
            text += " glyph=";
            text.text([&](ByteBuffer& to) {
                to += std::to_string(glyph->kind_->id());
                to += ' ';
                appendQuoted(to, glyph->kind_->name());
            });
        }
    } else if (TDFThreadInfo* info = object->toThreadInfo()) {
        text += " state=";
        number(info->state_id_);
        text += " priority=";
        number(info->priority_);
    }
    if (object->note_)
        ref("note", object->note_);
    if (object->glyph_)
        ref("glyph_ref", object->glyph_);
}
