// Reading resource text: a tokenizer and a parser that build the resource tree.
#include "qarestext.h"
#include "qarestextsyntax.h"

#include "error.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>

#include <climits>
#include <string>

using QAResText::isDigit;
using QAResText::isTagChar;
using QAResText::isTagStart;

namespace {

// Groups and lists nest by recursion; hostile input must not exhaust the stack.
const int MAX_DEPTH = 1000;

enum class TokenKind { END, WORD, STRING, INTEGER, PUNCT, OTHER };

struct Token {
    TokenKind kind = TokenKind::END;
    const char* begin = nullptr; // the token's bytes in the text
    int length = 0;
    int line = 0;
    int column = 0;
    QString text; // STRING: the decoded value
    long long integer = 0; // INTEGER: the value, clamped once it leaves int's range
    bool is(char punct) const { return kind == TokenKind::PUNCT && *begin == punct; }
    bool isWord(const char* word) const
    {
        return kind == TokenKind::WORD && std::char_traits<char>::length(word) == size_t(length)
            && std::char_traits<char>::compare(begin, word, length) == 0;
    }
    QByteArray bytes() const { return QByteArray(begin, length); }
};

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Splits the text into tokens, keeping line and column (1-based, columns in
// characters, not bytes) of each token's first character.
class Tokenizer {
public:
    Tokenizer(const QByteArray& text, const QString& fileName)
        : pos_(text.constData())
        , end_(text.constData() + text.size())
        , file_name_(fileName)
    {
        // A byte order mark some editors put in front of UTF-8 files.
        if (end_ - pos_ >= 3 && std::char_traits<char>::compare(pos_, "\xEF\xBB\xBF", 3) == 0)
            pos_ += 3;
    }

    /// Reports `message` at `at` unless an error was reported already.
    void fail(const Token& at, const QString& message)
    {
        if (!failed_)
            Error::error(message, file_name_, at.line, at.column);
        failed_ = true;
    }
    bool failed() const { return failed_; }

    /// Reads the next token into `token`; false after a reported error.
    bool next(Token& token)
    {
        skipSpaceAndComments();
        token.begin = pos_;
        token.line = line_;
        token.column = column_;
        if (pos_ == end_) {
            token.kind = TokenKind::END;
            token.length = 0;
            return true;
        }
        char c = *pos_;
        if (isTagStart(c)) {
            token.kind = TokenKind::WORD;
            while (pos_ != end_ && isTagChar(*pos_))
                advance();
        } else if (isDigit(c) || (c == '-' && pos_ + 1 != end_ && isDigit(pos_[1]))) {
            readInteger(token);
        } else if (c == '"') {
            if (!readString(token))
                return false;
        } else if (c == '=' || c == ';' || c == '{' || c == '}' || c == '(' || c == ')' || c == ',') {
            token.kind = TokenKind::PUNCT;
            advance();
        } else {
            // A character no token starts with; the parser names it in its message.
            token.kind = TokenKind::OTHER;
            for (const char* stop = characterEnd(pos_); pos_ != stop;)
                advance();
        }
        token.length = int(pos_ - token.begin);
        return true;
    }

private:
    // Where the UTF-8 sequence starting at `p` ends.
    const char* characterEnd(const char* p) const
    {
        ++p;
        while (p != end_ && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
            ++p;
        return p;
    }

    void advance()
    {
        if (*pos_ == '\n') {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(*pos_) & 0xC0) != 0x80) {
            ++column_;
        }
        ++pos_;
    }

    void skipSpaceAndComments()
    {
        while (pos_ != end_) {
            char c = *pos_;
            if (c == '#') {
                while (pos_ != end_ && *pos_ != '\n')
                    advance();
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                advance();
            } else {
                return;
            }
        }
    }

    void readInteger(Token& token)
    {
        token.kind = TokenKind::INTEGER;
        bool negative = *pos_ == '-';
        if (negative)
            advance();
        long long value = 0;
        while (pos_ != end_ && isDigit(*pos_)) {
            // Past int's range the value only has to stay out of it.
            if (value <= INT_MAX + 1LL)
                value = value * 10 + (*pos_ - '0');
            advance();
        }
        token.integer = negative ? -value : value;
    }

    bool readString(Token& token)
    {
        token.kind = TokenKind::STRING;
        Token quote = token;
        advance();
        QByteArray bytes;
        for (;;) {
            if (pos_ == end_ || *pos_ == '\n') {
                fail(quote, QCoreApplication::translate("Resource", "Unterminated string"));
                return false;
            }
            char c = *pos_;
            if (c == '"') {
                advance();
                break;
            }
            if (c != '\\') {
                bytes += c;
                advance();
                continue;
            }
            Token escape;
            escape.line = line_;
            escape.column = column_;
            advance();
            if (pos_ == end_ || *pos_ == '\n')
                continue; // reported as an unterminated string
            char e = *pos_;
            if (e == '"' || e == '\\')
                bytes += e;
            else if (e == 'n')
                bytes += '\n';
            else if (e == 't')
                bytes += '\t';
            else {
                //: %1 is the backslash and the character after it, e.g. \q
                fail(escape,
                    QCoreApplication::translate("Resource", "Unknown escape sequence \"%1\" in string")
                        .arg(QString::fromUtf8(pos_ - 1, int(characterEnd(pos_) - pos_) + 1)));
                return false;
            }
            advance();
        }
        // Keep a leading U+FEFF: it is part of the value here, not a byte order mark.
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        token.text = utf8_->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0) {
            fail(quote, QCoreApplication::translate("Resource", "Invalid UTF-8 in string"));
            return false;
        }
        if (token.text.isNull())
            token.text = QLatin1String(""); // "" is an empty string, not a missing one
        return true;
    }

    const char* pos_;
    const char* end_;
    int line_ = 1;
    int column_ = 1;
    QString file_name_;
    QTextCodec* utf8_ = QTextCodec::codecForName("UTF-8");
    bool failed_ = false;
};

// The nodes read so far at one level, in order; frees them unless released.
class Chain {
public:
    Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() { delete first_; }
    void append(QARes* node)
    {
        if (last_)
            last_->link(node);
        else
            first_ = node;
        last_ = node;
    }
    QARes* release()
    {
        QARes* first = first_;
        first_ = last_ = nullptr;
        return first;
    }

private:
    QARes* first_ = nullptr;
    QARes* last_ = nullptr;
};

// Recursive descent over nesting, iteration over siblings.
class Parser {
public:
    Parser(const QByteArray& text, const QString& fileName)
        : tokens_(text, fileName)
        , file_name_(fileName)
    {
    }

