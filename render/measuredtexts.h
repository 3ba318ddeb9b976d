// MeasuredTexts: the texts a layout measures, numbered once per style and text measured alike.
#ifndef WCET_RENDER_MEASUREDTEXTS_H
#define WCET_RENDER_MEASUREDTEXTS_H

#include <QHash>
#include <QString>
#include <array>
#include <unordered_map>
#include <vector>

class Style;

/// The text measured for `text`: the pinned fonts' digits are all as wide
/// and kern alike with every printable ASCII character, so such a text is
/// as wide as its copy with every digit a 0, and texts that differ only in
/// their numbers (loop labels, times, numbered names) are measured once.
QString measuredText(const QString& text);

/// Numbers each pair of a style and a text measured (`measuredText`) the
/// first time it is asked for, from 1 in that order; the empty text is 0.
/// Names repeat all along a trace: the numbering lets a walk over it find
/// what it measured before, or lets several threads walk stretches of it
/// without measuring, leaving each number to be measured once afterwards.
class MeasuredTexts {
public:
    MeasuredTexts();
    /// The number of `text` in `style`.
    unsigned number(const QString& text, const Style* style);
    /// The numbers given so far, 0 included.
    unsigned count() const { return unsigned(texts_.size()); }
    /// The text to measure of a number, and its style (null for 0).
    const QString& text(unsigned number) const { return texts_[number].text; }
    const Style* style(unsigned number) const { return texts_[number].style; }

private:
    struct Numbered {
        const Style* style = nullptr;
        QString text;
        unsigned number = 0;
    };
    /// A message's label is mostly its static message's name, the same
    /// string for every call: a small table by the text's storage finds it
    /// without hashing its characters. Each entry keeps a copy of its text,
    /// so the storage it names holds that text as long as the entry does.
    std::array<Numbered, 256> recent_;
    std::unordered_map<const Style*, QHash<QString, unsigned>> numbers_;
    std::vector<Numbered> texts_; ///< by number
};

#endif
