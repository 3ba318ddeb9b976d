// TDFRecentStrings: the texts of recently read quoted strings, shared by the strings that repeat them.
#ifndef WCET_TDF_TDF_RECENTSTRINGS_H
#define WCET_TDF_TDF_RECENTSTRINGS_H

#include <QString>

#include <cstring>

/// A small table of the last quoted strings read, keyed by their bytes as
/// they stand in the line (escapes included). A trace repeats its names and
/// notes by the thousand: a repeated text takes the shared buffer of the one
/// read before instead of decoding and allocating its own, which saves the
/// time and the memory of every copy. Short strings only; a string whose
/// slot another one took is decoded again.
class TDFRecentStrings {
public:
    /// The longest string, in bytes, that is kept.
    static const int LONGEST = 48;

    /// The text kept for the `length` bytes at `bytes`, or null when those
    /// bytes were not read lately (or are too long to be kept).
    const QString* find(const char* bytes, long length) const
    {
        if (length > LONGEST)
            return nullptr;
        const Entry& entry = entries_[slot(bytes, length)];
        if (entry.length != length || std::memcmp(entry.bytes, bytes, static_cast<size_t>(length)) != 0)
            return nullptr;
        return &entry.text;
    }

    /// Keeps `text` as the text of the `length` bytes at `bytes`, in place
    /// of the string that had its slot; too long a string is not kept.
    void keep(const char* bytes, long length, const QString& text)
    {
        if (length > LONGEST)
            return;
        Entry& entry = entries_[slot(bytes, length)];
        std::memcpy(entry.bytes, bytes, static_cast<size_t>(length));
        entry.length = length;
        entry.text = text;
    }

private:
    static const unsigned SLOTS = 64;

    struct Entry {
        long length = -1; // no string yet
        char bytes[LONGEST];
        QString text;
    };

    // FNV-1a over the bytes and the length.
    static unsigned slot(const char* bytes, long length)
    {
        unsigned hash = 2166136261u ^ static_cast<unsigned>(length);
        for (long i = 0; i < length; ++i)
            hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
        return (hash ^ (hash >> 16)) % SLOTS;
    }

    Entry entries_[SLOTS];
};

#endif
