// Helpers for the reader tests.
#include "reader_support.h"

#include "style.h"
#include "tdfdump.h"
#include "tdftextobjects.h"

#include "../common/configuration_support.h"

#include <gtest/gtest.h>

namespace readertest {

const char* readerConfig()
{
    static const std::string text = fixtureText(FIXTURE_DIR "/reader.tcf");
    return text.c_str();
}

namespace {

    TCFList* loadConfig(const char* config, const ReportCatcher& reports)
    {
        TCFList* list = loadConfigurationText(QByteArray(config), "reader.tcf");
        EXPECT_EQ(Error::error_count_, 0) << "configuration does not load: " << reports.text();
        return list;
    }

    std::string styleId(Style* style) { return style ? std::to_string(style->id()) : "-"; }

    void dumpStaticObject(const char* kind, TDFDBObject* object, std::string& out)
    {
        out += std::string("  ") + kind + " " + std::to_string(object->id_) + " " + quoted(object->name_);
        if (object->style_)
            out += " style=" + styleId(object->style_);
        if (object->source_line_ != 0)
            out += " line=" + std::to_string(object->source_line_);
        if (!object->source_link_text_.isNull())
            out += " link=" + quoted(object->source_link_text_);
    }

    void dumpBlock(TDFDefinitionBlock* block, std::string& out)
    {
        out += "block [";
        const int length = block->tcf_link_ ? block->tcf_link_->idLength() : 0;
        for (int i = 0; i < length; ++i)
            out += (i ? " " : "") + std::to_string(block->id(i));
        out += "] tcf=" + (block->tcf_link_ ? block->tcf_link_->name().toStdString() : std::string("-"));
        out += " messages=" + std::to_string(block->message_count_);
        if (TDFDBSource* source = block->source_)
            out += " source=" + quoted(source->source_file_) + " " + std::to_string(source->date_)
                + (source->type_ == TDFDBSource::XRD ? " xrd" : " txt");
        out += "\n";
        block->db_instances_.forEach([&out](TDFDBInstance* instance) {
            dumpStaticObject("instance", instance, out);
            out += " type="
                + (instance->instance_type_ ? instance->instance_type_->name().toStdString() : "-");
            if (instance->super_instance_)
                out += " super=" + std::to_string(instance->super_instance_->id_)
                    + quoted(instance->super_instance_->name_);
            out += "\n";
        });
        // Messages live in a hash table: show them by id.
        for (TDFDBMessage* message : block->messagesById()) {
            dumpStaticObject("message", message, out);
            out += "\n";
        }
        block->db_texts_.forEach([&out](TDFDBText* text) {
            dumpStaticObject("text", text, out);
            out += "\n";
        });
    }

} // namespace

std::string quoted(const QString& text) { return text.isNull() ? "null" : "\"" + text.toStdString() + "\""; }

ReaderHarness::ReaderHarness(const char* config)
    : list(loadConfig(config, reports_))
    , reader(list)
{
    reader.setTDFFileName("t.tdf");
}

ReaderHarness::~ReaderHarness()
{
    // The reader's objects point into the configurations: free them first.
    reader.reset(false);
    delete list;
}

std::string dumpBlocks(const TDF& reader)
{
    std::string out;
    // The list runs from the newest block; walk it backwards.
    if (TDFDefinitionBlockList::Node* last = reader.definition_blocks_.last()) {
        TDFDefinitionBlockList::Node* node = last;
        do {
            dumpBlock(node->value, out);
            node = node->prev;
        } while (node != last);
    }
    return out;
}

std::string objectHead(const TDFObject* object)
{
    std::string out = tdfObjectKindName(object->type_).toStdString() + " t=" + std::to_string(object->time_);
    if (!object->name_.isNull())
        out += " name=" + quoted(object->name_);
    if (object->style_)
        out += " style=" + styleId(object->style_);
    if (!object->link_.isNull())
        out += " link=" + quoted(object->link_);
    return out;
}

std::string dumpObjects(const TDF& reader)
{
    std::string out;
    reader.objects_.forEach([&out](TDFObject* object) {
        out += objectHead(object);
        if (TDFAction* action = object->toAction()) {
            if (action->text_)
                out += " text=" + std::to_string(action->text_->id_);
            out += " instance="
                + (action->instance_ ? std::to_string(action->instance_->id_) : std::string("world"));
        }
        out += "\n";
    });
    return out;
}

std::string traceRowName(const ::testing::TestParamInfo<TraceRow>& info) { return info.param.name; }

void expectTrace(const TraceRow& row)
{
    ReaderHarness harness;
    harness.feed(row.trace);
    EXPECT_EQ(harness.reports(), row.reports);
    if (row.blocks) {
        EXPECT_EQ(dumpBlocks(harness.reader), row.blocks);
    }
    if (row.objects) {
        EXPECT_EQ(dumpObjects(harness.reader), row.objects);
    }
}

} // namespace readertest
