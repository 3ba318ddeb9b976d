// Reading trace text, writing a whole trace, comparing two read models: for the writer tests and the fuzz
// properties.
#include "model_compare_support.h"

#include "error.h"
#include "qarestext.h"
#include "reused_reader.h"
#include "style.h"
#include "tcfloader.h"
#include "tdfdump.h"
#include "tdfmodel.h"
#include "tdfwrt.h"

#include "tdfutf8.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <sstream>
#include <type_traits>

namespace {

// The canonical text of a model: its lines one after the other in one
// string, with where each ends. Two models are equal exactly when their
// texts are; the lines are taken apart only to show a difference.
struct ModelText {
    std::string text;
    // The offset just past each line's last character. The lines have no separator in `text`, so
    // line i runs from `ends[i - 1]`, or 0 for the first, up to `ends[i]`.
    std::vector<size_t> ends;

    // The ends must be compared as well as the text: the lines "ab", "c" and the lines "a", "bc"
    // both join to "abc", but end at 2, 3 and at 1, 3.
    bool operator==(const ModelText& other) const { return ends == other.ends && text == other.text; }
    bool operator!=(const ModelText& other) const { return !(*this == other); }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t end : ends) {
            out.push_back(text.substr(start, end - start));
            start = end;
        }
        return out;
    }
};

// A canonical text of one model: one line per block, static object and
// trace object, in which every pointer is replaced by the place of what it
// points at, so that two models read from different texts compare equal
// exactly when they hold the same things. Written straight into one string,
// without a string for each field: a model of many objects is dumped for
// every input of the round trip.
class ModelDump {
public:
    // Numbers the blocks in the reverse of their list's order and the objects in list order, then
    // sorts both indexes by address for `find`. The indexes hold plain pointers, so the reader
    // must not read on between this and `text`.
    explicit ModelDump(TDF& reader)
        : reader_(reader)
    {
        std::vector<TDFDefinitionBlock*> newestFirst;
        reader.definition_blocks_.forEach([&](TDFDefinitionBlock* b) { newestFirst.push_back(b); });
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
            block_index_.emplace_back(*it, static_cast<int>(blocks_.size()));
            blocks_.push_back(*it);
        }
        std::sort(block_index_.begin(), block_index_.end());
        object_index_.reserve(static_cast<size_t>(reader.objects_.count));
        int index = 0;
        reader.objects_.forEach([&](TDFObject* o) { object_index_.emplace_back(o, index++); });
        std::sort(object_index_.begin(), object_index_.end());
    }

    // Writes the blocks, then the objects, the list sizes and the threads. The result is moved out
    // of the dump, so call it once for each `ModelDump`.
    ModelText text()
    {
        for (TDFDefinitionBlock* block : blocks_)
            dumpBlock(block);
        int index = 0;
        // Counts in the same order as the constructor did, so the line "#5" is the object that
        // other lines refer to as "@5".
        reader_.objects_.forEach([&](TDFObject* o) {
            line() << "#" << index++ << " ";
            object(o);
            endLine();
        });
        // The lists by kind are shown by their sizes alone; their members are not written out
        // again. An object entered in the wrong list therefore shows as a differing count.
        line() << "lists: instances " << reader_.instances_.count << " messages " << reader_.messages_.count
               << " calls " << reader_.calls_.count << " returns " << reader_.returns_.count << " notes "
               << reader_.notes_.count << " glyphs " << reader_.glyphs_.count << " actions "
               << reader_.actions_.count << " synchronisations " << reader_.synchronisations_.count
               << " deletes " << reader_.deletes_.count << " thread infos " << reader_.thread_infos_.count
               << " threads " << reader_.threads_.count << " loops " << reader_.loop_starts_.count << "/"
               << reader_.loop_ends_.count << " open loops " << reader_.open_loops_.count
               << " pending returns " << reader_.pending_returns_.count << " unit "
               << Quoted { reader_.time_unit_name_ };
        endLine();
        reader_.threads_.forEach([&](TDFThread* t) {
            line() << "thread " << ThreadOf { t };
            endLine();
        });
        return std::move(out_);
    }