    QARes* parse(bool* ok)
    {
        Chain top;
        bool good = advance() && parseEntries(top, nullptr, 0);
        if (ok)
            *ok = good;
        return good ? top.release() : nullptr;
    }

private:
    bool advance()
    {
        if (has_ahead_) {
            current_ = std::move(ahead_);
            has_ahead_ = false;
            return true;
        }
        return tokens_.next(current_);
    }

    const Token* peek()
    {
        if (!has_ahead_) {
            if (!tokens_.next(ahead_))
                return nullptr;
            has_ahead_ = true;
        }
        return &ahead_;
    }

    bool fail(const Token& at, const QString& message)
    {
        tokens_.fail(at, message);
        return false;
    }

    // How a message names the token it found.
    static QString describe(const Token& token)
    {
        switch (token.kind) {
        case TokenKind::END:
            return QCoreApplication::translate("Resource", "end of file");
        case TokenKind::STRING:
            return QCoreApplication::translate("Resource", "a string");
        case TokenKind::OTHER: {
            // Control characters and broken UTF-8 (decoded as U+FFFD) by code.
            QString text = QString::fromUtf8(token.begin, token.length);
            uint code = text.toUcs4().value(0);
            if (QChar::isPrint(code) && code != QChar::ReplacementCharacter)
                return quoted(text);
            return QString::asprintf("U+%04X", code);
        }
        default:
            return quoted(QString::fromUtf8(token.begin, token.length));
        }
    }

    bool expected(const QString& what)
    {
        //: %1 is what the syntax allows here, %2 the token found instead
        return fail(current_,
            QCoreApplication::translate("Resource", "Expected %1 but found %2")
                .arg(what, describe(current_)));
    }

    bool expect(char punct)
    {
        if (!current_.is(punct))
            return expected(quoted(QString(QLatin1Char(punct))));
        return advance();
    }

    bool enter(const Token& opener, int depth)
    {
        if (depth < MAX_DEPTH)
            return true;
        //: %1 is the greatest number of nested groups and lists
        return fail(opener,
            QCoreApplication::translate("Resource", "Nesting is deeper than %1 levels").arg(MAX_DEPTH));
    }

    // Entries up to the end of the text (no `opener`) or up to the "}"
    // closing the group that `opener` opened, which is left current.
    bool parseEntries(Chain& chain, const Token* opener, int depth)
    {
        for (;;) {
            if (current_.kind == TokenKind::END) {
                if (opener)
                    return fail(*opener, QCoreApplication::translate("Resource", "Group is not closed"));
                return true;
            }
            if (opener && current_.is('}'))
                return true;
            if (current_.kind != TokenKind::WORD)
                return expected(opener ? QCoreApplication::translate("Resource", "a tag or \"}\"")
                                       : QCoreApplication::translate("Resource", "a tag"));
            Token tag = std::move(current_);
            if (!advance())
                return false;
            QByteArray tagText = tag.bytes();
            QARes* node = nullptr;
            if (current_.is('{')) {
                node = parseGroup(tagText.constData(), depth);
            } else if (current_.is('=')) {
                if (advance())
                    node = parseValue(tagText.constData(), depth);
                if (node && !current_.is(';')) {
                    delete node;
                    return expected(QStringLiteral("\";\""));
                }
                if (node && !advance()) {
                    delete node;
                    return false;
                }
            } else {
                return expected(QStringLiteral("\"=\" or \"{\""));
            }
            if (!node)
                return false;
            node->setSource(file_name_, tag.line, tag.column);
            chain.append(node);
        }
    }

