// describes_plugin: makes the viewer plug-in as the studio would, initializes
// it without a studio and prints its description, in the user's language
// when the installed translations have it.
#include "wcetview.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QAStWCETPlugin plugin;
    plugin.initialize(nullptr, nullptr);
    std::printf("%s\n", plugin.description().toLocal8Bit().constData());
    return 0;
}
