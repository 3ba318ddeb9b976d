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

#include <iostream>

#include <map>
#include <sstream>
#include <type_traits>

namespace {

// One line of text built with `<<` as a string stream builds it (numbers in
// decimal, enumerations as their numbers), without a stream's cost for each
// of the many lines a model gives.
class LineText {
public:
    LineText& operator<<(const std::string& text)
    {
        text_ += text;
        return *this;
    }
    LineText& operator<<(const char* text)
    {
        text_ += text;
        return *this;
    }
    LineText& operator<<(char c)
    {
        text_ += c;
        return *this;
    }
    template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number> || std::is_enum_v<Number>>>
    LineText& operator<<(Number number)
    {
        if constexpr (std::is_enum_v<Number>)
            text_ += std::to_string(static_cast<std::underlying_type_t<Number>>(number));
        else
            text_ += std::to_string(number);
        return *this;
    }
    std::string str() { return std::move(text_); }

private:
    std::string text_;
};

// A canonical text of one model: one line per block, static object and
// trace object, in which every pointer is replaced by the place of what it
// points at, so that two models read from different texts compare equal
// exactly when they hold the same things.
class ModelDump {
public:
    explicit ModelDump(TDF& reader)
        : reader_(reader)
    {
        std::vector<TDFDefinitionBlock*> newestFirst;
        reader.definition_blocks_.forEach([&](TDFDefinitionBlock* b) { newestFirst.push_back(b); });
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
            block_index_[*it] = static_cast<int>(blocks_.size());
            blocks_.push_back(*it);
        }
        int index = 0;
        reader.objects_.forEach([&](TDFObject* o) { object_index_[o] = index++; });
    }

    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (TDFDefinitionBlock* block : blocks_)
            dumpBlock(block, out);
        int index = 0;
        reader_.objects_.forEach(
            [&](TDFObject* o) { out.push_back("#" + std::to_string(index++) + " " + object(o)); });
        LineText counts;
        counts << "lists: instances " << reader_.instances_.count << " messages " << reader_.messages_.count
               << " calls " << reader_.calls_.count << " returns " << reader_.returns_.count << " notes "
               << reader_.notes_.count << " glyphs " << reader_.glyphs_.count << " actions "
               << reader_.actions_.count << " synchronisations " << reader_.synchronisations_.count
               << " deletes " << reader_.deletes_.count << " thread infos " << reader_.thread_infos_.count
               << " threads " << reader_.threads_.count << " loops " << reader_.loop_starts_.count << "/"
               << reader_.loop_ends_.count << " open loops " << reader_.open_loops_.count
               << " pending returns " << reader_.pending_returns_.count << " unit "
               << text(reader_.time_unit_name_);
        out.push_back(counts.str());
        reader_.threads_.forEach([&](TDFThread* t) { out.push_back("thread " + thread(t)); });
        return out;
    }