private:
    // What a line shows of a field: a text quoted ("null" when null), an
    // object by its place, a static object by its block, type and id.
    struct Quoted {
        // Only a reference is held: a `Quoted` made from a temporary, as in `Quoted { o->name()
        // }`, must be used up within the same expression.
        const QString& text;
    };
    struct Ref {
        TDFObject* object;
    };
    struct StaticRef {
        TDFDBObject* object;
    };
    struct StyleOf {
        const Style* style;
    };
    struct ThreadOf {
        TDFThread* thread;
    };

    // Appends to the line being written, with `<<` as a string stream does
    // (numbers in decimal, enumerations as their numbers).
    class Line {
    public:
        // A line has no buffer of its own but appends to the dump's string. Several `Line` objects
        // can thus be in use at once, and their output stands in the order of the calls.
        explicit Line(ModelDump& dump)
            : dump_(dump)
            , out_(dump.out_.text)
        {
        }
        Line& operator<<(const char* text)
        {
            out_ += text;
            return *this;
        }
        Line& operator<<(const std::string& text)
        {
            out_ += text;
            return *this;
        }
        Line& operator<<(char c)
        {
            out_ += c;
            return *this;
        }
        // Restricted to numbers and enumerations, so that a raw object pointer does not compile
        // here. An address in the text would differ between two equal models; pointers have to go
        // through `Ref` and its like.
        template <class Number,
            class = std::enable_if_t<std::is_arithmetic_v<Number> || std::is_enum_v<Number>>>
        Line& operator<<(Number number)
        {
            // An enumeration comes back to this operator as its underlying number, and a bool as
            // an int, because `std::to_chars` takes no bool.
            if constexpr (std::is_enum_v<Number>)
                return *this << static_cast<std::underlying_type_t<Number>>(number);
            else if constexpr (std::is_same_v<Number, bool>)
                return *this << static_cast<int>(number);
            else {
                // Room enough for any 64-bit integer, the longest of which takes 20 characters.
                // `std::to_chars` writes no terminating zero, so the returned end tells how much
                // to append.
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
                out_.append(digits, end);
                return *this;
            }
        }
        Line& operator<<(Quoted quoted)
        {
            // Qt compares a null text equal to an empty one, but the dump keeps them apart: null
            // is written bare, the empty text as two quotes, and a text that reads null stands in
            // quotes.
            if (quoted.text.isNull())
                return *this << "null";
            return *this << '"' << quoted.text << '"';
        }
        // A text as UTF-8, as QString::toStdString gives it.
        Line& operator<<(const QString& text)
        {
            // The string is first grown by the most bytes the text can need, encoded into
            // directly, and then cut back to the end the encoder returns. Without the final resize
            // the unused bytes would stay in the line and make its text wrong.
            const size_t at = out_.size();
            out_.resize(at + TDF_UTF8_PER_UNIT * size_t(text.size()));
            const ushort* begin = text.utf16();
            char* end = tdfEncodeUtf8(
                begin, begin + text.size(), &out_[at],
                [](char* out, char c) {
                    *out++ = c;
                    return out;
                },
                tdfUtf8QuestionMark);
            out_.resize(size_t(end - out_.data()));
            return *this;
        }
        Line& operator<<(Ref ref)
        {
            // Three results: "-" for a null pointer, "@" and the place for an object of the
            // reader's list, and "?" for one that is set but not in that list.
            if (!ref.object)
                return *this << "-";
            const int place = dump_.placeOf(ref.object);
            return place < 0 ? *this << "?" : *this << "@" << place;
        }
        Line& operator<<(StaticRef ref)
        {
            TDFDBObject* s = ref.object;
            if (!s)
                return *this << "-";
            // Type and id are written with the block's number, so the same id in two blocks gives
            // two different references. "B?" stands for a block that is not among the reader's.
            const int block = dump_.blockOf(s->block_);
            if (block < 0)
                *this << "B?";
            else
                *this << "B" << block;
            return *this << ":" << s->type_ << ":" << s->id_;
        }
        Line& operator<<(StyleOf of) { return of.style ? *this << of.style->id() : *this << "-"; }
        Line& operator<<(ThreadOf of)
        {
            TDFThread* t = of.thread;
            if (!t)
                return *this << "-";
            // The colour index is part of the text, so two models whose threads differ only in
            // colour compare as different.
            return *this << t->num_ << "/" << Quoted { t->name_ } << "/c" << t->color_index_;
        }
        // A list node is shown by the object it holds, since the node's own address means nothing
        // in another model.
        Line& operator<<(TDFThreadInfoList::Node* info)
        {
            return info ? *this << Ref { info->value } : *this << "-";
        }

    private:
        ModelDump& dump_;
        std::string& out_;
    };

    Line line() { return Line(*this); }
    // Only this ends a line. `line()` merely gives access to the string, so a line may be put
    // together by several methods, as `object`, `common` and `annotation` do.
    void endLine() { out_.ends.push_back(out_.text.size()); }

    // The index must be sorted. The key is paired with the smallest int, which sorts before any
    // real place of the same pointer, so the search lands on the pointer's entry if there is one.
    // Places start at 0, which leaves -1 free for "not found".
    template <class Key> static int find(const std::vector<std::pair<Key*, int>>& index, Key* key)
    {
        auto it = std::lower_bound(
            index.begin(), index.end(), std::make_pair(key, std::numeric_limits<int>::min()));
        return it != index.end() && it->first == key ? it->second : -1;
    }
    int placeOf(TDFObject* o) const { return find(object_index_, o); }
    int blockOf(TDFDefinitionBlock* b) const { return find(block_index_, b); }

    // Leaves the line open: for an instance the caller still adds its type and super instance, for
    // messages and texts it ends the line at once.
    void staticObject(TDFDBObject* s)
    {
        line() << "  " << TDFDBstatementTypeString(s->type_) << " " << s->id_ << " " << Quoted { s->name_ }
               << " style " << StyleOf { s->style_ } << " line " << s->source_line_ << " link-text "
               << Quoted { s->source_link_text_ } << " link " << Quoted { s->sourceLink() };
    }

    void dumpBlock(TDFDefinitionBlock* block)
    {
        Line head = line();
        head << "block " << blockOf(block) << " tcf ";
        if (block->tcf_link_)
            head << Quoted { block->tcf_link_->name() };
        else
            head << "-";
        head << " ids";
        for (int i = 0; i < block->ids_length_; ++i)
            head << " " << block->id(i);
        if (block->source_)
            head << " source " << Quoted { block->source_->source_file_ } << " " << block->source_->date_
                 << " " << block->source_->type_;
        head << " messages " << block->message_count_;
        endLine();
        block->db_instances_.forEach([&](TDFDBInstance* s) {
            staticObject(s);
            Line tail = line();
            tail << " type ";
            if (s->instance_type_)
                tail << Quoted { s->instance_type_->name() };
            else
                tail << "-";
            tail << " super " << StaticRef { s->super_instance_ };
            endLine();
        });
        for (TDFDBMessage* message : block->messagesById()) {
            staticObject(message);
            endLine();
        }
        block->db_texts_.forEach([&](TDFDBText* s) {
            staticObject(s);
            endLine();
        });
    }

    // A note or glyph, in full: those of deletions are in no list.
    void annotation(TDFTextObject* a)
    {
        // Used for the annotations hanging on an object, where null is common, and for a note or
        // glyph that is itself in the object list.
        if (!a) {
            line() << "-";
            return;
        }
        // For an annotation outside the object list the reference is only "?", so its fields have
        // to be written here to be compared. It calls `common` and not `object`, so an
        // annotation's own note and glyph are not followed and the nesting ends here.
        line() << "{" << Ref { a } << " ";
        common(a);
        line() << " shows ";
        if (TDFNote* note = a->toNote()) {
            line() << Quoted { note->name() };
        } else if (TDFGlyph* glyph = a->toGlyph()) {
            line() << Quoted { glyph->name() } << " kind ";
            if (glyph->kind_)
                line() << glyph->kind_->id();
            else
                line() << "-";
        }
        line() << " text " << StaticRef { a->text_ } << "}";
    }

    void common(TDFObject* o)
    {
        // Name, link and style are written twice, as the accessor gives them and as the field
        // holds them. Two objects that show the same name but do not both store it themselves thus
        // come out different.
        line() << tdfObjectKindName(o->type_) << "(" << o->type_ << ")"
               << " name " << Quoted { o->name() } << " own " << Quoted { o->name_ } << " link "
               << Quoted { o->link() } << " own " << Quoted { o->link_ } << " style "
               << StyleOf { o->style() } << " own " << StyleOf { o->style_ } << " time " << o->time_
               << " heap " << o->heap_size_;
    }

    void object(TDFObject* o)
    {
        common(o);
        line() << " note ";
        annotation(o->note_);
        line() << " glyph ";
        annotation(o->glyph_);
        // `annotation` has written through `Line` objects of its own; this one goes on at the same
        // end of the string. At most one branch below adds fields, and an object of a kind not
        // named there keeps the common part only.
        Line fields = line();
        if (TDFMessage* m = o->toMessage()) {
            fields << " from " << Ref { m->from_ } << " to " << Ref { m->to_ } << " model "
                   << StaticRef { m->model_ } << " return " << Ref { m->return_ } << " call "
                   << Ref { m->call_ } << " pending " << m->call_pending_ << " count " << m->model_count_
                   << " thread " << ThreadOf { m->thread_ } << " info " << m->thread_info_;
        } else if (TDFMessageCall* c = o->toMessageCall()) {
            fields << " id " << c->call_id_ << " message " << Ref { c->message_ };
            // The message's sender and model are repeated here because the reference alone may be
            // "?", which would look the same for two different messages.
            if (c->message_)
                fields << " {from " << Ref { c->message_->from_ } << " model "
                       << StaticRef { c->message_->model_ } << "}";
        } else if (TDFMessageReturn* r = o->toMessageReturn()) {
            fields << " message " << Ref { r->message_ } << " delete " << Ref { r->instance_delete_ }
                   << " info " << r->thread_info_;
        } else if (TDFInstance* i = o->toInstance()) {
            fields << " id " << i->id_ << " model " << StaticRef { i->model_ } << " deleter "
                   << Ref { i->deleter_ } << " creator " << Ref { i->creator_ } << " occurrence "
                   << i->occurrence_ << " named " << i->named_ << " previous " << Ref { i->previous_ }
                   << " level " << i->activation_level_ << " activations";
            // A missing array gives " none" and an empty one nothing, so the two states are told
            // apart.
            if (i->activations_)
                for (int k = 0; k < i->activations_->size; ++k)
                    fields << " " << Ref { i->activations_->data[k] };
            else
                fields << " none";
        } else if (TDFInstanceDelete* d = o->toInstanceDelete()) {
            fields << " instance " << Ref { d->instance_ } << " return " << Ref { d->return_ };
        } else if (TDFInstanceDeleteAll* d = o->toInstanceDeleteAll()) {
            fields << " instances";
            if (d->instances_)
                d->instances_->forEach([&](TDFInstance* i) { fields << " " << Ref { i }; });
        } else if (TDFNote* n = o->toNote()) {
            fields << " owner " << Ref { n->owner_ } << " ";
            annotation(n);
        } else if (TDFGlyph* g = o->toGlyph()) {
            fields << " owner " << Ref { g->owner_ } << " ";
            annotation(g);
        } else if (TDFAction* a = o->toAction()) {
            fields << " instance " << Ref { a->instance_ } << " text " << StaticRef { a->text_ };
        } else if (TDFSynchronisation* s = o->toSynchronisation()) {
            fields << " text " << StaticRef { s->text_ } << " participants";
            if (s->participants_)
                s->participants_->forEach([&](TDFInstance* i) { fields << " " << Ref { i }; });
        } else if (TDFLoopStart* ls = o->toLoopStart()) {
            fields << " instance " << Ref { ls->instance_ } << " end " << Ref { ls->loop_end_ }
                   << " iterations " << ls->iterations_ << " sequence " << ls->sequence_ << " first "
                   << Ref { ls->first_object_ } << " loop " << Quoted { ls->loop_id_ };
        } else if (TDFLoopEnd* le = o->toLoopEnd()) {
            fields << " instance " << Ref { le->instance_ } << " start " << Ref { le->loop_start_ }
                   << " last " << Ref { le->last_object_ };
        } else if (TDFThreadInfo* t = o->toThreadInfo()) {
            fields << " state " << t->state_id_ << " priority " << t->priority_ << " model ";
            if (t->state_)
                fields << t->state_->id();
            else
                fields << "-";
            fields << " thread " << ThreadOf { t->thread_ };
        } else if (TDFTriggerStart* ga = o->toTriggerStart()) {
            fields << " instance " << Ref { ga->instance_ };
        } else if (TDFTriggerStop* gs = o->toTriggerStop()) {
            fields << " instance " << Ref { gs->instance_ };
        }
    }

    // Held by reference: the reader has to outlive the dump.
    TDF& reader_;
    std::vector<TDFDefinitionBlock*> blocks_;
    // Place of each block and object, sorted by address.
    std::vector<std::pair<TDFDefinitionBlock*, int>> block_index_;
    std::vector<std::pair<TDFObject*, int>> object_index_;
    ModelText out_;
};

} // namespace

