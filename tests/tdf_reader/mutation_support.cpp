// Deterministic mutations of trace files.
#include "mutation_support.h"

namespace mutationtest {

namespace {

    // Opcodes of every mode, the ignored ones, and a few the reader does not know.
    const char* const OPCODES[]
        = { "AC", "BA", "CI", "CS", "DA", "DB", "DI", "EA", "ED", "ET", "GA", "GL", "GS", "HS", "ID", "IN",
              "LE", "LK", "LS", "MC", "ME", "MR", "MS", "NI", "NO", "NT", "SA", "SF", "SI", "SO", "ST", "SY",
              "TI", "TM", "TS", "TU", "TX", "OT", "US", "CA", "QA", "VG", "td", "tdp", "XX", "M", "" };

    // Fields that stress the number and string readers and the id lookups.
    const char* const FIELDS[] = { "0", "1", "2", "3", "4", "5", "7", "10", "11", "12", "13", "15", "16",
        "20", "21", "100", "101", "102", "200", "4294967295", "4294967296", "9999999999", "99999999999",
        "0000000000000001", "ffh", "hff", "FFFFFFFFh", "123456789h", "h", "1h2", "hh", "ff", "12,", "-1",
        "\"\"", "\"main\"", "\"uml\"", "\"sdl\"", "\"task\"", "\"object\"", "\"Class\"", "\"a\\\"b\"",
        "\"unterminated", "\"ends in backslash\\", "\"\\\\\"", "\"\xff\xfe\"", "\"\xc3\"", "\"\xc0\x80\"",
        "\"\xed\xa0\x80\"", "\"%1 %2 %n\"", "\"txt\"", "\"xrd\"", "\x01", "\"\t\"", "\"UTF-16\"",
        "\"UTF-32BE\"", "\"Shift_JIS\"", "\"ISO-2022-JP\"", "\"ISO-8859-1\"", "\"Big5\"", "\"\x82\xa0\"",
        "\"\x1b$B\"", "18446744073709551615", "ffffffffh" };

    // The plain space fills three of the seven slots, so it is drawn more often than the other
    // separators. The empty one glues neighbours together: "1" and "2" become the single field
    // "12".
    const char* const SEPARATORS[] = { " ", " ", " ", "\t", "  ", "", "\r" };

    // Taking the array by reference lets the compiler deduce N, so a table can grow without a
    // separate count. The distribution includes both ends, hence N - 1.
    template <class T, size_t N> const T& pick(const T (&items)[N], std::mt19937& random)
    {
        return items[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
    }

    // Gives a value from 0 to bound - 1. A bound of 1 or less yields 0 without drawing from the
    // generator, so for an empty container the result is a valid insert position but not a valid
    // index.
    int below(std::mt19937& random, int bound)
    {
        return bound <= 1 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(random);
    }

    // A byte that hurts: NUL, a quote, a backslash, white space, high bytes.
    char nastyByte(std::mt19937& random)
    {
        static const char bytes[]
            = { '\0', '"', '\\', ' ', '\t', '\r', '\n', 'h', '9', '\x80', '\xc3', '\xff', '\xfe', '\x7f' };
        // One time in three any of the 256 byte values, otherwise one from the list.
        return below(random, 3) == 0 ? char(below(random, 256)) : pick(bytes, random);
    }

    // A line longer than the reader's buffer, made of a record start and filler.
    std::string longLine(std::mt19937& random)
    {
        static const char* const starts[]
            = { "NO \"", "AC \"", "ME 10 2 \"", "TU \"", "XX", "LK \"", "NI 1 1 \"" };
        std::string line = pick(starts, random);
        // Between 64000 and 72999 filler characters, so even the shortest line exceeds the
        // reader's 64,000-byte buffer.
        line.append(64000 + below(random, 9000), below(random, 2) ? 'x' : '\\');
        // Without this quote, a string opened by the record start is still open when the line
        // ends.
        if (below(random, 2))
            line += "\"";
        return line + "\n";
    }

} // namespace

// Keeping the newlines makes joinLines restore the text exactly. "a\nb" gives "a\n" and "b"; empty
// text gives no lines, and a final newline adds no empty line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // One past the newline, so start moves forward in every round and the loop ends.
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

// Appends 0 to 6 separator and field pairs to an opcode. "NO", " ", "1", "", "2" gives "NO 12\n".
// The tables hold C strings, so a NUL byte can only come from nastyByte.
std::string randomRecord(std::mt19937& random)
{
    std::string record = pick(OPCODES, random);
    const int fields = below(random, 7);
    for (int i = 0; i < fields; ++i) {
        record += pick(SEPARATORS, random);
        record += pick(FIELDS, random);
    }
    return record + "\n";
}

// Works in place, and each mutation acts on the result of the ones before it.
void mutate(
    std::vector<std::string>& lines, const std::vector<std::string>& donor, int count, std::mt19937& random)
{
    for (int i = 0; i < count; ++i) {
        // Read again in each round because earlier mutations add and remove lines.
        const int size = static_cast<int>(lines.size());
        const int at = below(random, size);
        const int kind = below(random, 12);
        // Kinds 0 to 5 access lines[at], which does not exist in an empty list, so a random record
        // takes their place. The higher kinds only insert, and position 0 is valid for that.
        if (size == 0 && kind < 6) {
            lines.push_back(randomRecord(random));
            continue;
        }
        switch (kind) {
        case 0:
            lines.erase(lines.begin() + at);
            break;
        case 1:
            // The inserted value is an element of the same vector; this overload of insert has to
            // handle that, so no copy is made first.
            lines.insert(lines.begin() + at, lines[at]);
            break;
        case 2:
            // Both positions may be equal, which leaves the list as it was.
            std::swap(lines[at], lines[below(random, size)]);
            break;
        case 3: {
            std::string& line = lines[at];
            // An earlier cut can leave a line with no characters, and then there is no byte to
            // overwrite.
            if (!line.empty())
                line[below(random, static_cast<int>(line.size()))] = nastyByte(random);
            break;
        }
        case 4: {
            std::string& line = lines[at];
            // The + 1 allows the full length, which changes nothing. Any shorter cut drops the
            // final newline, so the rest runs into the next line once joined: "NO 1\n" cut to 3
            // leaves "NO ".
            line.resize(below(random, static_cast<int>(line.size()) + 1));
            break;
        }
        case 5: {
            std::string& line = lines[at];
            // The position may be after the newline, which puts the byte at the front of the next
            // line when joined.
            line.insert(below(random, static_cast<int>(line.size()) + 1), 1, nastyByte(random));
            break;
        }
        case 6:
        case 7:
            lines.insert(lines.begin() + at, randomRecord(random));
            break;
        case 8:
            lines.insert(lines.begin() + at, below(random, 4) ? "NT\n" : "NT 1 2 \"x\"\n");
            break;
        case 9: {
            // These go in at any position, so blocks can open inside others, close without an
            // opening or stay open.
            static const char* const frames[] = { "DB \"uml\"\n", "DB \"sdl\"\n", "DB \"none\"\n", "ED\n",
                "BA \"x\" 0\n", "EA\n", "SF 1 1\n", "SF 9 1 2\n", "CS 1\n", "CS 9\n" };
            lines.insert(lines.begin() + at, pick(frames, random));
            break;
        }
        case 10:
            lines.insert(lines.begin() + at, longLine(random));
            break;
        // Only kind 11 is left. With an empty donor this round changes nothing.
        default:
            if (!donor.empty())
                lines.insert(lines.begin() + at, donor[below(random, static_cast<int>(donor.size()))]);
            break;
        }
    }
}

} // namespace mutationtest
