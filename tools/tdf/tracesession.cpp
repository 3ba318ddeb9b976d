// Loading configurations and feeding trace files to one reader.
#include "tracesession.h"

#include "error.h"
#include "progress.h"
#include "qarestext.h"
#include "tcfloader.h"
#include "tdf.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The reader's line buffer size: a longer line is read in pieces of this size.
const int lineBufferSize = 64000;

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
    reader_.reset();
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
    return parsed;
}

bool TraceSession::readFiles(const QStringList& files)
{
    bool opened = true;
    for (const QString& name : files) {
        if (name == "-") {
            readStream("<stdin>", stdin, 0);
            continue;
        }
        std::FILE* file = std::fopen(QFile::encodeName(name).constData(), "r");
        if (!file) {
            // Let the reader report it exactly as it reports any file it cannot open.
            reader_->readFile(name);
            opened = false;
            continue;
        }
        readStream(name, file, QFileInfo(name).size());
        std::fclose(file);
    }
    endTrace();
    return opened;
}

void TraceSession::readStream(const QString& name, std::FILE* file, long long size)
{
    // The same pieces, file name and line numbers as TDF::readFile, with a
    // look at each line first: an "NT" read in normal mode is about to
    // destroy the trace read so far.
    TDF& reader = *reader_;
    reader.setTDFFileName(name);
    ReadProgress progress(name, size);
    static char buffer[lineBufferSize];
    while (std::fgets(buffer, lineBufferSize, file)) {
        if (buffer[0] == 'N' && buffer[1] == 'T' && !reader.in_action_block_ && !reader.in_definition_block_)
            endTrace();
        reader.read(buffer, nullptr, nullptr);
        progress.update(file);
    }
    progress.finish();
}

void TraceSession::endTrace()
{
    ++trace_count_;
    if (onTraceEnd)
        onTraceEnd(*reader_);
}