namespace writertest {

TCFList* loadConfiguration(const char* fileName)
{
    // Must exist before the loading starts, to catch its reports.
    ReportCatcher reports;
    TCFList* list = loadConfigurationFile(QString::fromUtf8(fileName));
    // Any report makes the loading fail, a warning included: the list is then deleted, the reports
    // go to the error stream and the result is null. Otherwise the caller owns the list.
    if (!list || !reports.text().empty()) {
        std::cerr << fileName << " does not load:\n" << reports.text();
        delete list;
        return nullptr;
    }
    return list;
}

namespace {

    // A stream that appends to a string it hands over at the end, without
    // the copy a string stream's `str` makes.
    class StringOutput : public std::streambuf {
    public:
        // `expected` is only a first reservation; the text may grow past it.
        explicit StringOutput(size_t expected) { text_.reserve(expected); }
        std::string take() { return std::move(text_); }

    protected:
        // The buffer sets up no put area, so single characters arrive here one at a time. The
        // result must differ from end-of-file even when `c` is that, or the stream would take the
        // call for a failure.
        int_type overflow(int_type c) override
        {
            if (!traits_type::eq_int_type(c, traits_type::eof()))
                text_ += traits_type::to_char_type(c);
            return traits_type::not_eof(c);
        }
        std::streamsize xsputn(const char* bytes, std::streamsize count) override
        {
            text_.append(bytes, size_t(count));
            return count;
        }

