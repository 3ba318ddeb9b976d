// Encoding a trace for the viewer page: the object stream and its tables.
#include "viewerdata.h"

#include "renderstyle.h"
#include "style.h"
#include "tcf.h"
#include "tdf.h"
#include "tdfmodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Flags of a record's head number, after the five bits of the kind. The
// most frequent come first so that a typical message head fits one byte.
enum RecordFlag { HAS_TIME = 1, HAS_LINK = 2, HAS_NAME = 4, HAS_STYLE = 8, HAS_NOTE = 16, HAS_GLYPH = 32 };
// The kind fills bits 0 to 4 and the flags start at bit 5. Kind 3 with a time and a link gives 3 |
// 3 << 5 = 99, below 128 and so one byte; HAS_NAME adds 128 and makes the head two bytes.
const int KIND_BITS = 5;

// Masking keeps each channel at two hex digits, so the result is "#" and six digits whatever the
// style holds: 255, 127, 14 gives "#ff7f0e", and a channel of 256 wraps to "00".
QString colour(const RGBValue& value)
{
    return QString::asprintf("#%02x%02x%02x", value.red & 255, value.green & 255, value.blue & 255);
}

QJsonObject styleJson(const Style* style)
{
    // Both tables are indexed by the style's own numbers, so their order must follow the values of
    // lineStyle() and arrowStyle(). A number outside a table falls back to "solid" or "plain"
    // below.
    static const char* const lines[] = { "solid", "dot", "dash", "dashdot", "dashdotdot" };
    static const char* const arrows[] = { "plain", "open", "half" };
    const int line = style->lineStyle();
    const int arrow = style->arrowStyle();
    return QJsonObject { { "id", style->id() }, { "name", style->name() },
        { "text", colour(style->textColor()) }, { "back", colour(style->backColor()) },
        { "line", colour(style->lineColor()) }, { "font", style->fontName() },
        { "family", renderFontFamily(*style) }, { "size", style->fontSize() }, { "bold", style->isBold() },
        { "italic", style->isItalic() }, { "underline", style->isUnderline() },
        { "pattern", line >= 0 && line < 5 ? lines[line] : "solid" },
        { "arrow", arrow >= 0 && arrow < 3 ? arrows[arrow] : "plain" } };
}

QJsonObject configurationJson(const TCF* tcf)
{
    QJsonArray styles, defaults, states, glyphs;
    tcf->styles().forEach([&](Style* style) {
        if (style)
            styles.append(styleJson(style));
    });
    // A slot without a style still appends a null, because the page can tell a slot only by its
    // position in the array.
    for (int slot = 0; slot < TCF::OBJECT_COUNT; ++slot) {
        const Style* style = tcf->defaultStyle(TCF::Object(slot));
        defaults.append(style ? QJsonValue(style->id()) : QJsonValue());
    }
    tcf->threadStates().forEach([&](ThreadState* state) {
        if (state)
            states.append(QJsonObject {
                { "id", state->id() }, { "name", state->name() }, { "active", state->isActiveState() } });
    });
    tcf->glyphs().forEach([&](Glyph* glyph) {
        if (glyph)
            glyphs.append(
                QJsonObject { { "id", glyph->id() }, { "name", glyph->name() }, { "type", glyph->type() } });
    });
    return QJsonObject { { "name", tcf->name() }, { "world", tcf->displayWorldActor() }, { "styles", styles },
        { "slots", defaults }, { "states", states }, { "glyphs", glyphs } };
}

} // namespace

// The steps build on each other: block numbers and object indices must be complete before the
// first record is encoded, and the string table can be written out only after the last one has
// added its texts.
ViewerData::ViewerData(TDF& reader, const QJsonObject& geometry)
{
    // Blocks are numbered oldest first, as the dump numbers them.
    QVector<TDFDefinitionBlock*> blocks;
    // The list is walked from the newest block, so prepending turns it round.
    reader.definition_blocks_.forEach([&](TDFDefinitionBlock* block) { blocks.prepend(block); });
    for (TDFDefinitionBlock* block : blocks)
        if (block)
            block_numbers_.insert(block, block_numbers_.size());

    // Every object gets its index before any is encoded, since a record may refer forward, as a
    // message does to its return. Encoding in the same pass would turn such references into
    // "none".
    int index = 0;
    index_.reserve(reader.objects_.count);
    reader.objects_.forEach([&](TDFObject* object) { index_.insert(object, index++); });
    strings_.append(QString()); // string 0: no string at all
    int own = 0;
    // This second walk must visit the objects in the same order as the first, so that `own` equals
    // the index stored for the object.
    reader.objects_.forEach([&](TDFObject* object) { encodeObject(object, own++); });

    // Entry 0 is written as a JSON null by hand and the loop starts at 1, because a null QString
    // would become an empty JSON string and lose the difference that stringId keeps.
    QJsonArray strings { QJsonValue() };
    for (int i = 1; i < strings_.size(); ++i)
        strings.append(strings_[i]);
    QJsonObject document { { "version", 1 }, { "count", index }, { "unit", reader.time_unit_name_ },
        { "strings", strings }, { "objects", QString::fromLatin1(stream_.toBase64()) },
        { "geometry", geometry } };
    // Without a configuration the key is missing altogether, rather than present and empty.
    if (reader.tcf_)
        document.insert("configuration", configurationJson(reader.tcf_));
    json_ = QJsonDocument(document).toJson(QJsonDocument::Compact);
    // In this document a '<' can occur only inside a JSON string, where the escape is read back as
    // the same character, so replacing it in the finished bytes changes no value.
    json_.replace("<", "\\u003c");
}

