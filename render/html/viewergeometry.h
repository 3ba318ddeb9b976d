// The diagram geometry the viewer page shares with the drawn diagrams.
#ifndef WCET_RENDER_HTML_VIEWERGEOMETRY_H
#define WCET_RENDER_HTML_VIEWERGEOMETRY_H

#include <QJsonObject>

class TDF;

/// Lays the reader's trace out as the SVG, PNG and PDF diagrams are laid
/// out and keeps what the page needs to place its columns and rows the same
/// way: {"rowHeight", "rows" (how many the diagrams draw), "columns":
/// [{"object" (the instance's index, -1 for
/// the world), "x" (its centre from the left edge of the columns),
/// "head" (its head's width)}]}. Needs a QGuiApplication (text is measured
/// with the diagrams' fonts).
QJsonObject viewerGeometry(TDF& reader);

#endif