    private:
        std::string text_;
    };

    // Reads `text` into `reader` line by line and, when `writing`, writes
    // what it reads as `streamTrace` says.
    std::string readWhileWriting(TDF& reader, const std::string& text, bool writing)
    {
        // Reserves one and a half times the input, 1500 bytes for a text of 1000, so that most
        // growing is avoided. When nothing is written it reserves nothing.
        StringOutput output(writing ? text.size() + text.size() / 2 : 0);
        std::ostream out(&output);
        TDFWriter writer(out);
        writer.setWriteTimes(true);
        // How many objects of the reader's current list are already in the output.
        int written = 0;
        forEachLine(text, [&](const std::string& line) {
            TDF::ModelChangment change = TDF::NoModelChangment;
            // The unit is copied before the line is read, as the reading may change it.
            const QString unit = reader.time_unit_name_;
            TDFObject* result = reader.read(line.c_str(), nullptr, &change);
            if (!writing)
                return;
            // The null test is needed besides the comparison: a change from null to an empty unit
            // compares as equal.
            if (reader.time_unit_name_ != unit || reader.time_unit_name_.isNull() != unit.isNull())
                writer.writeTimeUnit(reader.time_unit_name_);
            if (result && result->toTDFDefinitionBlock())
                writer.writeDefinitionBlock(result->toTDFDefinitionBlock());
            // A new trace starts a new object list.
            if (result && result->type_ == TDF_NEW_TRACE)
                written = 0;
            // The objects past the first `written` are the newest ones, found
            // from the list's end: walking it from the start for every line
            // would cost a long trace quadratic time.
            bool appended = false;
            // With 10 objects written and 12 in the list, `fresh` is 2: the first loop steps back
            // once from the last node, to the 11th, and the second writes the 11th and 12th. With
            // `fresh` at 0 neither loop runs and `node` is not touched.
            const int fresh = reader.objects_.count - written;
            TDFObjectList::Node* node = reader.objects_.last();
            for (int i = 1; i < fresh; ++i)
                node = node->prev;
            for (int i = 0; i < fresh; ++i, node = node->next) {
                appended = appended || node->value == result;
                writer.write(node->value);
            }
            written = reader.objects_.count;
            // A line that only changed an instance already in the list adds no object, so its
            // effect would be missing from the output. An instance appended by this very line has
            // just been written and is left out here.
            if (change != TDF::NoModelChangment && !appended && result && result->toInstance())
                result->toInstance()->writeModelChangment(writer);
        });
        writer.flush();
        return output.take();
    }

} // namespace

std::string writeTrace(TDF& reader)
{
    StringOutput output(4096);
    std::ostream out(&output);
    TDFWriter writer(out);
    // Times are written here as in `readWhileWriting`, because `ModelDump` compares the time of
    // every object.
    writer.setWriteTimes(true);
    writer.writeTrace(reader);
    // `take` hands over only what has reached the string, so the flush has to come first.
    writer.flush();
    return output.take();
}

std::string streamTrace(TDF& reader, const std::string& text) { return readWhileWriting(reader, text, true); }

void readTrace(TDF& reader, const std::string& text) { readWhileWriting(reader, text, false); }

// A quick test that may say yes too often: a name such as "COUNT" is enough. That costs a writing
// nobody uses, whereas a wrong no would leave `readAndWrite` with an empty `streamed` for a model
// that needs it.
bool mayStartNewTrace(const std::string& text) { return text.find("NT") != std::string::npos; }

std::string readAndWrite(TDF& reader, const std::string& text)
{
    // A model that does not start with a new trace has the whole writing,
    // and its text need not be written while read.
    const std::string streamed = readWhileWriting(reader, text, mayStartNewTrace(text));
    // `streamed` is empty when the text could not start a new trace; the model then does not begin
    // with one, and the whole writing is taken.
    return startsWithNewTrace(reader) ? streamed : writeTrace(reader);
}

namespace {

