// The fuzz property of the renderer: the layout of any trace read without an error keeps every element on its
// page.
#include "fuzz_properties.h"

#include "../common/report_catcher.h"
#include "model_compare_support.h"
#include "renderlayout.h"
#include "reused_reader.h"
#include "tdf.h"
#include "textmeasurer.h"

#include <string>

namespace fuzzcheck {

namespace {

    // Whether the point lies on the page, borders included.
    bool onPage(const RenderPage& page, double x, double y)
    {
        // A NaN coordinate fails these comparisons too, so it counts as off the page.
        return x >= 0 && y >= 0 && x <= page.width && y <= page.height;
    }

} // namespace

Outcome renderLayout(const std::string& bytes)
{
    Outcome outcome;
    // The catcher stands before the reading, so that the reports made while the lines are fed
    // reach it.
    ReportCatcher reports;
    writertest::ReusedReader reused(traceConfigurations());
    TDF& reader = *reused;
    feedLines(reader, bytes);
    outcome.reports = reportText(reports);
    // A trace with errors breaks no property here: its reports go back with an empty problem list.
    if (Error::error_count_ > 0)
        return outcome;
    const FixedTextMeasurer measurer;
    RenderOptions options;
    // Small pages make even a short input spread over several, so that elements crossing a page's
    // end are tried.
    options.page_size = 40;
    const RenderLayout layout(reader, measurer, options);
    RenderPage page;
    for (int number = 0; number < layout.pageCount(); ++number) {
        // The one `page` is filled anew for every number. Both corners of an element are tested;
        // as the page is a rectangle, the straight line between them then lies on it as well.
        layout.layoutPage(number, page);
        for (const RenderElement& element : page.elements)
            if (!onPage(page, element.x, element.y) || !onPage(page, element.x2, element.y2))
                outcome.problems.push_back("page " + std::to_string(number) + " ("
                    + std::to_string(page.width) + " x " + std::to_string(page.height) + ") has element "
                    + renderKindName(element.kind) + " of object " + std::to_string(element.object) + " at ("
                    + std::to_string(element.x) + ", " + std::to_string(element.y) + ") to ("
                    + std::to_string(element.x2) + ", " + std::to_string(element.y2) + ")");
    }
    return outcome;
}

} // namespace fuzzcheck
