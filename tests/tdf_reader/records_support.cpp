// Helpers for the tests of the records that build trace objects.
#include "records_support.h"

#include "tdfmodel.h"

#include "../common/configuration_support.h"

#include <map>

namespace recordtest {

const char* recordConfig()
{
    static const std::string text = fixtureText(FIXTURE_DIR "/records.tcf");
    return text.c_str();
}

const char* hiddenWorldConfig()
{
    static const std::string text = fixtureText(FIXTURE_DIR "/hidden_world.tcf");
    return text.c_str();
}

const char* const RECORD_BLOCK = "DB \"uml\"\n"
                                 "ID 1\n"
                                 "IN \"Class\" 1 \"Ctrl\"\n"
                                 "IN \"Class\" 2 \"Sensor\"\n"
                                 "IN \"Task\" 3 \"Worker\"\n"
                                 "MS 10 \"start\"\n"
                                 "MS 11 \"read\"\n"
                                 "MS 12 \"stop\"\n"
                                 "MS 13 \"~Sensor\"\n"
                                 "TX 100 \"ready\"\n"
                                 "TX 101 \"sync point\"\n"
                                 "ED\n"
                                 "SF 1 1\n";

namespace {

    // Writes references to other objects by their place in the object list.
    class ModelDumper {
    public:
        explicit ModelDumper(const TDF& reader)
        {
            int index = 0;
            reader.objects_.forEach([this, &index](TDFObject* object) { index_[object] = index++; });
        }

        std::string ref(const TDFObject* object) const
        {
            if (!object)
                return "-";
            auto found = index_.find(object);
            return found == index_.end() ? "unlisted" : "@" + std::to_string(found->second);
        }

        std::string instance(const TDFInstance* instance) const { return instance ? ref(instance) : "world"; }

        std::string instances(const TDFInstanceList* list) const
        {
            if (!list)
                return "-";
            std::string out = "[";
            bool first = true;
            list->forEach([&](TDFInstance* entry) {
                out += (first ? "" : " ") + instance(entry);
                first = false;
            });
            return out + "]";
        }

        void line(TDFObject* object, std::string& out) const
        {
            out += ref(object) + " " + readertest::objectHead(object);
            if (object->note_)
                out += " note=" + ref(object->note_);
            if (object->glyph_)
                out += " glyph=" + ref(object->glyph_);
            out += fields(object) + "\n";
        }

    private:
        std::string fields(TDFObject* object) const
        {
            if (TDFInstance* i = object->toInstance())
                return instanceFields(i);
            if (TDFMessage* m = object->toMessage())
                return " from=" + instance(m->from_) + " to=" + instance(m->to_)
                    + " model=" + (m->model_ ? std::to_string(m->model_->id_) : "-")
                    + " count=" + std::to_string(m->model_count_) + (m->call_ ? " call=" + ref(m->call_) : "")
                    + (m->return_ ? " return=" + ref(m->return_) : "") + thread(m->thread_)
                    + threadInfo(m->thread_info_) + heap(m);
            if (TDFMessageCall* c = object->toMessageCall())
                return " id=" + std::to_string(c->call_id_) + " message=" + ref(c->message_) + heap(c);
            if (TDFMessageReturn* r = object->toMessageReturn())
                return " message=" + ref(r->message_)
                    + (r->instance_delete_ ? " delete=" + ref(r->instance_delete_) : "")
                    + threadInfo(r->thread_info_) + heap(r);
            if (TDFInstanceDelete* d = object->toInstanceDelete())
                return " instance=" + instance(d->instance_)
                    + (d->return_ ? " return=" + ref(d->return_) : "")
                    + (d->note_ ? " note-text=" + readertest::quoted(d->note_->name()) : "");
            if (TDFInstanceDeleteAll* a = object->toInstanceDeleteAll())
                return " instances=" + instances(a->instances_);
            if (TDFNote* n = object->toNote())
                return " owner=" + (n->owner_ ? ref(n->owner_) : "none") + text(n)
                    + " shown=" + readertest::quoted(n->name());
            if (TDFGlyph* g = object->toGlyph())
                return " kind=" + (g->kind_ ? std::to_string(g->kind_->id()) : std::string("-"))
                    + " owner=" + (g->owner_ ? ref(g->owner_) : "none") + text(g)
                    + " shown=" + readertest::quoted(g->name());
            if (TDFSynchronisation* s = object->toSynchronisation())
                return text(s) + " participants=" + instances(s->participants_);
            if (TDFAction* a = object->toAction())
                return text(a) + " instance=" + instance(a->instance_);
            if (TDFLoopStart* l = object->toLoopStart())
                return " id=" + l->loop_id_.toStdString() + " seq=" + std::to_string(l->sequence_)
                    + " iterations=" + std::to_string(l->iterations_) + " instance=" + instance(l->instance_)
                    + " first=" + ref(l->first_object_) + " end=" + ref(l->loop_end_);
            if (TDFLoopEnd* l = object->toLoopEnd())
                return " start=" + ref(l->loop_start_) + " last=" + ref(l->last_object_)
                    + " instance=" + instance(l->instance_);
            if (TDFThreadInfo* t = object->toThreadInfo())
                return thread(t->thread_) + " state=" + std::to_string(t->state_id_) + " priority="
                    + std::to_string(t->priority_) + " thread-name=" + readertest::quoted(t->name())
                    + " colour=" + (t->thread_ ? std::to_string(t->thread_->color_index_) : std::string("-"));
            if (TDFTriggerStart* s = object->toTriggerStart())
                return " instance=" + instance(s->instance_);
            if (TDFTriggerStop* s = object->toTriggerStop())
                return " instance=" + instance(s->instance_);
            return "";
        }