// Writes seven bits at a time, lowest first, with the high bit set on every byte but the last. 300
// becomes 0xAC 0x02; zero still takes one byte, so a field is never empty.
void ViewerData::putNumber(unsigned long long value)
{
    while (value >= 0x80) {
        stream_.append(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    stream_.append(char(value));
}

// Folds the sign into the lowest bit so that small values of either sign stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Working on the unsigned complement instead of negating keeps the smallest
// long long from overflowing.
void ViewerData::putSigned(long long value)
{
    putNumber(value < 0 ? ((~static_cast<unsigned long long>(value)) << 1) | 1
                        : static_cast<unsigned long long>(value) << 1);
}

// Writes the distance from the object being encoded: object 12 referring to object 10 puts -2,
// stored as 3. A null target and one that is not in the object list both become 0.
void ViewerData::putRef(const TDFObject* target, int own)
{
    const int index = target ? index_.value(target, -1) : -1;
    putSigned(index < 0 ? 0 : static_cast<long long>(index) - own);
}

int ViewerData::stringId(const QString& text)
{
    // The null string and the empty one differ in the dump ("-" against ""),
    // so the table keeps id 0 for null alone.
    if (text.isNull())
        return 0;
    // Each distinct text is stored once and numbered in order of first use, so a repeated name
    // costs only its number in the stream.
    auto found = string_ids_.constFind(text);
    if (found != string_ids_.constEnd())
        return found.value();
    const int id = strings_.size();
    strings_.append(text);
    string_ids_.insert(text, id);
    return id;
}

void ViewerData::putString(const QString& text) { putNumber(stringId(text)); }

// Gives "2:17" for id 17 in block 2. A null or unlisted block has no number and gives "?:17",
// which keeps the id visible.
QString ViewerData::blockRef(TDFDefinitionBlock* block, unsigned long id) const
{
    const int number = block_numbers_.value(block, -1);
    return number < 0 ? QString("?:%1").arg(id) : QString("%1:%2").arg(number).arg(id);
}

// The order of the puts below is the format: nothing in the stream names a field or gives a
// record's length, so a field added, dropped or moved here shifts everything after it unless the
// decoder changes too.
void ViewerData::encodeObject(TDFObject* object, int own)
{
    const QString name = object->name();
    const QString link = object->link();
    Style* style = object->style();
    int flags = 0;
    // last_time_ starts at 0, so leading objects at time 0 carry no time field.
    if (object->time_ != last_time_)
        flags |= HAS_TIME;
    if (!link.isNull())
        flags |= HAS_LINK;
    if (!name.isNull())
        flags |= HAS_NAME;
    if (style)
        flags |= HAS_STYLE;
    if (object->note_)
        flags |= HAS_NOTE;
    if (object->glyph_)
        flags |= HAS_GLYPH;
    putNumber(static_cast<unsigned>(object->type_ & 31) | flags << KIND_BITS);
    // The unsigned difference wraps when time runs backwards and the cast makes it negative: 90
    // after 100 gives -10, stored as 19.
    if (flags & HAS_TIME)
        putSigned(static_cast<long long>(object->time_ - last_time_));
    last_time_ = object->time_;
    if (flags & HAS_LINK)
        putString(link);
    if (flags & HAS_NAME)
        putString(name);
    // Only the id travels here; the style's colours and font are in the configuration's table.
    if (flags & HAS_STYLE)
        putSigned(style->id());
    if (flags & HAS_NOTE) {
        // A deletion's note is in no list: it travels as its text.
        const int note = index_.value(object->note_, -1);
        // A 0 here announces that the note's text follows as a string, so the two puts belong
        // together. A listed note is written as a distance and has no text after it.
        putSigned(note < 0 ? 0 : note - own);
        if (note < 0)
            putString(object->note_->name());
    }
    if (flags & HAS_GLYPH)
        putRef(object->glyph_, own);

    // A missing model still writes two strings, both id 0, so that the number of fields does not
    // depend on it.
    auto putModel = [&](TDFDBObject* model) {
        putString(model ? blockRef(model->block_, model->id_) : QString());
        putString(model ? model->name_ : QString());
    };
    // The count comes first to tell the decoder how many references follow; a null list is written
    // like an empty one.
    auto putInstances = [&](const List<TDFInstance*>* list) {
        putNumber(list ? list->count : 0);
        if (list)
            list->forEach([&](TDFInstance* instance) { putRef(instance, own); });
    };
    if (TDFMessage* message = object->toMessage()) {
        ++message_count_;
        putRef(message->from_, own);
        putRef(message->to_, own);
        putRef(message->call_, own);
        putRef(message->return_, own);
        // A message without a thread is written as thread number 0.
        putNumber(message->thread_ ? message->thread_->num_ : 0);
        putSigned(message->model_count_);
        putModel(message->model_);
    } else if (TDFMessageCall* call = object->toMessageCall()) {
        putNumber(call->call_id_);
        putRef(call->message_, own);
    } else if (TDFMessageReturn* ret = object->toMessageReturn()) {
        putRef(ret->message_, own);
        putRef(ret->instance_delete_, own);
    } else if (TDFInstance* instance = object->toInstance()) {
        putNumber(instance->id_);
        putModel(instance->model_);
        putNumber(instance->occurrence_);
        putNumber(instance->named_ ? 1 : 0);
        putRef(instance->creator_, own);
        putRef(instance->previous_, own);
        putRef(instance->deleter_, own);
        putSigned(instance->activation_level_);
        // A missing array counts as zero. Null entries are still written, as 0, so that the count
        // always matches the references that follow.
        const int activations = instance->activations_ ? instance->activations_->size : 0;
        putNumber(activations);
        for (int i = 0; i < activations; ++i)
            putRef(instance->activations_->data[i], own);
    } else if (TDFInstanceDelete* deletion = object->toInstanceDelete()) {
        putRef(deletion->instance_, own);
        putRef(deletion->return_, own);
    } else if (TDFInstanceDeleteAll* all = object->toInstanceDeleteAll()) {
        putInstances(all->instances_);
    } else if (TDFLoopStart* start = object->toLoopStart()) {
        putString(start->loop_id_);
        putNumber(start->iterations_);
        putSigned(start->sequence_);
        putRef(start->instance_, own);
        putRef(start->first_object_, own);
        putRef(start->loop_end_, own);
    } else if (TDFLoopEnd* end = object->toLoopEnd()) {
        putRef(end->loop_start_, own);
        putRef(end->last_object_, own);
        putRef(end->instance_, own);
    } else if (TDFThreadInfo* info = object->toThreadInfo()) {
        putNumber(info->state_id_);
        putNumber(info->priority_);
        putNumber(info->thread_ ? info->thread_->num_ : 0);
        // Signed because -1 stands for no thread.
        putSigned(info->thread_ ? info->thread_->color_index_ : -1);
    } else if (TDFTriggerStart* trigger = object->toTriggerStart()) {
        putRef(trigger->instance_, own);
    } else if (TDFTriggerStop* trigger = object->toTriggerStop()) {
        putRef(trigger->instance_, own);
    }
    // Text objects are tested apart from the chain above: each first writes the reference to its
    // static text, id 0 when it has none, and then the fields of its own kind.
    if (TDFTextObject* textObject = object->toTextObject()) {
        putString(
            textObject->text_ ? blockRef(textObject->text_->block_, textObject->text_->id_) : QString());
        if (TDFNote* note = object->toNote()) {
            putString(note->name()); // the shown text, static text and own words
            putRef(note->owner_, own);
        } else if (TDFGlyph* glyph = object->toGlyph()) {
            putRef(glyph->owner_, own);
            // -1 marks a glyph without a kind, which is why the id is written signed.
            putSigned(glyph->kind_ ? glyph->kind_->id() : -1);
        } else if (TDFAction* action = object->toAction()) {
            putRef(action->instance_, own);
        } else if (TDFSynchronisation* sync = object->toSynchronisation()) {
            putInstances(sync->participants_);
        }
    }
}
