// TDFLineSource: lines and pieces of files and open streams, their numbers and positions.
#include "reader_support.h"

#include "tdflinesource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace readertest;

namespace {

// What a source yields: each piece with its line number and the position after it.
struct Piece {
    std::string text;
    unsigned long line;
    // Byte offset in the file just behind this piece, so it includes the newline if the piece has
    // one.
    long long position;

    bool operator==(const Piece& other) const
    {
        return text == other.text && line == other.line && position == other.position;
    }
};

// GoogleTest finds this by its name and argument type when a comparison fails. Just the first 20
// bytes are shown, since a full piece would flood the log.
void PrintTo(const Piece& piece, std::ostream* out)
{
    *out << piece.line << "@" << piece.position << ":" << piece.text.size() << " bytes \""
         << piece.text.substr(0, 20) << "\"";
}

// Reads the source to its end. Each piece is copied into a string before the next call, and its
// number and position are asked for after next() has returned, so they belong to that piece.
std::vector<Piece> drain(TDFLineSource& source)
{
    std::vector<Piece> pieces;
    while (const char* line = source.next())
        pieces.push_back({ line, source.lineNumber(), source.position() });
    return pieces;
}

// The longest text one piece can hold: 4 characters of record and blanks up to PIECE_SIZE - 1. It
// must be defined above the table, whose initialisers copy it.
const std::string FULL_PIECE = "TM 7" + std::string(TDFLineSource::PIECE_SIZE - 1 - 4, ' ');

struct SourceRow {
    const char* name;
    std::string content;
    std::vector<Piece> pieces;
};

std::string sourceRowName(const ::testing::TestParamInfo<SourceRow>& info) { return info.param.name; }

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

class LineSourceTest : public ::testing::TestWithParam<SourceRow> {
protected:
    // Puts the content into a file in the test's own directory. The QFile closes on return, so
    // everything is written before a source opens the path.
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

TEST_P(LineSourceTest, FileYieldsPiecesWithNumbersAndPositions)
{
    TDFLineSource source(write(GetParam().content));
    ASSERT_TRUE(source.isOpen());
    EXPECT_EQ(source.lineNumber(), 0u);
    EXPECT_EQ(drain(source), GetParam().pieces);
    // Asking again after the end gives null again.
    EXPECT_EQ(source.next(), nullptr);
}

TEST_P(LineSourceTest, OpenStreamYieldsTheSameAndStaysOpen)
{
    std::FILE* stream = std::fopen(write(GetParam().content).toLocal8Bit().constData(), "r");
    ASSERT_NE(stream, nullptr);
    {
        // The inner scope destroys the source first, so the calls below show that its destructor
        // left the stream open.
        TDFLineSource source(stream);
        EXPECT_EQ(drain(source), GetParam().pieces);
    }
    // Still ours to use and close.
    EXPECT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fclose(stream), 0);
}

INSTANTIATE_TEST_SUITE_P(Contents, LineSourceTest, ::testing::ValuesIn(SOURCE_ROWS), sourceRowName);

TEST(LineSource, MissingFileIsNotOpenAndYieldsNothing)
{
    QTemporaryDir dir;
    TDFLineSource source(dir.path() + "/missing.tdf");
    EXPECT_FALSE(source.isOpen());
    EXPECT_EQ(source.next(), nullptr);
    EXPECT_EQ(source.lineNumber(), 0u);
    // With no file there is no offset, and -1 can't be confused with the start of a file.
    EXPECT_EQ(source.position(), -1);
}

TEST(LineSource, ReaderReadsAnOpenStreamUnderItsDisplayName)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/piped.tdf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TM 5\nZZ\nTM 9\n" + QByteArray(FULL_PIECE.c_str()) + "QQ\n");
    // Closing flushes the text, which fopen below would otherwise not be sure to see.
    file.close();

    ReaderHarness harness;
    // One line under the harness's own file name comes first, so that a count which did not
    // restart would show in the numbers below.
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
    EXPECT_EQ(harness.reader.time_, 7u);
}

} // namespace
