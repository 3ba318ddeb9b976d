// reads_trace CONFIG TRACE...: loads a configuration and reads the traces
// with one reader, then prints the object count and the diagnostics counts.
#include "error.h"
#include "qarestext.h"
#include "tcfloader.h"
#include "tdf.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    bool parsed = false;
    std::unique_ptr<QARes> resources(QAResText::parseFile(QString::fromLocal8Bit(argv[1]), &parsed));
    if (!parsed)
        return 2;
    std::unique_ptr<TCFList> configurations(readTCFFromResources(resources.get(), nullptr));
    long objects = 0;
    {
        TDF reader(configurations.get());
        for (int i = 2; i < argc; ++i)
            reader.readFile(QString::fromLocal8Bit(argv[i]));
        reader.objects_.forEach([&objects](TDFObject*) { ++objects; });
    }
    std::printf("objects=%ld errors=%d warnings=%d\n", objects, Error::error_count_, Error::warn_count_);
    return 0;
}
