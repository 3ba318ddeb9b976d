// TDFLineSource: lines and pieces of files and open streams, their numbers and positions.
#include "reader_support.h"

#include "tdflinesource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace readertest;

namespace {

// What a source yields: each piece with its line number and the position after it.
struct Piece {
    // Built from a C string, so it ends at the first zero byte even when the line goes on; the
    // position still counts the bytes after it.
    std::string text;
    unsigned long line;
    // Bytes from the start of the file, or -1 where the input can't tell, as with a pipe.
    long long position;

    bool operator==(const Piece& other) const
    {
        return text == other.text && line == other.line && position == other.position;
    }
};

// gtest finds this by argument-dependent lookup, so it must stay in Piece's namespace. The text is
// cut to 20 bytes because a piece can be almost 64000 long.
void PrintTo(const Piece& piece, std::ostream* out)
{
    *out << piece.line << "@" << piece.position << ":" << piece.text.size() << " bytes \""
         << piece.text.substr(0, 20) << "\"";
}

// Copies the text before asking for the next piece, so no pointer from next() is used after a
// later call. Number and position are read after next() and so belong to the piece just returned.
std::vector<Piece> drain(TDFLineSource& source)
{
    std::vector<Piece> pieces;
    while (const char* line = source.next())
        pieces.push_back({ line, source.lineNumber(), source.position() });
    return pieces;
}

// The longest text a piece can hold: PIECE_SIZE less one byte for the terminating zero, with 4 of
// the bytes taken by "TM 7". It is still a valid record, as the spaces are just white space.
const std::string FULL_PIECE = "TM 7" + std::string(TDFLineSource::PIECE_SIZE - 1 - 4, ' ');

struct SourceRow {
    const char* name;
    std::string content;
    std::vector<Piece> pieces;
};

template <typename Row> std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

// Numbers count pieces, not newlines: the long line takes 1, 2 and 3, and "QQ" after it is 4. Its
// positions are 63999, then 2 * 63999 = 127998, then 3 more bytes for "ZZ" and its newline. A line
// that fills the piece exactly leaves its newline to be a piece of its own.
const SourceRow SOURCE_ROWS[] = {
    { "Empty", "", {} },
    { "LinesKeepTheirNewlines", "NI 1 5\n\nME 2 5\n",
        { { "NI 1 5\n", 1, 7 }, { "\n", 2, 8 }, { "ME 2 5\n", 3, 15 } } },
    { "LastLineWithoutNewline", "TM 1\nTM 2", { { "TM 1\n", 1, 5 }, { "TM 2", 2, 9 } } },
    { "LineFillingThePieceExactly", FULL_PIECE + "\n", { { FULL_PIECE, 1, 63999 }, { "\n", 2, 64000 } } },
    { "LongLineInPieces", FULL_PIECE + FULL_PIECE + "ZZ\nQQ\n",
        { { FULL_PIECE, 1, 63999 }, { FULL_PIECE, 2, 127998 }, { "ZZ\n", 3, 128001 },
            { "QQ\n", 4, 128004 } } },
};

// A temporary folder to write the inputs in.
class LineSourceFiles : public ::testing::Test {
protected:
    // The path is the same on each call and WriteOnly truncates, so a second write replaces the
    // first. The local QFile is closed on return, so the content is on disk before the caller
    // opens it.
    QString write(const std::string& content)
    {
        const QString path = dir_.path() + "/lines.tdf";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), qint64(content.size()));
        return path;
    }
    QTemporaryDir dir_;
};

class LineSourceTest : public LineSourceFiles, public ::testing::WithParamInterface<SourceRow> { };

TEST_P(LineSourceTest, FileYieldsPiecesWithNumbersAndPositions)
{
    TDFLineSource source(write(GetParam().content));
    ASSERT_TRUE(source.isOpen());
    EXPECT_EQ(source.lineNumber(), 0u);
    EXPECT_EQ(drain(source), GetParam().pieces);
    // Asking again after the end must keep giving null.
    EXPECT_EQ(source.next(), nullptr);
}

TEST_P(LineSourceTest, OpenStreamYieldsTheSameAndStaysOpen)
{
    std::FILE* stream = std::fopen(write(GetParam().content).toLocal8Bit().constData(), "r");
    ASSERT_NE(stream, nullptr);
    {
        // The inner scope destroys the source first, so the checks below also cover what its
        // destructor does to the stream.
        TDFLineSource source(stream);
        EXPECT_EQ(drain(source), GetParam().pieces);
    }
    // Still ours to use and close.
    EXPECT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fclose(stream), 0);
}

INSTANTIATE_TEST_SUITE_P(Contents, LineSourceTest, ::testing::ValuesIn(SOURCE_ROWS), rowName<SourceRow>);

