// Helpers for the reader tests.
#include "reader_support.h"

#include "style.h"
#include "tdfdump.h"
#include "tdfdumprecord.h"
#include "tdfmodel.h"

#include "../common/configuration_support.h"

#include <QBuffer>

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

namespace {

    void addStyle(TDFDumpRecord& record, const char* key, Style* style)
    {
        if (style)
            record.addSigned(key, style->id());
        else
            record.addNull(key);
    }

    // The facts the reader's tests check that the documented dump leaves
    // out: an object's own name, link and style where its accessors show
    // others, its heap size and thread record, an instance without an
    // activation record, a call whose message is not listed yet.
    void addReaderFacts(const TDFDump& dump, TDFObject* object, TDFDumpRecord& record)
    {
        auto same = [](const QString& a, const QString& b) { return a == b && a.isNull() == b.isNull(); };
        if (!same(object->name_, object->name()))
            record.addString("own_name", object->name_);
        if (!same(object->link_, object->link()))
            record.addString("own_link", object->link_);
        if (object->style_ != object->style())
            addStyle(record, "own_style", object->style_);
        if (object->heap_size_)
            record.addNumber("heap", object->heap_size_);
        TDFThreadInfoList::Node* info = nullptr;
        if (TDFMessage* message = object->toMessage())
            info = message->thread_info_;
        if (TDFMessageReturn* ret = object->toMessageReturn())
            info = ret->thread_info_;
        if (info)
            record.addRef("info", dump.indexOf(info->value));
        if (TDFInstance* instance = object->toInstance())
            if (!instance->activations_)
                record.addWord("activation_record", "none");
        if (TDFMessageCall* call = object->toMessageCall())
            if (call->message_ && dump.indexOf(call->message_) < 0)
                record.addWord("message_listed", "no");
    }

    // A static object's own style where its accessor shows another, and
    // its line and link text, which the dump shows only as the link they
    // make with the block's source.
    void addStaticFacts(const TDFDump&, TDFDBObject* object, TDFDumpRecord& record)
    {
        if (object->style_ != object->style())
            addStyle(record, "own_style", object->style_);
        if (object->source_line_ != 0)
            record.addNumber("line", object->source_line_);
        if (!object->source_link_text_.isNull())
            record.addString("link_text", object->source_link_text_);
    }

    // The library dump of what `reader` holds, with the facts above.
    std::string readerDump(const TDF& reader)
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        TDFDump dump(&out, TDFDump::TEXT);
        dump.add_fields_ = addReaderFacts;
        dump.add_static_fields_ = addStaticFacts;
        dump.addTrace(reader);
        EXPECT_TRUE(dump.finish(reader));
        return out.data().toStdString();
    }

    const std::string TRACE_LINE = "trace 1\n";

} // namespace

std::string dumpBlocks(const TDF& reader)
{
    const std::string dump = readerDump(reader);
    return dump.substr(0, dump.find(TRACE_LINE));
}

std::string dumpObjects(const TDF& reader)
{
    const std::string dump = readerDump(reader);
    return dump.substr(dump.find(TRACE_LINE) + TRACE_LINE.size());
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