    // A value starting at the current token, which is consumed; null after a
    // reported error. The caller sets the node's position.
    QARes* parseValue(const char* tag, int depth)
    {
        Token& t = current_;
        QARes* node = nullptr;
        switch (t.kind) {
        case TokenKind::STRING:
            node = new QAResString(tag, t.text);
            break;
        case TokenKind::INTEGER:
            if (t.integer < INT_MIN || t.integer > INT_MAX) {
                //: %1 is the integer as written
                fail(t,
                    QCoreApplication::translate("Resource", "Integer out of range: %1")
                        .arg(QString::fromLatin1(t.bytes())));
                return nullptr;
            }
            node = new QAResInt(tag, int(t.integer));
            break;
        case TokenKind::WORD:
            if (QAResText::isBooleanWord(t.begin, size_t(t.length))) {
                node = new QAResBoolean(tag, t.isWord("true"));
            } else {
                const Token* next = peek();
                if (!next)
                    return nullptr;
                if (t.isWord("rgb") && next->is('('))
                    return parseColour(tag);
                node = new QAResIdentifier(tag, t.bytes().constData());
            }
            break;
        case TokenKind::PUNCT:
            if (t.is('{'))
                return parseGroup(tag, depth);
            if (t.is('('))
                return parseList(tag, depth);
            [[fallthrough]];
        default:
            expected(QCoreApplication::translate("Resource", "a value"));
            return nullptr;
        }
        if (!advance()) {
            delete node;
            return nullptr;
        }
        return node;
    }

    // "{" ENTRIES "}" at the current token.
    QARes* parseGroup(const char* tag, int depth)
    {
        Token opener = current_;
        Chain children;
        if (!enter(opener, depth) || !advance() || !parseEntries(children, &opener, depth + 1) || !advance())
            return nullptr;
        return new QAResGroup(tag, children.release());
    }

    // "(" [VALUE { "," VALUE }] ")" at the current token.
    QARes* parseList(const char* tag, int depth)
    {
        Token opener = current_;
        Chain elements;
        if (!enter(opener, depth) || !advance())
            return nullptr;
        // After a "," a value must follow, so "(A,)" is an error.
        for (bool more = !current_.is(')'); more;) {
            if (current_.kind == TokenKind::END) {
                fail(opener, QCoreApplication::translate("Resource", "List is not closed"));
                return nullptr;
            }
            int line = current_.line, column = current_.column;
            QARes* element = parseValue(nullptr, depth + 1);
            if (!element)
                return nullptr;
            element->setSource(file_name_, line, column);
            elements.append(element);
            if (current_.is(',')) {
                if (!advance())
                    return nullptr;
            } else if (current_.is(')')) {
                more = false;
            } else if (current_.kind != TokenKind::END) {
                expected(QStringLiteral("\",\" or \")\""));
                return nullptr;
            }
        }
        if (!advance())
            return nullptr;
        return new QAResList(tag, elements.release());
    }

    // "rgb" "(" R "," G "," B ")" with the current token on "rgb".
    QARes* parseColour(const char* tag)
    {
        int parts[3];
        if (!advance() || !advance())
            return nullptr;
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !expect(','))
                return nullptr;
            if (current_.kind != TokenKind::INTEGER) {
                expected(QCoreApplication::translate("Resource", "an integer"));
                return nullptr;
            }
            if (current_.integer < 0 || current_.integer > 255) {
                //: %1 is the colour component as written
                fail(current_,
                    QCoreApplication::translate("Resource", "Colour component out of range (0 to 255): %1")
                        .arg(QString::fromLatin1(current_.bytes())));
                return nullptr;
            }
            parts[i] = int(current_.integer);
            if (!advance())
                return nullptr;
        }
        if (!expect(')'))
            return nullptr;
        return new QAResRGB(tag, RGBValue(parts[0], parts[1], parts[2]));
    }

    Tokenizer tokens_;
    QString file_name_;
    Token current_;
    Token ahead_;
    bool has_ahead_ = false;
};

} // namespace

QARes* QAResText::parse(const QByteArray& text, const QString& fileName, bool* ok)
{
    return Parser(text, fileName).parse(ok);
}

QARes* QAResText::parseFile(const QString& fileName, bool* ok)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Like the trace reader: no position for a file that is not there.
        //: %1 is the file name
        Error::error(
            QCoreApplication::translate("Resource", "Can't open file \"%1\"").arg(fileName), QString(), 0, 0);
        if (ok)
            *ok = false;
        return nullptr;
    }
    return parse(file.readAll(), fileName, ok);
}
