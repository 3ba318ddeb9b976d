// Helpers shared by the benchmark programs.
#include "bench_support.h"

#include "qarestext.h"
#include "tcfloader.h"
#include "tdf.h"

#include <cstdio>

// Turns a resource text file into a configuration list and feeds text to a trace reader built on
// that list. The parsed tree is temporary and is deleted on both paths; a null list from a failed
// load is passed on to the reader.
TCFList* loadConfigurations(const std::string& fileName)
{
    bool ok = false;
    QARes* tree = QAResText::parseFile(QString::fromStdString(fileName), &ok);
    if (!ok) {
        delete tree;
        std::fprintf(stderr, "cannot load the configuration %s\n", fileName.c_str());
        return nullptr;
    }
    TCFList* list = readTCFFromResources(tree, nullptr);
    delete tree;
    return list;
}

BenchReader::BenchReader(const std::string& configFile)
    : configurations_(loadConfigurations(configFile))
    , reader_(new TDF(configurations_))
{
}

BenchReader::~BenchReader()
{
    // The reader was built on the raw list pointer, so it goes first.
    reader_.reset();
    delete configurations_;
}

void BenchReader::feed(const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        reader_->read(line.c_str(), nullptr, nullptr);
        start = end;
    }
}