private:
    static std::string text(const QString& s) { return s.isNull() ? "null" : "\"" + s.toStdString() + "\""; }
    static std::string style(const Style* s) { return s ? std::to_string(s->id()) : "-"; }

    std::string ref(TDFObject* o) const
    {
        if (!o)
            return "-";
        auto it = object_index_.find(o);
        return it == object_index_.end() ? "?" : "@" + std::to_string(it->second);
    }

    std::string staticRef(TDFDBObject* s) const
    {
        if (!s)
            return "-";
        auto it = block_index_.find(s->block_);
        const std::string block = it == block_index_.end() ? "B?" : "B" + std::to_string(it->second);
        return block + ":" + std::to_string(s->type_) + ":" + std::to_string(s->id_);
    }

    static std::string thread(TDFThread* t)
    {
        if (!t)
            return "-";
        return std::to_string(t->num_) + "/" + text(t->name_) + "/c" + std::to_string(t->color_index_);
    }

    std::string threadInfo(TDFThreadInfoList::Node* node) const { return node ? ref(node->value) : "-"; }

    static std::string staticObject(TDFDBObject* s)
    {
        LineText line;
        line << "  " << TDFDBstatementTypeString(s->type_) << " " << s->id_ << " " << text(s->name_)
             << " style " << style(s->style_) << " line " << s->source_line_ << " link-text "
             << text(s->source_link_text_) << " link " << text(s->sourceLink());
        return line.str();
    }

    void dumpBlock(TDFDefinitionBlock* block, std::vector<std::string>& out)
    {
        LineText line;
        line << "block " << block_index_[block] << " tcf "
             << (block->tcf_link_ ? text(block->tcf_link_->name()) : "-") << " ids";
        for (int i = 0; i < block->ids_length_; ++i)
            line << " " << block->id(i);
        if (block->source_)
            line << " source " << text(block->source_->source_file_) << " " << block->source_->date_ << " "
                 << block->source_->type_;
        line << " messages " << block->message_count_;
        out.push_back(line.str());
        block->db_instances_.forEach([&](TDFDBInstance* s) {
            out.push_back(staticObject(s) + " type "
                + (s->instance_type_ ? text(s->instance_type_->name()) : "-") + " super "
                + staticRef(s->super_instance_));
        });
        for (TDFDBMessage* message : block->messagesById())
            out.push_back(staticObject(message));
        block->db_texts_.forEach([&](TDFDBText* s) { out.push_back(staticObject(s)); });
    }

    // A note or glyph, in full: those of deletions are in no list.
    std::string annotation(TDFTextObject* a)
    {
        if (!a)
            return "-";
        std::string shown;
        if (TDFNote* note = a->toNote())
            shown = text(note->name());
        else if (TDFGlyph* glyph = a->toGlyph())
            shown
                = text(glyph->name()) + " kind " + (glyph->kind_ ? std::to_string(glyph->kind_->id()) : "-");
        return "{" + ref(a) + " " + common(a) + " shows " + shown + " text " + staticRef(a->text_) + "}";
    }

    std::string common(TDFObject* o)
    {
        LineText line;
        line << tdfObjectKindName(o->type_).toStdString() << "(" << o->type_ << ")"
             << " name " << text(o->name()) << " own " << text(o->name_) << " link " << text(o->link())
             << " own " << text(o->link_) << " style " << style(o->style()) << " own " << style(o->style_)
             << " time " << o->time_ << " heap " << o->heap_size_;
        return line.str();
    }

    std::string object(TDFObject* o)
    {
        LineText line;
        line << common(o) << " note " << annotation(o->note_) << " glyph " << annotation(o->glyph_);
        if (TDFMessage* m = o->toMessage()) {
            line << " from " << ref(m->from_) << " to " << ref(m->to_) << " model " << staticRef(m->model_)
                 << " return " << ref(m->return_) << " call " << ref(m->call_) << " pending "
                 << m->call_pending_ << " count " << m->model_count_ << " thread " << thread(m->thread_)
                 << " info " << threadInfo(m->thread_info_);
        } else if (TDFMessageCall* c = o->toMessageCall()) {
            line << " id " << c->call_id_ << " message " << ref(c->message_);
            if (c->message_)
                line << " {from " << ref(c->message_->from_) << " model " << staticRef(c->message_->model_)
                     << "}";
        } else if (TDFMessageReturn* r = o->toMessageReturn()) {
            line << " message " << ref(r->message_) << " delete " << ref(r->instance_delete_) << " info "
                 << threadInfo(r->thread_info_);
        } else if (TDFInstance* i = o->toInstance()) {
            line << " id " << i->id_ << " model " << staticRef(i->model_) << " deleter " << ref(i->deleter_)
                 << " creator " << ref(i->creator_) << " occurrence " << i->occurrence_ << " named "
                 << i->named_ << " previous " << ref(i->previous_) << " level " << i->activation_level_
                 << " activations";
            if (i->activations_)
                for (int k = 0; k < i->activations_->size; ++k)
                    line << " " << ref(i->activations_->data[k]);
            else
                line << " none";
        } else if (TDFInstanceDelete* d = o->toInstanceDelete()) {
            line << " instance " << ref(d->instance_) << " return " << ref(d->return_);
        } else if (TDFInstanceDeleteAll* d = o->toInstanceDeleteAll()) {
            line << " instances";
            if (d->instances_)
                d->instances_->forEach([&](TDFInstance* i) { line << " " << ref(i); });
        } else if (TDFNote* n = o->toNote()) {
            line << " owner " << ref(n->owner_) << " " << annotation(n);
        } else if (TDFGlyph* g = o->toGlyph()) {
            line << " owner " << ref(g->owner_) << " " << annotation(g);
        } else if (TDFAction* a = o->toAction()) {
            line << " instance " << ref(a->instance_) << " text " << staticRef(a->text_);
        } else if (TDFSynchronisation* s = o->toSynchronisation()) {
            line << " text " << staticRef(s->text_) << " participants";
            if (s->participants_)
                s->participants_->forEach([&](TDFInstance* i) { line << " " << ref(i); });
        } else if (TDFLoopStart* ls = o->toLoopStart()) {
            line << " instance " << ref(ls->instance_) << " end " << ref(ls->loop_end_) << " iterations "
                 << ls->iterations_ << " sequence " << ls->sequence_ << " first " << ref(ls->first_object_)
                 << " loop " << text(ls->loop_id_);
        } else if (TDFLoopEnd* le = o->toLoopEnd()) {
            line << " instance " << ref(le->instance_) << " start " << ref(le->loop_start_) << " last "
                 << ref(le->last_object_);
        } else if (TDFThreadInfo* t = o->toThreadInfo()) {
            line << " state " << t->state_id_ << " priority " << t->priority_ << " model "
                 << (t->state_ ? std::to_string(t->state_->id()) : "-") << " thread " << thread(t->thread_);
        } else if (TDFTriggerStart* ga = o->toTriggerStart()) {
            line << " instance " << ref(ga->instance_);
        } else if (TDFTriggerStop* gs = o->toTriggerStop()) {
            line << " instance " << ref(gs->instance_);
        }
        return line.str();
    }

    TDF& reader_;
    std::vector<TDFDefinitionBlock*> blocks_;
    std::map<TDFDefinitionBlock*, int> block_index_;
    std::map<TDFObject*, int> object_index_;
};

} // namespace

