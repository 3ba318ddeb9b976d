// Numbering the measured texts: a table of recent strings, then one hash per style.
#include "measuredtexts.h"

#include <cstdint>

// A text becomes a key in which the digits 1 to 9 turn into 0, and each new pair of style and key
// takes the next number. A look-up first compares pointers in one slot of the recent table; only
// on a miss does it build the key and ask the style's hash, then overwrite the slot.
QString measuredText(const QString& text)
{
    bool ascii = true, digits = false;
    for (QChar c : text) {
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
        digits = digits || (c.unicode() >= '1' && c.unicode() <= '9');
    }
    QString key = text;
    if (ascii && digits)
        for (QChar& c : key)
            if (c.unicode() >= '1' && c.unicode() <= '9')
                c = QLatin1Char('0');
    return key;
}

MeasuredTexts::MeasuredTexts()
    : texts_(1)
{
}

unsigned MeasuredTexts::number(const QString& text, const Style* style)
{
    if (text.isEmpty())
        return 0;
    Numbered& recent = recent_[((reinterpret_cast<uintptr_t>(text.constData()) >> 4)
                                   ^ (reinterpret_cast<uintptr_t>(style) >> 6))
        % recent_.size()];
    if (recent.style == style && recent.text.constData() == text.constData()
        && recent.text.size() == text.size())
        return recent.number;
    QHash<QString, unsigned>& known = numbers_[style];
    const QString key = measuredText(text);
    auto found = known.constFind(key);
    unsigned number = 0;
    if (found != known.constEnd()) {
        number = *found;
    } else {
        // The next number is the size of texts_, so the entry pushed below lands at the index
        // equal to its number.
        number = count();
        known.insert(key, number);
        texts_.push_back({ style, key, number });
    }
    recent = { style, text, number };
    return number;
}
