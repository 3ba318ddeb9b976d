// Helpers for the configuration tests: loading resource text, the shared
// report catcher and a compact dump of loaded configurations.
#ifndef WCET_TESTS_TCF_TCF_SUPPORT_H
#define WCET_TESTS_TCF_TCF_SUPPORT_H

#include "../common/report_catcher.h"
#include "tcfloader.h"

#include <QByteArray>
#include <QString>

#include "style.h"

#include <string>
#include <vector>

class QARes;
class QAResList;

/// A style that logs every virtual setter call ("setFontSize(9)", ...) and
/// counts its destructions, as a host's derived style class would see them.
class RecordingStyle : public Style {
public:
    RecordingStyle(const QString& name, int id)
        : Style(name, id)
    {
    }
    ~RecordingStyle() override;

    void setTextColor(const RGBValue& color) override;
    void setBackColor(const RGBValue& color) override;
    void setLineColor(const RGBValue& color) override;
    void setFontStyle(Style::Font font) override;
    void setLineStyle(Style::Line line) override;
    void setArrowStyle(Style::Arrow arrow) override;
    void setFontSize(int size) override;
    void setFontName(const QString& name) override;
    void composeFontStyle(Style::Font font) override;

    /// The calls made on this style, in order.
    std::vector<std::string> calls;
    /// How many RecordingStyle objects have been destroyed so far.
    static int destroyed;
    /// A style factory making RecordingStyle objects.
    static Style* make(const QString& name, int id);
};

/// Parses `text` as the file `fileName` (failing the test on a syntax
/// error); the caller owns the tree.
QARes* parseText(const char* text, const QString& fileName = "t.tcf");

/// Parses `text`, loads it with `factory` and frees the tree.
TCFList* loadText(const char* text, TCFStyleFactory factory = nullptr);

/// The first list element found anywhere in the chain (depth first), or null.
QAResList* firstList(QARes* first);

/// A style's fields other than its defaults, as `style ID "NAME" key=value...`.
std::string dumpStyle(const Style& style);

/// Every configuration of the list, one line per configuration, style,
/// default-style set, instance type, thread state and glyph; only values
/// other than the initial ones are shown. Empty for a null or empty list.
std::string dumpTCFList(const TCFList* list);

#endif
