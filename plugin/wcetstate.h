// State shared by every viewer plug-in object of the library, and the output view it reaches.
#ifndef WCET_PLUGIN_WCETSTATE_H
#define WCET_PLUGIN_WCETSTATE_H

#include <QString>

class QAIOutputView;
class QAIStudio;

/// The studio found by the last `initialize`; null before it or after one without a studio.
extern QAIStudio* studioIFace;
/// Path of the plug-in's icon; a null string until the first `initialize` that finds a studio.
extern QString iconPath;
/// The current report: the last new report handed to `create`, or the report
/// the script was last told to write. A null string before any `create`.
extern QString tqfHtmlFile;

/// The studio's output view; null when no studio is known or it shows no output.
QAIOutputView* wcetOutputView();

#endif