        std::string instanceFields(TDFInstance* i) const
        {
            std::string out = " id=" + std::to_string(i->id_) + " occ=" + std::to_string(i->occurrence_)
                + (i->model_ ? " model=" + std::to_string(i->model_->id_) : " modeless");
            if (i->named_)
                out += " named";
            if (i->previous_)
                out += " previous=" + ref(i->previous_);
            if (i->creator_)
                out += " creator=" + ref(i->creator_);
            if (i->deleter_)
                out += " deleter=" + ref(i->deleter_);
            if (i->activations_) {
                out += " activations=[";
                for (int k = 0; k < i->activations_->size; ++k)
                    out += (k ? " " : "") + ref(i->activations_->data[k]);
                out += "] level=" + std::to_string(i->activation_level_);
            }
            return out;
        }

        std::string text(TDFTextObject* object) const
        {
            return object->text_ ? " text=" + std::to_string(object->text_->id_) : "";
        }

        static std::string thread(TDFThread* thread)
        {
            return thread ? " thread=" + std::to_string(thread->num_) : "";
        }

        std::string threadInfo(TDFThreadInfoList::Node* node) const
        {
            return node ? " info=" + ref(node->value) : "";
        }

        static std::string heap(TDFObject* object)
        {
            return object->heap_size_ ? " heap=" + std::to_string(object->heap_size_) : "";
        }

        std::map<const TDFObject*, int> index_;
    };

} // namespace

std::string dumpModel(const TDF& reader)
{
    ModelDumper dumper(reader);
    std::string out;
    reader.objects_.forEach([&](TDFObject* object) { dumper.line(object, out); });
    return out;
}

std::string recordRowName(const ::testing::TestParamInfo<RecordRow>& info) { return info.param.name; }

RecordHarness::RecordHarness(const char* config)
    : ReaderHarness(config)
{
    feed(RECORD_BLOCK);
    EXPECT_EQ(reports(), "") << "the test block does not read cleanly";
    // Trace lines of the tests are counted from 1.
    reader.setTDFFileName("t.tdf");
}

TDFObject* RecordHarness::feedLast(const std::string& text, bool* modelChanged)
{
    std::vector<TDFObject*> results = feed(text, modelChanged);
    return results.empty() ? nullptr : results.back();
}

TEST_P(RecordTableTest, ReadsReportsAndBuilds)
{
    const RecordRow& row = GetParam();
    RecordHarness harness(row.config ? row.config : recordConfig());
    harness.feed(row.trace);
    EXPECT_EQ(harness.reports(), row.reports);
    if (row.model) {
        EXPECT_EQ(dumpModel(harness.reader), row.model);
    }
}

int CountingFactory::alive = 0;

namespace {

    // A trace object of class T that counts itself while it lives.
    template <class T> class Counted : public T {
    public:
        Counted() { ++CountingFactory::alive; }
        ~Counted() override { --CountingFactory::alive; }
    };

} // namespace

TDFNote* CountingFactory::newTDFNote() { return new Counted<TDFNote>; }
TDFGlyph* CountingFactory::newTDFGlyph() { return new Counted<TDFGlyph>; }
TDFSynchronisation* CountingFactory::newTDFSynchronisation() { return new Counted<TDFSynchronisation>; }
TDFAction* CountingFactory::newTDFAction() { return new Counted<TDFAction>; }
TDFLoopStart* CountingFactory::newTDFLoopStart() { return new Counted<TDFLoopStart>; }
TDFLoopEnd* CountingFactory::newTDFLoopEnd() { return new Counted<TDFLoopEnd>; }
TDFInstance* CountingFactory::newTDFInstance() { return new Counted<TDFInstance>; }
TDFInstanceDelete* CountingFactory::newTDFInstanceDelete() { return new Counted<TDFInstanceDelete>; }
TDFInstanceDeleteAll* CountingFactory::newTDFInstanceDeleteAll() { return new Counted<TDFInstanceDeleteAll>; }
TDFMessageReturn* CountingFactory::newTDFMessageReturn() { return new Counted<TDFMessageReturn>; }
TDFMessageCall* CountingFactory::newTDFMessageCall() { return new Counted<TDFMessageCall>; }
TDFMessage* CountingFactory::newTDFMessage() { return new Counted<TDFMessage>; }
TDFThreadInfo* CountingFactory::newTDFThreadInfo() { return new Counted<TDFThreadInfo>; }
TDFNewTrace* CountingFactory::newTDFNewTrace() { return new Counted<TDFNewTrace>; }
TDFExternalTrigger* CountingFactory::newTDFExternalTrigger() { return new Counted<TDFExternalTrigger>; }
TDFTriggerStart* CountingFactory::newTDFTriggerStart() { return new Counted<TDFTriggerStart>; }
TDFTriggerStop* CountingFactory::newTDFTriggerStop() { return new Counted<TDFTriggerStop>; }

} // namespace recordtest
