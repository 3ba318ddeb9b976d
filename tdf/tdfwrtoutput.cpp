// The writer's output: escaping texts into the buffer and handing the bytes on.
#include "tdfwrtoutput.h"

#include "tdfutf8.h"

#include <QString>

namespace {

// A stream gets every record at once: the buffer holds about one.
const size_t STREAM_BUFFER = 4096;

char* escapedAscii(char* out, char c)
{
    if (c == '"' || c == '\\') {
        *out++ = '\\';
        *out++ = c;
    } else if (c == '\n' || c == '\0') {
        *out++ = ' ';
    } else {
        *out++ = c;
    }
    return out;
}

} // namespace

TDFWriterOutput::TDFWriterOutput(std::ostream& out)
    : TDFByteBuffer(STREAM_BUFFER)
    , stream_(&out)
{
}

TDFWriterOutput::TDFWriterOutput(FILE* out)
    // A piece and the longest record that may end it.
    : TDFByteBuffer(2 * FILE_PIECE)
    , file_(out)
{
}

TDFWriterOutput::~TDFWriterOutput() { handOn(); }

void TDFWriterOutput::appendEscaped(const QString& text)
{
    // An escaped ASCII unit takes two bytes, fewer than the most of any unit.
    const ushort* begin = text.utf16();
    char* out = reserve(TDF_UTF8_PER_UNIT * size_t(text.size()));
    commit(tdfEncodeUtf8(begin, begin + text.size(), out, escapedAscii, tdfUtf8QuestionMark));
}

void TDFWriterOutput::handOn()
{
    if (size() == 0)
        return;
    if (stream_)
        stream_->write(data(), std::streamsize(size()));
    else if (!failed_ && std::fwrite(data(), 1, size(), file_) != size())
        failed_ = true;
    clear();
}

bool TDFWriterOutput::flush()
{
    handOn();
    if (file_ && std::fflush(file_) != 0)
        failed_ = true;
    return !failed_;
}
