// Column places and row height from the diagrams' layout.
#include "viewergeometry.h"

#include "layoutmodel.h"
#include "qttextmeasurer.h"

#include <QJsonArray>

#include <climits>

QJsonObject viewerGeometry(TDF& reader)
{
    QtTextMeasurer measurer;
    RenderOptions options;
    options.page_size = INT_MAX; // one page: the page scrolls instead
    const RenderLayout::Model model(reader, measurer, options);
    QJsonArray columns;
    for (const RenderLayout::Model::Column& column : model.columns)
        columns.append(QJsonObject {
            { "object", column.world ? -1 : column.object },
            { "x", column.x - model.edge_x },
            { "head", column.head_width },
        });
    return QJsonObject { { "rowHeight", model.row_height }, { "rows", int(model.rows.size()) },
        { "columns", columns } };
}
