// Loading configurations and feeding trace files to one reader.
#include "tracesession.h"

#include "error.h"
#include "progress.h"
#include "qarestext.h"
#include "sanitized.h"
#include "tcfloader.h"
#include "tdf.h"
#include "tdflinesource.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Moves every configuration of `from` to the end of `to`, keeping their order.
void takeConfigurations(TCFList* to, TCFList* from)
{
    while (from->head) {
        to->append(from->head->value);
        from->unlink(from->head);
    }
}

} // namespace

TraceSession::TraceSession() = default;

TraceSession::~TraceSession()
{
#if WCET_SANITIZED
    // Under the sanitizers the model is freed, so that they still see every
    // leak and every use after free in it.
    reader_.reset();
#else
    // The command ends the process right after its session: freeing the last
    // trace's objects one by one would only take time (several per cent of a
    // check), and the reader holds nothing but memory (no file, no output),
    // so the system takes it back.
    static_cast<void>(reader_.release());
#endif
    delete configurations_;
}

QByteArray TraceSession::builtInConfiguration()
{
    QFile file(":/tdf/default.tcf");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

bool TraceSession::loadConfigurations(const QStringList& files)
{
    configurations_ = new TCFList;
    bool parsed = true;
    auto load = [&](QARes* tree) {
        if (TCFList* loaded = readTCFFromResources(tree, nullptr)) {
            takeConfigurations(configurations_, loaded);
            delete loaded;
        }
        delete tree;
    };
    if (files.isEmpty()) {
        bool ok = false;
        QARes* tree = QAResText::parse(builtInConfiguration(), "<built-in>", &ok);
        parsed = ok;
        load(tree);
    }
    for (const QString& file : files) {
        bool ok = false;
        QARes* tree = QAResText::parseFile(file, &ok);
        if (!ok) {
            parsed = false;
            continue;
        }
        load(tree);
    }
    reader_.reset(new TDF(configurations_));
    // An "NT" is about to destroy the trace read so far: let the command see it first.
    reader_->on_trace_end_ = [this](TDF&) { endTrace(); };
    return parsed;
}

bool TraceSession::readFiles(const QStringList& files)
{
    bool opened = true;
    for (const QString& name : files) {
        if (name == "-") {
            TDFLineSource source(stdin);
            readSource(source, "<stdin>", 0);
            continue;
        }
        TDFLineSource source(name);
        if (!source.isOpen()) {
            // Let the reader report it exactly as it reports any file it cannot open.
            reader_->readFile(name);
            opened = false;
            continue;
        }
        readSource(source, name, QFileInfo(name).size());
    }
    files_read_ = true;
    endTrace();
    return opened;
}

void TraceSession::readSource(TDFLineSource& source, const QString& name, long long size)
{
    ReadProgress progress(name, size);
    // Without a progress line the reader is not called back after every line.
    std::function<void()> afterLine;
    if (progress.enabled())
        afterLine = [&] { progress.update(source); };
    reader_->readLines(source, name, afterLine);
    progress.finish();
}

void TraceSession::endTrace()
{
    ++trace_count_;
    if (onTraceEnd)
        onTraceEnd(*reader_);
}
