// The viewer plug-in base: its meta-object and life cycle.
#include "qastviewerplugin.h"

QAStViewerPlugin::QAStViewerPlugin() = default;

QAStViewerPlugin::~QAStViewerPlugin() = default;
