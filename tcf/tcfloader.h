// Loading trace configurations from the host's resource tree.
#ifndef WCET_TCF_TCFLOADER_H
#define WCET_TCF_TCFLOADER_H

#include "tcf.h"

#include <QString>

class QARes;
class Style;

/// A host's style factory: called with a style's name and id, it returns a
/// new Style (or an object of a class derived from it) that the
/// configuration then owns.
typedef Style* (*TCFStyleFactory)(const QString& name, int id);

/// Builds one configuration for every "tcf" group among `first` and its
/// following siblings, in file order, and returns them in a new list owned by
/// the caller (`delete` frees the list and every configuration in it); null
/// when `first` is null. Every value is checked for its kind; each problem is
/// reported through Error::error at the file, line and column of the
/// offending node (context "Load TCF"), and the smallest unit it spoils (the
/// configuration, a style, an instance type, a thread state, a glyph or a
/// default-style entry) is dropped and freed; loading always goes on, so
/// callers learn whether it was clean from Error's error count. An
/// "id_length" outside 0 to 9 (the most identifiers an "SF" record carries)
/// is reported as "tcf.id_length must be between 0 and 9" and drops its
/// configuration.
///
/// `factory` may be null; when given it makes every style. A factory that
/// returns null drops that style without a report; one whose style has
/// another id than asked for may see it dropped when that id is taken.
TCFList* readTCFFromResources(QARes* first, TCFStyleFactory factory = nullptr);

#endif
