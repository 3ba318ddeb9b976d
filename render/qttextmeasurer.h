// Measuring text with Qt's font metrics, as the drawing backends draw it.
#ifndef WCET_RENDER_QTTEXTMEASURER_H
#define WCET_RENDER_QTTEXTMEASURER_H

#include "textmeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <memory>
#include <thread>
#include <unordered_map>

/// The font a style's text is drawn in by the QPainter backend and measured
/// in for every output: the pinned family (`renderFontFamily`), the style's
/// size in pixels, its decorations, and no hinting, so that widths do not
/// depend on the screen.
QFont renderQFont(const Style& style);

/// Measures with QFontMetricsF of `renderQFont`. Needs a QGuiApplication.
/// Not to be asked from two threads at once.
class QtTextMeasurer : public TextMeasurer {
public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;
    double width(const QString& text, const Style& style) const override;
    double ascent(const Style& style) const override;
    double descent(const Style& style) const override;

private:
    struct Known {
        std::unique_ptr<QFontMetricsF> metrics;
        double ascent = 0, descent = 0;
    };
    const Known& known(const Style& style) const;
    /// By style: a layout asks for the same few styles hundreds of
    /// thousands of times, and making their fonts again each time cost most
    /// of its time. Styles do not change while a trace is drawn.
    mutable std::unordered_map<const Style*, Known> known_;
    /// The style asked for last, which is mostly the next one asked for.
    mutable const Style* last_style_ = nullptr;
    mutable const Known* last_known_ = nullptr;
    /// Loads the system's font configuration and Qt's list of the pinned
    /// families' faces, which the first fonts measured would otherwise load
    /// (a few milliseconds of parsing and font matching): begun with the
    /// measurer, it runs while the traces are read; waited for before the
    /// first measure. Meanwhile the caller uses no font.
    mutable std::thread font_configuration_;
};

#endif
