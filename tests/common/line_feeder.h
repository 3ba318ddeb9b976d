// Handing a text to a reader line by line, as the tests of every suite do.
#ifndef WCET_TESTS_COMMON_LINE_FEEDER_H
#define WCET_TESTS_COMMON_LINE_FEEDER_H

#include "tdf.h"

#include <string>
#include <vector>

/// Calls `f` with every line of `text`, each with its newline (a last line
/// without one as it is). The lines are handed in one string, reused, so
/// that a long text costs no allocation per line.
template <class F> void forEachLine(const std::string& text, F f)
{
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        line.assign(text, start, end - start);
        f(static_cast<const std::string&>(line));
        start = end;
    }
}

/// Hands every line of `text` to `reader.read` and returns what each call
/// returned.
inline std::vector<TDFObject*> feedLines(TDF& reader, const std::string& text, bool* modelChanged = nullptr)
{
    std::vector<TDFObject*> results;
    forEachLine(text, [&](const std::string& line) {
        results.push_back(reader.read(line.c_str(), modelChanged, nullptr));
    });
    return results;
}

#endif
