// The writer on a C file: the bytes a stream gets, gathered in pieces, and a failed write told by flush.
#include "model_compare_support.h"

#include "tdfwrt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

using namespace writertest;

// Deleter for the File handle below. A unique_ptr skips its deleter when it holds null, so a
// failed open ends at the test's ASSERT_TRUE and never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<FILE, FileCloser> File;

std::string contentOf(FILE* file)
{
    std::string content;
    // The stream was last written to. C requires a flush or a repositioning before the same stream
    // is read, and rewind is that as well as the way back to the first byte.
    std::rewind(file);
    char chunk[65536];
    size_t size;
    while ((size = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, size);
    return content;
}

// Enough messages with names to escape that their writing fills more than one piece.
std::string manyMessages()
{
    std::string text
        = "DB \"uml\"\nID 1 2\nIN \"task\" 1 \"Main\"\nIN \"object\" 2 \"Obj\"\nMS 10 \"start\"\nED\n"
          "SF 1 1 2\nTM 5\nNI 1 1\nNI 2 2\nCI 1\n";
    // The running number makes each name different, so a piece lost, doubled or out of order would
    // show in the comparison.
    for (int i = 0; i < 60000; ++i)
        text += "ME 10 2 \"say \\\"\xc3\xa9\\\" " + std::to_string(i) + "\"\nMR 10\n";
    return text;
}

TEST(WriterOnAFile, WritesTheBytesAStreamGets)
{
    std::unique_ptr<TCFList> list(loadConfiguration(EXAMPLES_DIR "/uml.tcf"));
    ASSERT_TRUE(list);
    ReportCatcher reports;
    TDF reader(list.get());
    feedLines(reader, manyMessages());
    ASSERT_EQ(reports.text(), "");
    std::ostringstream stream;
    TDFWriter onStream(stream);
    onStream.setWriteTimes(true);
    onStream.writeTrace(reader);

    File file(std::tmpfile());
    ASSERT_TRUE(file);
    {
        TDFWriter onFile(file.get());
        onFile.setWriteTimes(true);
        onFile.writeTrace(reader);
        EXPECT_TRUE(onFile.flush());
    }
    // Guards the premise: with 2 MiB (2097152 bytes) or less, the gathering in pieces might not be
    // exercised.
    EXPECT_GT(stream.str().size(), size_t(2 << 20));
    EXPECT_EQ(contentOf(file.get()), stream.str());
}

TEST(WriterOnAFile, KeepsARecordLongerThanAPieceWhole)
{
    File file(std::tmpfile());
    ASSERT_TRUE(file);
    TDFObject object;
    object.link_ = QString(3 << 20, QLatin1Char('x'));
    {
        // No flush is called here. The file is read after this scope ends, so what the writer
        // still holds must reach it by the destructor. The short numbers on both sides show that
        // the long record keeps its place.
        TDFWriter writer(file.get());
        writer.writeHexa(1);
        writer.writeLink(&object);
        writer.writeHexa(10485760);
    }
    EXPECT_EQ(contentOf(file.get()), "1LK \"" + std::string(3 << 20, 'x') + "\"\n0a00000h");
}

TEST(WriterOnAFile, FlushTellsThatAWriteFailed)
{
    // Opening /dev/full succeeds on Linux, but writes to it fail for lack of space, so the error
    // comes up only once buffered bytes are pushed out.
    File full(std::fopen("/dev/full", "w"));
    ASSERT_TRUE(full);
    TDFWriter writer(full.get());
    TDFObject object;
    object.link_ = QStringLiteral("a.c:1");
    writer.writeLink(&object);
    EXPECT_FALSE(writer.flush());
    EXPECT_FALSE(writer.flush()) << "what was lost stays lost";

    std::ostringstream stream;
    EXPECT_TRUE(TDFWriter(stream).flush());
}

} // namespace