// What reading the same stream with fgets into a PIECE_SIZE buffer yields,
// the behaviour the source keeps while reading in blocks.
std::vector<Piece> fgetsPieces(std::FILE* stream)
{
    std::vector<Piece> pieces;
    std::string buffer(TDFLineSource::PIECE_SIZE, '\0');
    unsigned long line = 0;
    // fgets stores at most PIECE_SIZE - 1 bytes and a zero. For "ME 1\0junk\n" c_str() gives "ME
    // 1", while ftell gives 10, the end of the whole line.
    while (std::fgets(&buffer[0], TDFLineSource::PIECE_SIZE, stream))
        pieces.push_back({ buffer.c_str(), ++line, std::ftell(stream) });
    return pieces;
}

// Lines of every length from 0 to 299 bytes, enough of them to cross the
// boundaries of the blocks the source reads, with a zero byte in every
// seventh line when `zeros` is set.
std::string manyLines(int count, bool zeros)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line = "ME " + std::to_string(i) + std::string(size_t(i % 300), 'x');
        if (zeros && i % 7 == 0)
            line[line.size() / 2] = '\0';
        text += line + "\n";
    }
    return text;
}

// 5 * 64000 + 123 = 320123 letters make five full pieces of 63999 and a sixth of 128 letters and
// the newline. It must stay above the table, which copies it during static initialisation.
const std::string LONG_LINE = std::string(5 * TDFLineSource::PIECE_SIZE + 123, 'L') + "\n";

// An input, and the pieces reading it with fgets yields.
struct ReferenceRow {
    const char* name;
    std::string content;
};

// Literals with a zero byte need their length spelled out, or the string would stop there. The 11
// takes in the literal's own terminating zero, so that input's last line ends in a zero byte and
// no newline. PIECE_SIZE - 2 letters plus a newline just fit in one piece.
const ReferenceRow REFERENCE_ROWS[] = {
    { "ZeroByteEndsTheTextNotTheLine", std::string("ME 1\0junk\nTM 2\n", 15) },
    { "ZeroByteFirst", std::string("\0ME 1\nTM 2", 11) },
    { "ZeroByteInALongLine",
        std::string(70000, 'a') + std::string(1, '\0') + std::string(70000, 'b') + "\nTM 3\n" },
    { "OnlyNewlines", std::string(1000, '\n') },
    { "LineOneByteShortOfThePiece", std::string(TDFLineSource::PIECE_SIZE - 2, 'a') + "\nTM 1\n" },
    { "LinesAcrossBlocks", manyLines(9000, false) },
    { "LinesWithZerosAcrossBlocks", manyLines(9000, true) },
    { "LongLinesAcrossBlocks", manyLines(100, false) + LONG_LINE + LONG_LINE + manyLines(50, false) },
    { "LongLastLineWithoutNewline", manyLines(10, false) + std::string(3 * TDFLineSource::PIECE_SIZE, 'e') },
};

class LineSourceReferenceTest : public LineSourceFiles, public ::testing::WithParamInterface<ReferenceRow> {
protected:
    // Writes the input and reads it with fgets. The stream is closed before the test goes on to
    // write the same path again.
    std::vector<Piece> reference()
    {
        std::FILE* stream = std::fopen(write(GetParam().content).toLocal8Bit().constData(), "r");
        EXPECT_NE(stream, nullptr);
        std::vector<Piece> pieces = fgetsPieces(stream);
        std::fclose(stream);
        return pieces;
    }
};

TEST_P(LineSourceReferenceTest, FileYieldsWhatFgetsYields)
{
    const std::vector<Piece> expected = reference();
    TDFLineSource source(write(GetParam().content));
    EXPECT_EQ(drain(source), expected);
}

