// Character classes of resource text, shared by its reader and writer.
#ifndef WCET_HOST_QARESTEXTSYNTAX_H
#define WCET_HOST_QARESTEXTSYNTAX_H

#include <cstring>

namespace QAResText {

inline bool isTagStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

inline bool isTagChar(char c) { return isTagStart(c) || (c >= '0' && c <= '9'); }

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// True for "true" and "false", which read as booleans, not identifiers.
inline bool isBooleanWord(const char* word, size_t length)
{
    return (length == 4 && std::memcmp(word, "true", 4) == 0)
        || (length == 5 && std::memcmp(word, "false", 5) == 0);
}

} // namespace QAResText

#endif
