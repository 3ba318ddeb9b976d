// TDFLineSource: reading a file or stream in pieces of at most PIECE_SIZE bytes.
#include "tdflinesource.h"

// Either constructor leaves one stdio stream and one buffer, which next() refills through fgets,
// overwriting the previous piece.
TDFLineSource::TDFLineSource(const QString& fileName)
    : stream_(std::fopen(fileName.toLocal8Bit().constData(), "r"))
    , owns_stream_(true)
    , buffer_(new char[PIECE_SIZE])
{
}

TDFLineSource::TDFLineSource(std::FILE* stream)
    : stream_(stream)
    , owns_stream_(false)
    , buffer_(new char[PIECE_SIZE])
{
}

TDFLineSource::~TDFLineSource()
{
    // A failed open leaves stream_ null, which fclose must not receive.
    if (owns_stream_ && stream_)
        std::fclose(stream_);
}

const char* TDFLineSource::next()
{
    if (!stream_ || !std::fgets(buffer_.get(), PIECE_SIZE, stream_))
        return nullptr;
    // Counted only after a successful read: a 64000-byte line gives pieces of 63999 and 1, adding
    // two.
    ++line_number_;
    return buffer_.get();
}

long long TDFLineSource::position() const { return stream_ ? std::ftell(stream_) : -1; }