TEST_P(LineSourceReferenceTest, PipeFedInSmallWritesYieldsWhatFgetsYields)
{
    std::vector<Piece> expected = reference();
    // A pipe tells no position.
    for (Piece& piece : expected)
        piece.position = -1;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Writes of an odd size, so that reads return lines cut anywhere.
    std::thread writer([&] {
        // The writing needs its own thread: a pipe holds a limited amount, so writing a large
        // input before anyone reads would block for good. Closing the write end afterwards is what
        // lets the reader see the end.
        const std::string& content = GetParam().content;
        for (size_t at = 0; at < content.size(); at += 4093)
            if (::write(ends[1], content.data() + at, std::min<size_t>(4093, content.size() - at)) < 0)
                break;
        ::close(ends[1]);
    });
    // The stream takes over the read end, so the fclose below closes the descriptor as well.
    std::FILE* stream = ::fdopen(ends[0], "r");
    ASSERT_NE(stream, nullptr);
    std::vector<Piece> pieces;
    {
        TDFLineSource source(stream);
        pieces = drain(source);
    }
    // Joined before the read end is closed, since writing to a pipe without a reader raises
    // SIGPIPE.
    writer.join();
    std::fclose(stream);
    EXPECT_EQ(pieces, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, LineSourceReferenceTest, ::testing::ValuesIn(REFERENCE_ROWS), rowName<ReferenceRow>);

// A file that grows after its source was opened, sized to what it held then.
struct GrowthRow {
    const char* name;
    // On disk when the source is opened; the rest is added before the first read.
    std::string before;
    std::string appended;
};

// In the second row "ME 2" has no newline yet, and the appended "5" continues it, so the source
// has to yield one line beginning "ME 25".
const GrowthRow GROWTH_ROWS[] = {
    { "LinesAppendedAfterANewline", "TM 1\n", manyLines(9000, false) },
    { "LineContinuedPastTheFirstSize", "TM 1\nME 2", "5" + LONG_LINE + manyLines(20, false) },
    { "EmptyFileFilledLater", "", manyLines(300, false) },
};

class LineSourceGrowthTest : public LineSourceFiles, public ::testing::WithParamInterface<GrowthRow> { };

TEST_P(LineSourceGrowthTest, FileGrownAfterOpeningYieldsWhatFgetsYieldsOfTheWhole)
{
    const std::string whole = GetParam().before + GetParam().appended;
    std::FILE* stream = std::fopen(write(whole).toLocal8Bit().constData(), "r");
    ASSERT_NE(stream, nullptr);
    const std::vector<Piece> expected = fgetsPieces(stream);
    std::fclose(stream);

    // Cuts the file back to its first part. The source must be opened before the append, or there
    // would be no growth to notice.
    const QString path = write(GetParam().before);
    TDFLineSource source(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(GetParam().appended.data(), qint64(GetParam().appended.size()));
    // Flushes the appended bytes, so they are in the file before the source reads.
    file.close();
    EXPECT_EQ(drain(source), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, LineSourceGrowthTest, ::testing::ValuesIn(GROWTH_ROWS), rowName<GrowthRow>);

TEST(LineSource, StreamIsReadFromWhereItStands)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/lines.tdf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString("TM 1\nTM 2\n" + manyLines(9000, false)));
    file.close();
    std::FILE* stream = std::fopen(path.toLocal8Bit().constData(), "r");
    ASSERT_NE(stream, nullptr);
    // The caller's own read leaves the rest of the file in the stream's buffer.
    char line[100];
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    {
        TDFLineSource source(stream);
        EXPECT_STREQ(source.next(), "TM 2\n");
        // The count belongs to the source and starts at 1, though this is the file's second line.
        // The position is the stream's own: 5 bytes read by the caller and 5 here make 10.
        EXPECT_EQ(source.lineNumber(), 1u);
        EXPECT_EQ(source.position(), 10);
        EXPECT_STREQ(source.next(), "ME 0\n");
    }
    std::fclose(stream);
}

TEST(LineSource, MissingFileIsNotOpenAndYieldsNothing)
{
    QTemporaryDir dir;
    TDFLineSource source(dir.path() + "/missing.tdf");
    EXPECT_FALSE(source.isOpen());
    EXPECT_EQ(source.next(), nullptr);
    EXPECT_EQ(source.lineNumber(), 0u);
    // The same value as for a pipe, so -1 alone doesn't tell that opening failed.
    EXPECT_EQ(source.position(), -1);
}

TEST(LineSource, ReaderReadsAnOpenStreamUnderItsDisplayName)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/piped.tdf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five pieces in four lines: the padded "TM 7" fills the fourth, and "QQ" from the same line
    // becomes the fifth.
    file.write("TM 5\nZZ\nTM 9\n" + QByteArray(FULL_PIECE.c_str()) + "QQ\n");
    file.close();

    ReaderHarness harness;
    // Leaves a report and a line count under the harness's own name, so that the restart under the
    // new name can be seen.
    harness.feed("ZZ\n");
    std::FILE* stream = std::fopen(path.toLocal8Bit().constData(), "r");
    ASSERT_NE(stream, nullptr);
    TDFLineSource source(stream);
    std::vector<unsigned long> seen;
    harness.reader.readLines(source, "<stdin>", [&] { seen.push_back(harness.reader.line_); });
    std::fclose(stream);

    // The line count restarts under the new name; the rest of a long line is a line of its own.
    EXPECT_EQ(harness.reports(),
        "t.tdf:1:unknown opcode or unexpected opcode\n"
        "<stdin>:2:unknown opcode or unexpected opcode\n"
        "<stdin>:5:unknown opcode or unexpected opcode\n");
    EXPECT_EQ(seen, (std::vector<unsigned long> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(harness.reader.file_name_, QString("<stdin>"));
    // Set by the padded "TM 7", which shows that the first part of a cut line is still read as a
    // record.
    EXPECT_EQ(harness.reader.time_, 7u);
}

} // namespace