namespace writertest {

TCFList* loadConfiguration(const char* fileName)
{
    ReportCatcher reports;
    TCFList* list = loadConfigurationFile(QString::fromUtf8(fileName));
    if (!list || !reports.text().empty()) {
        std::cerr << fileName << " does not load:\n" << reports.text();
        delete list;
        return nullptr;
    }
    return list;
}

std::string writeTrace(TDF& reader)
{
    std::ostringstream out;
    TDFWriter writer(out);
    writer.setWriteTimes(true);
    writer.writeTrace(reader);
    return out.str();
}

std::string streamTrace(TDF& reader, const std::string& text)
{
    std::ostringstream out;
    TDFWriter writer(out);
    writer.setWriteTimes(true);
    int written = 0;
    forEachLine(text, [&](const std::string& line) {
        TDF::ModelChangment change = TDF::NoModelChangment;
        const QString unit = reader.time_unit_name_;
        TDFObject* result = reader.read(line.c_str(), nullptr, &change);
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
        const int fresh = reader.objects_.count - written;
        TDFObjectList::Node* node = reader.objects_.last();
        for (int i = 1; i < fresh; ++i)
            node = node->prev;
        for (int i = 0; i < fresh; ++i, node = node->next) {
            appended = appended || node->value == result;
            writer.write(node->value);
        }
        written = reader.objects_.count;
        if (change != TDF::NoModelChangment && !appended && result && result->toInstance())
            result->toInstance()->writeModelChangment(writer);
    });
    return out.str();
}

namespace {

    // Every difference between two models' canonical lines.
    std::vector<std::string> lineDifferences(
        const std::vector<std::string>& a, const std::vector<std::string>& b)
    {
        std::vector<std::string> differences;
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
    return lineDifferences(ModelDump(expected).lines(), ModelDump(actual).lines());
}

bool startsWithNewTrace(const TDF& reader)
{
    return reader.objects_.head && reader.objects_.head->value->type_ == TDF_NEW_TRACE;
}

std::vector<std::string> roundTripProblems(TCFList* list, TDF& original, const std::string& text)
{
    ReportCatcher reports;
    ReusedReader streamed(list);
    return roundTripProblemsWithStream(list, original, streamTrace(*streamed, text));
}

std::vector<std::string> roundTripProblemsWithStream(
    TCFList* list, TDF& original, const std::string& streamed)
{
    ReportCatcher reports;
    std::vector<std::string> problems;
    // Each writing read back is compared with the same lines of the original.
    const std::vector<std::string> expected = ModelDump(original).lines();
    auto check = [&](const char* how, const std::string& writing) {
        reports.clear();
        ReusedReader readBack(list);
        feedLines(*readBack, writing);
        if (!reports.reports().empty())
            problems.push_back(std::string(how) + " writing reads with reports:\n" + reports.text());
        for (const std::string& difference : lineDifferences(expected, ModelDump(*readBack).lines()))
            problems.push_back(std::string(how) + " writing differs: " + difference);
        if (!problems.empty())
            problems.push_back(std::string(how) + " writing:\n" + writing);
    };
    // The reader carries thread colours, the modeless counter and occurrence
    // counts over a new trace, from traces the model no longer holds: after
    // one, only writing while reading gives them back.
    std::string whole;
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
