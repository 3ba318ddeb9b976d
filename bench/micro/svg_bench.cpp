// Micro-benchmarks of the SVG writer: laid-out pages of a generated trace written to a null device and to
// files.
#include "micro_support.h"

#include "renderlayout.h"
#include "svgwriter.h"
#include "textmeasurer.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <vector>

namespace {

// The pages of a trace of the drawing benchmark's shape, laid out once
// with the deterministic measurer, so that only their writing is timed: a
// few, so that they stay in the caches as a page just laid out does. The
// reader stays, as the pages' styles are its configuration's.
const std::vector<RenderPage>& pages()
{
    static const std::vector<RenderPage> laidOut = [] {
        auto* bench = new BenchReader(EXAMPLES_DIR "/uml.tcf");
        bench->feed(generatedTrace(12000));
        static const FixedTextMeasurer measurer;
        const RenderLayout layout(bench->reader(), measurer, RenderOptions());
        std::vector<RenderPage> result(size_t(layout.pageCount()));
        for (size_t n = 0; n < result.size(); ++n)
            layout.layoutPage(int(n), result[n]);
        return result;
    }();
    return laidOut;
}

// A device that counts the bytes written and keeps none.
class CountingDevice : public QIODevice {
public:
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        written += size;
        return size;
    }
};

// Every page written in turn, to a device that keeps nothing.
void BM_SvgWritePages(benchmark::State& state)
{
    const std::vector<RenderPage>& all = pages();
    CountingDevice null;
    for (auto _ : state)
        for (const RenderPage& page : all)
            benchmark::DoNotOptimize(SvgWriter::writePage(page, null));
    state.SetBytesProcessed(null.written);
    state.counters["pages"] = double(all.size());
}
BENCHMARK(BM_SvgWritePages)->Unit(benchmark::kMillisecond);

// Every page written to a file of its own, as `tdf render` writes them.
void BM_SvgWriteFiles(benchmark::State& state)
{
    const std::vector<RenderPage>& all = pages();
    QTemporaryDir folder;
    qint64 written = 0;
    for (auto _ : state) {
        for (size_t n = 0; n < all.size(); ++n) {
            QFile out(folder.filePath(QString("page-%1.svg").arg(n)));
            benchmark::DoNotOptimize(
                out.open(QIODevice::WriteOnly | QIODevice::Truncate) && SvgWriter::writePage(all[n], out));
            written += out.size();
        }
    }
    state.SetBytesProcessed(written);
}
BENCHMARK(BM_SvgWriteFiles)->Unit(benchmark::kMillisecond);

} // namespace