    // Every difference between two models' canonical lines.
    std::vector<std::string> lineDifferences(
        const std::vector<std::string>& a, const std::vector<std::string>& b)
    {
        std::vector<std::string> differences;
        // Lines are compared by position, not aligned: one line too many near the start makes the
        // lines after it differ as well. With 5 lines against 3, the first three are compared and
        // the last two reported as missing.
        const size_t common = std::min(a.size(), b.size());
        for (size_t i = 0; i < common; ++i)
            if (a[i] != b[i])
                differences.push_back("expected " + a[i] + "\n  actual " + b[i]);
        for (size_t i = common; i < a.size(); ++i)
            differences.push_back("missing " + a[i]);
        for (size_t i = common; i < b.size(); ++i)
            differences.push_back("extra " + b[i]);
        return differences;
    }

} // namespace

std::vector<std::string> compareModels(TDF& expected, TDF& actual)
{
    const ModelText a = ModelDump(expected).text();
    const ModelText b = ModelDump(actual).text();
    return a == b ? std::vector<std::string>() : lineDifferences(a.lines(), b.lines());
}

bool startsWithNewTrace(const TDF& reader)
{
    // Looks at the first object only; an empty model gives false.
    return reader.objects_.head && reader.objects_.head->value->type_ == TDF_NEW_TRACE;
}

std::vector<std::string> roundTripProblems(TCFList* list, TDF& original, const std::string& text)
{
    ReportCatcher reports;
    ReusedReader streamed(list);
    // Reads `text` a second time, into a reader of its own, just to get the streamed writing.
    // `original` must have read the same text, as it is what the writings are measured against.
    return roundTripProblemsWithStream(list, original, streamTrace(*streamed, text));
}

std::vector<std::string> roundTripProblemsWithStream(
    TCFList* list, TDF& original, const std::string& streamed)
{
    ReportCatcher reports;
    std::vector<std::string> problems;
    // Each writing read back is compared with the same lines of the original.
    const ModelText expected = ModelDump(original).text();
    auto check = [&](const char* how, const std::string& writing) {
        // The catcher serves both checks, so reports of the first must not count against the
        // second.
        reports.clear();
        // A separate reader for each writing, so that nothing of the model being compared is
        // shared with it.
        ReusedReader readBack(list);
        feedLines(*readBack, writing);
        if (!reports.reports().empty())
            problems.push_back(std::string(how) + " writing reads with reports:\n" + reports.text());
        const ModelText actual = ModelDump(*readBack).text();
        if (actual != expected)
            for (const std::string& difference : lineDifferences(expected.lines(), actual.lines()))
                problems.push_back(std::string(how) + " writing differs: " + difference);
        // Adds the writing once, after the differences, so that a failure can be followed. The
        // second check runs only while the list is empty, so entries found here belong to the
        // writing just checked.
        if (!problems.empty())
            problems.push_back(std::string(how) + " writing:\n" + writing);
    };
    // The reader carries thread colours, the modeless counter and occurrence
    // counts over a new trace, from traces the model no longer holds: after
    // one, only writing while reading gives them back.
    std::string whole;
    // For a model that starts with a new trace `whole` stays empty and only the streamed writing
    // is checked. Otherwise the streamed one is read back only if the whole one passed and the two
    // texts differ.
    if (!startsWithNewTrace(original)) {
        whole = writeTrace(original);
        check("whole", whole);
    }
    // The same text read by a new reader gives the same model and reports.
    if (problems.empty() && streamed != whole)
        check("streamed", streamed);
    return problems;
}

} // namespace writertest
