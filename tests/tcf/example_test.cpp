// The bundled sample configuration loads cleanly and builds what it describes.
#include "tcf_support.h"

#include "../common/configuration_support.h"

#include "naming.h"
#include "qarestext.h"
#include "tcf.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compares the whole loaded model with a stored dump, so a deliberate change to the sample
// configuration or to the dump format needs the stored dump renewed too.
TEST(ExampleConfiguration, LoadsWithoutReportsIntoTheGoldenModel)
{
    ReportCatcher catcher;
    std::unique_ptr<TCFList> list(loadConfigurationFile(EXAMPLES_DIR "/uml.tcf"));
    EXPECT_EQ(catcher.text(), "");

    QFile golden(FIXTURE_DIR "/uml.dump");
    // Stops here if the stored dump cannot be opened, as comparing with an empty text would only
    // mislead.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(dumpTCFList(list.get()), golden.readAll().toStdString());
}

TEST(ExampleConfiguration, NamesInstancesAndLoops)
{
    ReportCatcher catcher;
    std::unique_ptr<TCFList> list(loadConfigurationFile(EXAMPLES_DIR "/uml.tcf"));
    TCF* uml = list->search("uml");
    // Has to stop the test, since the lines below dereference the pointer.
    ASSERT_NE(uml, nullptr);
    EXPECT_EQ(Naming::processLoop(uml->loopNaming(), 12, "3.2.8", 4), "Loop 3.2.8 (pass 4, #12)");
    EXPECT_EQ(Naming::processInstance(uml->instanceType("task")->naming(), 3, "task"), "task#3");
    EXPECT_EQ(Naming::processInstance(uml->instanceType("proxy")->naming(), 2, "Srv"), "proxy2:Srv");
    EXPECT_EQ(Naming::processInstance(uml->instanceType("object")->naming(), 2, "Cls"), "obj2:Cls");
    EXPECT_TRUE(uml->instanceType("task")->nestedControlFlow());
    EXPECT_FALSE(uml->instanceType("isr")->nestedControlFlow());
    EXPECT_TRUE(uml->instanceType("object")->nestedControlFlow());
    EXPECT_FALSE(list->search("flat")->displayWorldActor());
}

} // namespace
