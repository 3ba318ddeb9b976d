// The host's resource tree: typed nodes read from configuration files, and the colour value.
#ifndef WCET_HOST_QARES_H
#define WCET_HOST_QARES_H

#include <QString>
#include <iosfwd>

/// The host's colour: red, green and blue, each normally 0 to 255.
class RGBValue {
public:
    RGBValue(int r = 0, int g = 0, int b = 0)
        : red(r)
        , green(g)
        , blue(b)
    {
    }
    bool operator==(const RGBValue& o) const { return red == o.red && green == o.green && blue == o.blue; }
    bool operator!=(const RGBValue& o) const { return !(*this == o); }
    int red;
    int green;
    int blue;
};

/// Writes the colour as "rgb(R, G, B)".
std::ostream& operator<<(std::ostream& out, const RGBValue& colour);

class QAResGroup;
class QAResList;
class QAResString;
class QAResInt;
class QAResBoolean;
class QAResIdentifier;
class QAResRGB;

/// A node of the resource tree: a tag (null for list elements), a kind, the
/// next sibling and where it was read. Ownership: a node owns its next
/// sibling and, for groups and lists, its children, so deleting the first
/// node of a chain frees the whole chain and everything below it (without
/// recursing along siblings). Tags are copied.
class QARes {
public:
    enum Type { GROUP = 1, LIST = 2, INTEGER = 3, BOOLEAN = 4, RGB = 5, STRING = 6, IDENTIFIER = 8 };

    virtual ~QARes();
    QARes(const QARes&) = delete;
    QARes& operator=(const QARes&) = delete;

    const char* tag() const { return tag_; }
    Type type() const { return type_; }
    QARes* next() const { return next_; }
    int line() const { return line_; }
    int column() const { return column_; }
    /// The name of the file the node came from; null for nodes built in code.
    QString srcFileName() const { return src_file_name_; }
    /// Records where the node was read (the parser calls it).
    void setSource(const QString& fileName, int line, int column);

    /// True when the node's tag equals `tag` (a null tag matches only null).
    bool isTag(const char* tag) const;
    /// The first node tagged `path` among this node and its following
    /// siblings, or null (also for a null path). A path "a.b" (with
    /// `separator` '.') finds the first "a" and then "b" among the children
    /// of that node; null when that "a" is not a group. A NUL separator
    /// makes the whole path one tag.
    QARes* search(const char* path, char separator = '.');

    /// Links `sibling` (and the chain it starts) right after this node; the
    /// former next sibling follows the end of that chain. Takes ownership.
    virtual void link(QARes* sibling);

    QAResGroup* toResGroup();
    QAResList* toResList();
    QAResString* toResString();
    QAResInt* toResInt();
    QAResBoolean* toResBoolean();
    QAResIdentifier* toResIdentifier();
    QAResRGB* toResRGB();
    const QAResGroup* toResGroup() const;
    const QAResList* toResList() const;
    const QAResString* toResString() const;
    const QAResInt* toResInt() const;
    const QAResBoolean* toResBoolean() const;
    const QAResIdentifier* toResIdentifier() const;
    const QAResRGB* toResRGB() const;

protected:
    QARes(const char* tag, Type type);

private:
    char* tag_;
    Type type_;
    QARes* next_ = nullptr;
    int line_ = 0;
    int column_ = 0;
    QString src_file_name_;
};

/// A group: tagged children, chained by next sibling.
class QAResGroup : public QARes {
public:
    QAResGroup(const char* tag, QARes* first);
    ~QAResGroup() override;
    /// The first child, or null for an empty group.
    QARes* first() const { return first_; }

private:
    QARes* first_;
};

/// A list: untagged elements, chained by next sibling.
class QAResList : public QARes {
public:
    QAResList(const char* tag, QARes* first);
    ~QAResList() override;
    QARes* first() const { return first_; }
    /// Makes the chain starting at `first` the list's elements, freeing the former ones.
    virtual void setElements(QARes* first);
    /// True when every element is of kind `type` (so also for an empty list).
    bool isListOf(QARes::Type type) const;

private:
    QARes* first_;
};

class QAResString : public QARes {
public:
    QAResString(const char* tag, const QString& value)
        : QARes(tag, STRING)
        , value_(value)
    {
    }
    QString value() const { return value_; }

private:
    QString value_;
};

class QAResInt : public QARes {
public:
    QAResInt(const char* tag, int value)
        : QARes(tag, INTEGER)
        , value_(value)
    {
    }
    int value() const { return value_; }

private:
    int value_;
};

class QAResBoolean : public QARes {
public:
    QAResBoolean(const char* tag, bool value)
        : QARes(tag, BOOLEAN)
        , value_(value)
    {
    }
    bool value() const { return value_ != 0; }

private:
    unsigned char value_;
};

class QAResIdentifier : public QARes {
public:
    QAResIdentifier(const char* tag, const char* value);
    ~QAResIdentifier() override;
    /// The identifier as a NUL-terminated string, never null.
    const char* value() const { return value_; }

private:
    char* value_;
};

class QAResRGB : public QARes {
public:
    QAResRGB(const char* tag, const RGBValue& value)
        : QARes(tag, RGB)
        , red_(value.red)
        , green_(value.green)
        , blue_(value.blue)
    {
    }
    RGBValue value() const { return RGBValue(red_, green_, blue_); }

private:
    int red_;
    int green_;
    int blue_;
};

#endif
