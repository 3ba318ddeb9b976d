// Instance and message records: NI, CI, DI, MC, ME and MR, end to end.
#include "records_support.h"

#include "../common/marking_translator.h"
#include "tdfmodel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace recordtest;

namespace {

// Feeds short trace texts, line by line, to a trace reader and checks the objects, links and error
// reports that come out. The rows of the first two tables hold a trace, the reports expected from
// it and a dump of the expected model, in which #n numbers the objects. Lines of one trace depend
// on each other, because the reader carries a current instance, open calls, unanswered messages
// and pending annotations from line to line. The tests after those tables look at what a single
// read call hands back and at the reader's own lists, and compare two readers fed the same trace.
const RecordRow INSTANCE_ROWS[] = {
    { "DeclaresNamedAndComputedInstances", "TS 10\nNI 1 5\nNI 1 6 \"main\"\nNI 3 7\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 instance time=10 name=\"main\" link=- style=- id=6 model=0:1 occurrence=1 named=yes creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#2 instance time=20 name=\"obj0:Worker\" link=- style=- id=7 model=0:3 occurrence=0 named=no "
        "creator=- previous=- deleter=- level=0 activations=[] activation_record=none\n" },
    { "MissingFieldClearsCurrentSilently", "NI 1 5\nNI 2\nME 10 5\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#1]\n"
        "#1 message time=0 name=- link=- style=- from=- to=#0 model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "UnknownStaticInstanceKeepsInstanceFound", "NI 1 5\nCI 0\nNI 9 5\nME 10 0\n",
        "t.tdf:3:can't retrieve static instance.\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[]\n"
        "#1 message time=0 name=- link=- style=- from=#0 to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "ModelessInstanceGetsItsModel", "TS 1\nME 10 5\nNI 2 5 \"sensor\"\n", "",
        "#0 instance time=1 name=\"sensor\" link=- style=- id=5 model=0:2 occurrence=0 named=yes creator=#1 "
        "previous=- deleter=- level=1 activations=[]\n"
        "#1 message time=0 name=- link=- style=- from=- to=#0 model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "LivingInstanceChangesModel", "TS 1\nNI 1 5\nNI 2 5\nNI 1 6\n", "",
        "#0 instance time=0 name=\"Sensor-0\" link=- style=- id=5 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 instance time=1 name=\"Ctrl-1\" link=- style=- id=6 model=0:1 occurrence=1 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n" },
    { "NamedInstanceKeepsNameOnModelChange", "NI 1 5 \"x\"\nNI 2 5\nNI 1 5 \"y\"\n", "",
        "#0 instance time=0 name=\"x\" link=- style=- id=5 model=0:1 occurrence=1 named=yes creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n" },
    { "DestroyedInstanceIsShadowed", "TS 1\nNI 1 5\nDI 5\nNI 1 5\nCI 5\nME 10 0\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[] activation_record=none\n"
        "#1 instance_delete time=1 name=- link=- style=- instance=#0 return=-\n"
        "#2 instance time=2 name=\"Ctrl-1\" link=- style=- id=5 model=0:1 occurrence=1 named=no creator=- "
        "previous=#0 deleter=- level=0 activations=[]\n"
        "#3 message time=3 name=- link=- style=- from=#2 to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "ShadowingInstanceFoundByCallAndSynchronisation",
        "NI 1 5\nDI 5\nNI 2 5\nMC 1 10 5\nSY \"s\" 5\nCI 0\nME 10 6 1\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[] activation_record=none\n"
        "#1 instance_delete time=0 name=- link=- style=- instance=#0 return=-\n"
        "#2 instance time=0 name=\"Sensor-0\" link=- style=- id=5 model=0:2 occurrence=0 named=no creator=- "
        "previous=#0 deleter=- level=0 activations=[]\n"
        "#3 message_call time=0 name=- link=- style=- call_id=1 message=#6\n"
        "#4 synchronisation time=0 name=\"s\" link=- style=- participants=[#2]\n"
        "#5 instance time=0 name=\"obj0:?\" link=- style=- id=6 model=- occurrence=0 named=no creator=#6 "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#6 message time=0 name=- link=- style=- from=#2 to=#5 model=0:10 call=#3 return=- model_count=1 "
        "thread=-\n" },
    { "StyleAndLinkGoToNewInstance", "ST 2\nLK \"a.c:3\"\nNI 1 5\nNI 2 5\n", "",
        "#0 instance time=0 name=\"Sensor-0\" link=- style=2 id=5 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n" },
    { "CIZeroGivesPendingNoteToNoInstance", "NI 1 5\nNO \"hello\"\nCI 0\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 note time=0 name=\"hello\" link=- style=- owner=-\n" },
    { "CIWithoutIdKeepsCurrentForGlyph", "NI 1 5\nGL 1 \"boom\"\nCI\nCI\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 glyph time=0 name=\"boom\" link=- style=- owner=#0 glyph=1\n" },
    { "CIUnknownDiscardsAnnotations", "NI 1 5\nNO \"a\"\nCI 9\nGL 1\nCI 9\nCI 0\nME 10 0\n",
        "t.tdf:3:can't retrieve dynamic instance (CI)\n"
        "t.tdf:5:can't retrieve dynamic instance (CI)\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "DIFieldErrors", "DI\nDI 4\nDI x\n",
        "t.tdf:1:can't read instance id.\n"
        "t.tdf:2:can't retrieve dynamic instance.\n"
        "t.tdf:3:can't read instance id.\n",
        "" },
    { "DITakesDestructorReturnTime", "TS 5\nNI 1 5\nNI 2 6\nCI 5\nME 13 6\nMR 13\nDI 6 13\nNI 1 7\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#3]\n"
        "#1 instance time=5 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=#4 level=0 activations=[#2,#3]\n"
        "#2 message time=10 name=- link=- style=- from=#0 to=#1 model=0:13 call=- return=#3 model_count=1 "
        "thread=-\n"
        "#3 return time=15 name=- link=- style=- message=#2 delete=#4\n"
        "#4 instance_delete time=15 name=- link=- style=- instance=#1 return=#3\n"
        "#5 instance time=20 name=\"Ctrl-1\" link=- style=- id=7 model=0:1 occurrence=1 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n" },
    { "DIWithoutMatchingReturnIsStamped", "TS 5\nNI 1 5\nME 12 0\nMR\nDI 5 13\nDI 5 12\nDI 5 12\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#5 level=1 activations=[#2]\n"
        "#1 message time=5 name=- link=- style=- from=#0 to=- model=0:12 call=- return=#2 model_count=1 "
        "thread=-\n"
        "#2 return time=10 name=- link=- style=- message=#1 delete=#4\n"
        "#3 instance_delete time=15 name=- link=- style=- instance=#0 return=-\n"
        "#4 instance_delete time=10 name=- link=- style=- instance=#0 return=#2\n"
        "#5 instance_delete time=20 name=- link=- style=- instance=#0 return=-\n" },
    // The deletions look among the returns read before the first of them
    // and those read after it alike, the newest unclaimed first.
    { "DIClaimsReturnsReadBeforeAndAfterTheFirstDeletion",
        "TS 5\nNI 1 5\nNI 2 6\nNI 2 7\nCI 5\nME 13 6\nMR 13\nME 13 7\nMR 13\nDI 7 13\nME 13 6\nMR 13\n"
        "DI 6 13\nNI 2 8\nDI 8 13\nDI 8 13\n",
        "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#4]\n"
        "#1 instance time=5 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=#10 level=0 activations=[#3,#4,#8,#9]\n"
        "#2 instance time=10 name=\"Sensor-1\" link=- style=- id=7 model=0:2 occurrence=1 named=no creator=- "
        "previous=- deleter=#7 level=0 activations=[#5,#6]\n"
        "#3 message time=15 name=- link=- style=- from=#0 to=#1 model=0:13 call=- return=#4 model_count=1 "
        "thread=-\n"
        "#4 return time=20 name=- link=- style=- message=#3 delete=#12\n"
        "#5 message time=25 name=- link=- style=- from=#0 to=#2 model=0:13 call=- return=#6 model_count=1 "
        "thread=-\n"
        "#6 return time=30 name=- link=- style=- message=#5 delete=#7\n"
        "#7 instance_delete time=30 name=- link=- style=- instance=#2 return=#6\n"
        "#8 message time=35 name=- link=- style=- from=#0 to=#1 model=0:13 call=- return=#9 model_count=1 "
        "thread=-\n"
        "#9 return time=40 name=- link=- style=- message=#8 delete=#10\n"
        "#10 instance_delete time=40 name=- link=- style=- instance=#1 return=#9\n"
        "#11 instance time=45 name=\"Sensor-2\" link=- style=- id=8 model=0:2 occurrence=2 named=no "
        "creator=- "
        "previous=- deleter=#13 level=0 activations=[] activation_record=none\n"
        "#12 instance_delete time=20 name=- link=- style=- instance=#11 return=#4\n"
        "#13 instance_delete time=50 name=- link=- style=- instance=#11 return=-\n" },
    { "DIClearsOnlyTheCurrentInstance", "NI 1 5\nNI 2 6\nDI 6\nME 10 0\nCI 5\nDI 6\nME 10 0\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[]\n"
        "#1 instance time=0 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=#4 level=0 activations=[] activation_record=none\n"
        "#2 instance_delete time=0 name=- link=- style=- instance=#1 return=-\n"
        "#3 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n"
        "#4 instance_delete time=0 name=- link=- style=- instance=#1 return=-\n"
        "#5 message time=0 name=- link=- style=- from=#0 to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "DIKeepsNoteOutOfTheLists", "NI 1 5\nNO \"bye\"\nDI 5\nCI 0\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[] activation_record=none\n"
        "#1 instance_delete time=0 name=- link=- style=- instance=#0 return=- note=\"bye\"\n" },
};

// Time in these rows moves on by the TS step after each stamped object. With TS 5,
// DITakesDestructorReturnTime puts its instances at 0 and 5, the message at 10 and the return at
// 15; the deletion names static id 13, takes 15 from the return it claims and uses up no step, so
// the next instance comes at 20. A deletion that claims no return is stamped like other objects,
// as #3 at 15 in DIWithoutMatchingReturnIsStamped. The CI 5 before the message makes nothing and
// leaves the clock alone.
INSTANTIATE_TEST_SUITE_P(Instances, RecordTableTest, ::testing::ValuesIn(INSTANCE_ROWS), recordRowName);

// An ME line takes the current instance as sender and makes its target current, so ME 10 0, which
// has no target, leaves no sender for the next message: MessageToWorldClearsCurrent expects
// from=#0 and then from=-. The model_count is the number of different known models used so far, so
// it stays at 1 when model 10 comes twice, and also when the unknown 99 follows a 10. A call made
// by MC keeps its sender and heap value for the ME that completes it, even if CI 0 comes between
// them, and shows message_listed=no while it is open.
const RecordRow MESSAGE_ROWS[] = {
    { "CallCompletedByMessage", "TS 1\nNI 1 5\nNI 2 6\nMC 7 11 5\nME 11 6 7 \"get\"\nME 11 6 7\n",
        "t.tdf:6:message completion on a complete message.\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[]\n"
        "#1 instance time=1 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#3]\n"
        "#2 message_call time=2 name=- link=- style=- call_id=7 message=#3\n"
        "#3 message time=3 name=\"get\" link=- style=- from=#0 to=#1 model=0:11 call=#2 return=- "
        "model_count=1 thread=-\n" },
    { "CallTakesSenderAndHeap", "HS 64\nNI 1 5\nMC 1 10 0\nCI 0\nMC 2 10\nME 10 0 1\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[]\n"
        "#1 message_call time=0 name=- link=- style=- call_id=1 message=#3 heap=64\n"
        "#2 message_call time=0 name=- link=- style=- call_id=2 message=- heap=64 message_listed=no\n"
        "#3 message time=0 name=- link=- style=- from=#0 to=- model=0:10 call=#1 return=- model_count=1 "
        "thread=- heap=64\n" },
    { "CompletionWithoutCall", "ME 10 0 3\n", "t.tdf:1:message completion without message call\n", "" },
    { "CompletionAfterNewTrace", "MC 3 10\nNT\nSF 1 1\nME 10 0 3\n",
        "t.tdf:4:message completion without message call\n", "#0 new_trace time=0 name=- link=- style=-\n" },
    { "CompletionModelMismatch", "MC 3 10\nME 11 0 3\n",
        "t.tdf:2:message completion model doesn't match call model.\n",
        "#0 message_call time=0 name=- link=- style=- call_id=3 message=- message_listed=no\n" },
    { "CompletionReportsNewerCallsWithTheId", "MC 3 10\nMC 3 11\nME 10 0 3\nME 10 0 3\n",
        "t.tdf:3:message completion model doesn't match call model.\n"
        "t.tdf:4:message completion model doesn't match call model.\n"
        "t.tdf:4:message completion on a complete message.\n",
        "#0 message_call time=0 name=- link=- style=- call_id=3 message=- message_listed=no\n"
        "#1 message_call time=0 name=- link=- style=- call_id=3 message=- message_listed=no\n" },
    { "ReusedCallIdCompletesNewestOpenCall", "MC 4 10\nME 10 0 4\nMC 4 11\nME 11 0 4\n", "",
        "#0 message_call time=0 name=- link=- style=- call_id=4 message=#1\n"
        "#1 message time=0 name=- link=- style=- from=- to=- model=0:10 call=#0 return=- model_count=1 "
        "thread=-\n"
        "#2 message_call time=0 name=- link=- style=- call_id=4 message=#3\n"
        "#3 message time=0 name=- link=- style=- from=- to=- model=0:11 call=#2 return=- model_count=2 "
        "thread=-\n" },
    { "MessageToWorldClearsCurrent", "NI 1 5\nME 10 0\nME 11 0\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[]\n"
        "#1 message time=0 name=- link=- style=- from=#0 to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n"
        "#2 message time=0 name=- link=- style=- from=- to=- model=0:11 call=- return=- model_count=2 "
        "thread=-\n" },
    { "UnknownModelStillMade", "ME 99 0\nME 10 0\nME 10 0\n",
        "t.tdf:1:message 99 doesn't match any model in definition block.\n",
        "#0 message time=0 name=- link=- style=- from=- to=- model=- call=- return=- model_count=0 thread=-\n"
        "#1 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n"
        "#2 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "MessageToDestroyedIdMakesModelessInstance", "NI 1 5\nDI 5\nME 10 5\nME 11 6\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[] activation_record=none\n"
        "#1 instance_delete time=0 name=- link=- style=- instance=#0 return=-\n"
        "#2 instance time=0 name=\"obj0:?\" link=- style=- id=5 model=- occurrence=0 named=no creator=#3 "
        "previous=#0 deleter=- level=0 activations=[] activation_record=none\n"
        "#3 message time=0 name=- link=- style=- from=- to=#2 model=0:10 call=- return=- model_count=1 "
        "thread=-\n"
        "#4 instance time=0 name=\"obj1:?\" link=- style=- id=6 model=- occurrence=1 named=no creator=#5 "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#5 message time=0 name=- link=- style=- from=#2 to=#4 model=0:11 call=- return=- model_count=2 "
        "thread=-\n" },
    { "MessageFieldsAfterWhiteRuns", "NI 1 5\nME 10   5   \"ping\"\nME 11\t0 \t\"pong\"\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#1]\n"
        "#1 message time=0 name=\"ping\" link=- style=- from=#0 to=#0 model=0:10 call=- return=- "
        "model_count=1 thread=-\n"
        "#2 message time=0 name=\"pong\" link=- style=- from=#0 to=- model=0:11 call=- return=- "
        "model_count=2 thread=-\n" },
    { "MessageTakesPendingAttributes", "GL 2\nST 2\nLK \"m.c:9\"\nME 10 0\nNO \"n\"\nME 10 0\nME 10 0\n", "",
        "#0 message time=0 name=- link=\"m.c:9\" style=2 from=- to=- model=0:10 call=- return=- "
        "model_count=1 thread=- glyph_ref=#1\n"
        "#1 glyph time=0 name=- link=- style=- owner=#0 glyph=2\n"
        "#2 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=- note=#3\n"
        "#3 note time=0 name=\"n\" link=- style=- owner=#2\n"
        "#4 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "MessageFieldErrors", "ME\nME 10\nME 10 0 \"x\nME 10 0 \"ok\"\n",
        "t.tdf:1:can't read static id of message\n\n"
        "t.tdf:2:can't read instance id of message target\n\n"
        "t.tdf:3:can't read message name\n",
        "#0 message time=0 name=\"ok\" link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "CallFieldErrors", "MC\nMC 1\nMC 1 99\nMC 1 10 9\nMC 1 10 0\n",
        "t.tdf:1:can't read message call identifier.\n"
        "t.tdf:2:can't read static id of message call.\n"
        "t.tdf:3:message call id (99) doesn't match any one in current definition block.\n"
        "t.tdf:4:can't retrieve instance.\n",
        "#0 message_call time=0 name=- link=- style=- call_id=1 message=- message_listed=no\n" },
    { "NoBlockAfterNewTrace", "NT\nMC 1 10\nME 10 0\nNI 1 5\nMR\n",
        "t.tdf:2:message call with out definition block.\n"
        "t.tdf:3:no definition block while reading message\n"
        "t.tdf:5:can't found corresponding message for return.\n",
        "#0 new_trace time=0 name=- link=- style=-\n" },
    { "ReturnTakesNewestOfCurrentThread",
        "TI 1 1 0 \"main\"\nNI 1 5\nME 10 0\nTI 2 1 0 \"isr\"\nME 11 0\nTI 2 2 0\nMR\nMR\n",
        "t.tdf:8:can't found corresponding message for return.\n",
        "#0 thread time=0 name=\"main\" link=- style=- state=1 priority=0 thread=1 colour=0 own_name=-\n"
        "#1 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#6]\n"
        "#2 message time=0 name=- link=- style=- from=#1 to=- model=0:10 call=- return=#6 model_count=1 "
        "thread=1 info=#0\n"
        "#3 thread time=0 name=\"isr\" link=- style=- state=1 priority=0 thread=2 colour=1 own_name=-\n"
        "#4 message time=0 name=- link=- style=- from=- to=- model=0:11 call=- return=- model_count=2 "
        "thread=2 info=#3\n"
        "#5 thread time=0 name=\"isr\" link=- style=- state=2 priority=0 thread=2 colour=1 own_name=-\n"
        "#6 return time=0 name=- link=- style=- message=#2 delete=- info=#5\n" },
    { "ReturnSkipsOtherBlock",
        "ME 10 0\nDB \"uml\"\nID 2\nMS 10 \"other\"\nED\nSF 2 2\nME 10 0\nCS 1\nMR\nMR\nCS 2\nMR\n",
        "t.tdf:10:can't found corresponding message for return.\n",
        "#0 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=#2 model_count=1 "
        "thread=-\n"
        "#1 message time=0 name=- link=- style=- from=- to=- model=1:10 call=- return=#3 model_count=2 "
        "thread=-\n"
        "#2 return time=0 name=- link=- style=- message=#0 delete=-\n"
        "#3 return time=0 name=- link=- style=- message=#1 delete=-\n" },
    { "ReturnByStaticId", "ME 10 0\nME 11 0\nMR 10\nMR 10\n",
        "t.tdf:4:can't found corresponding message for return.\n",
        "#0 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=#2 model_count=1 "
        "thread=-\n"
        "#1 message time=0 name=- link=- style=- from=- to=- model=0:11 call=- return=- model_count=2 "
        "thread=-\n"
        "#2 return time=0 name=- link=- style=- message=#0 delete=-\n" },
    { "ReturnSkipsUnknownModel", "ME 10 0\nME 99 0\nMR\n",
        "t.tdf:2:message 99 doesn't match any model in definition block.\n",
        "#0 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=#2 model_count=1 "
        "thread=-\n"
        "#1 message time=0 name=- link=- style=- from=- to=- model=- call=- return=- model_count=1 thread=-\n"
        "#2 return time=0 name=- link=- style=- message=#0 delete=-\n" },
    { "ReturnFilesGlyphEvenUnanswered",
        "GL 2 100 \"bad\"\nMR\nNO \"dropped\"\nMR\nME 10 0\nNO \"gone\"\nGL 1\nST 2\nLK \"r.c:1\"\nMR\nME 10 "
        "0\n",
        "t.tdf:2:can't found corresponding message for return.\n"
        "t.tdf:4:can't found corresponding message for return.\n"
        "t.tdf:7:pending note while reading glyph (ignore note).\n",
        "#0 glyph time=0 name=\"ready\" link=- style=- text=0:100 owner=- glyph=2 own_name=\"bad\"\n"
        "#1 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=#2 model_count=1 "
        "thread=-\n"
        "#2 return time=0 name=- link=\"r.c:1\" style=2 message=#1 delete=- glyph_ref=#3\n"
        "#3 glyph time=0 name=- link=- style=- owner=#2 glyph=1\n"
        "#4 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n" },
    { "NestedCallsActivation", "NI 1 5\nNI 2 6\nCI 5\nME 11 6\nME 12 6\nMR 12\nMR 11\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#5]\n"
        "#1 instance time=0 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[#2,#5]\n"
        "#2 message time=0 name=- link=- style=- from=#0 to=#1 model=0:11 call=- return=#5 model_count=1 "
        "thread=-\n"
        "#3 message time=0 name=- link=- style=- from=#1 to=#1 model=0:12 call=- return=#4 model_count=2 "
        "thread=-\n"
        "#4 return time=0 name=- link=- style=- message=#3 delete=-\n"
        "#5 return time=0 name=- link=- style=- message=#2 delete=-\n" },
    { "FlatInstanceRecordsNoActivation", "NI 3 7\nNI 1 5\nME 10 7\nMR\n", "",
        "#0 instance time=0 name=\"obj0:Worker\" link=- style=- id=7 model=0:3 occurrence=0 named=no "
        "creator=- previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#3]\n"
        "#2 message time=0 name=- link=- style=- from=#1 to=#0 model=0:10 call=- return=#3 model_count=1 "
        "thread=-\n"
        "#3 return time=0 name=- link=- style=- message=#2 delete=-\n" },
};

// A return answers the newest unanswered message of the current thread and definition block,
// passing over those without a known model; MR 10 also asks for static id 10. Activation entries
// mark only the ends of a nesting. In NestedCallsActivation ME 11 takes the sensor to level 1 and
// is recorded, ME 12 to itself goes to 2 and its return back to 1 unrecorded, and the return of ME
// 11 reaches 0 and is recorded, giving [#2,#5]. That last return also wakes the idle caller, hence
// its level=1 and [#5]. The instance of model 3 records neither end.
INSTANTIATE_TEST_SUITE_P(Messages, RecordTableTest, ::testing::ValuesIn(MESSAGE_ROWS), recordRowName);

// What `read` reports for one line through its two out arguments.
struct ChangeRow {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* before; // lines read first
    // Goes to the reader on its own, so that the flag and the change that are checked come from
    // this line and not from the ones before it.
    const char* line;
    bool flagBefore; // the caller's initial flag
    // A line may set the flag, clear it or leave it. Rows that expect true start from false,
    // except where the point is that the line leaves a true flag alone.
    bool flagAfter;
    // A line that fails must still give NoModelChangment, as the rows with a missing field or an
    // unknown static id expect.
    TDF::ModelChangment change;
    // Whether the result is non-null is all that is compared here; ResultsAreTheObjectsMade checks
    // which object comes back.
    bool returnsObject;
};

// The flag, the change and the result are independent of each other. A new instance sets the flag
// and reports NewInstanceModel, while a modeless instance that gets its model reports the same
// change with the flag cleared, because no object was added. A living instance given another model
// clears the flag too, but reports InstanceModelChanged. NT returns an object and leaves the flag,
// whereas the TI line returns none and still sets it, so a caller can't work out one value from
// another.
const ChangeRow CHANGE_ROWS[] = {
    { "NewInstance", "", "NI 1 5\n", false, true, TDF::NewInstanceModel, true },
    { "ModelessGetsModel", "ME 10 5\n", "NI 1 5\n", true, false, TDF::NewInstanceModel, true },
    { "LivingChangesModel", "NI 1 5\n", "NI 2 5\n", true, false, TDF::InstanceModelChanged, true },
    { "DestroyedIsReplaced", "NI 1 5\nDI 5\n", "NI 1 5\n", false, true, TDF::NewInstanceModel, true },
    { "MissingFieldChangesNothing", "", "NI 1\n", true, true, TDF::NoModelChangment, false },
    { "UnknownStaticChangesNothing", "", "NI 8 5\n", false, false, TDF::NoModelChangment, false },
    { "MessageSetsFlag", "", "ME 10 0\n", false, true, TDF::NoModelChangment, true },
    { "EmptySynchronisationClearsFlag", "", "SY \"s\"\n", true, false, TDF::NoModelChangment, false },
    { "NewTraceLeavesFlag", "", "NT\n", false, false, TDF::NoModelChangment, true },
    { "NoteLeavesFlag", "", "NO \"n\"\n", false, false, TDF::NoModelChangment, false },
    { "CIWithoutAnnotationLeavesFlag", "NI 1 5\n", "CI 5\n", false, false, TDF::NoModelChangment, false },
    { "CIWithNoteSetsFlag", "NO \"n\"\n", "CI 0\n", false, true, TDF::NoModelChangment, true },
    { "UnansweredReturnLeavesFlag", "", "MR\n", false, false, TDF::NoModelChangment, false },
    { "FailedCompletionLeavesFlag", "", "ME 10 0 4\n", false, false, TDF::NoModelChangment, false },
    { "DeleteAllSetsFlag", "", "DA\n", false, true, TDF::NoModelChangment, true },
    { "TriggerSetsFlag", "", "ET\n", false, true, TDF::NoModelChangment, true },
    { "ThreadStateAddsToModel", "", "TI 1 1 0\n", false, true, TDF::NoModelChangment, false },
};

// Holds no state and does no set-up: what a row needs comes from feeding its earlier lines to a
// harness made in the test body.
class ModelChangeTest : public ::testing::TestWithParam<ChangeRow> { };

TEST_P(ModelChangeTest, ReportsWhatTheLineChanged)
{
    const ChangeRow& row = GetParam();
    RecordHarness harness;
    // These lines go through the same reader, so the tested line finds the instances or notes they
    // left behind. In CIWithNoteSetsFlag the pending note is what makes CI 0 return an object; a
    // CI with nothing pending returns null and leaves the flag.
    harness.feed(row.before);
    // A copy, because the reader writes through the pointer and the row is const.
    bool flag = row.flagBefore;
    // Starts from the value that a single row expects, LivingChangesModel, so a reader that left
    // the variable untouched would fail all the other rows.
    TDF::ModelChangment change = TDF::InstanceModelChanged;
    // Calls the reader directly instead of through the harness, since the test needs to pass its
    // own flag and change variables.
    TDFObject* result = harness.reader.read(row.line, &flag, &change);
    EXPECT_EQ(flag, row.flagAfter);
    EXPECT_EQ(change, row.change);
    EXPECT_EQ(result != nullptr, row.returnsObject);
}

// The lambda turns each row's name into the suffix of its test, so a failure shows the row's name
// instead of its index in the table.
INSTANTIATE_TEST_SUITE_P(Lines, ModelChangeTest, ::testing::ValuesIn(CHANGE_ROWS),
    [](const ::testing::TestParamInfo<ChangeRow>& info) { return std::string(info.param.name); });

// Deletions that name many static ids, most with no return at all, still
// claim the newest unclaimed return of theirs, whether it was read before
// the first deletion, between the deletions or after the many others.
TEST(InstanceRecords, DeletionsNamingManyStaticIdsClaimTheNewestUnclaimedReturn)
{
    RecordHarness harness;
    harness.feed("NI 1 5\nNI 2 6\nNI 2 7\nCI 5\nME 13 6\nMR 13\nME 13 7\nMR 13\n");
    // Both pointers have to be taken now, because returns read later are added at the end: last()
    // is the return of the second ME 13 only until another MR is read. Both returns answer
    // messages of static id 13, the first sent to instance 6 and the second to instance 7.
    TDFMessageReturn* oldest = harness.reader.returns_.head->value;
    TDFMessageReturn* second = harness.reader.returns_.last()->value;
    // A deletion looks for its return by static id and not by the instance it names; in the table
    // above, DI 8 13 claims the return of a message that went to instance 6. It takes the newest
    // return of 13 that no deletion has claimed yet, here the second one. The oldest stays free
    // and is not claimed until the end of the test.
    TDFObject* first = harness.feedLast("DI 7 13\n");
    harness.feed("ME 13 6\nMR 13\n");
    TDFMessageReturn* middle = harness.reader.returns_.last()->value;
    // Has to take the return read after the first deletion, not the older one that is still free.
    // A lookup built at the first deletion and not kept up to date would miss it.
    TDFObject* between = harness.feedLast("DI 6 13\n");
    std::string others;
    // Makes twelve deletions with the static ids 20 to 31, none of which has a return. They can
    // all name instance 5, because an instance that is already deleted may be deleted again, and
    // the latest deletion then becomes its deleter.
    for (int id = 20; id < 32; ++id)
        others += "DI 5 " + std::to_string(id) + "\n";
    // Finding no return is no error: each line still makes a deletion, and just its link to a
    // return stays null.
    for (TDFObject* deletion : harness.feed(others))
        EXPECT_EQ(deletion->toInstanceDelete()->return_, nullptr);
    // The fourth and last return of 13, read after the reader has looked up a dozen other static
    // ids, so it must still be filed where a search for 13 finds it.
    harness.feed("ME 13 6\nMR 13\n");
    TDFMessageReturn* newest = harness.reader.returns_.last()->value;
    // Four returns of 13 have been read by now and two of them are claimed. Of these three
    // deletions the first therefore takes the newest, the second falls back to the oldest, and the
    // third finds none left.
    const std::vector<TDFObject*> last = harness.feed("DI 6 13\nDI 6 13\nDI 6 13\n");
    EXPECT_EQ(harness.reports(), "");
    // Ends the test here if a line gave no result, since the checks below index up to last[2].
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(first->toInstanceDelete()->return_, second);
    EXPECT_EQ(between->toInstanceDelete()->return_, middle);
    EXPECT_EQ(last[0]->toInstanceDelete()->return_, newest);
    EXPECT_EQ(last[1]->toInstanceDelete()->return_, oldest);
    EXPECT_EQ(last[2]->toInstanceDelete()->return_, nullptr);
}

// Compares pointers, so it proves that what a line returns is the very object filed in the
// reader's lists. The steps share one reader and build on each other: the ME needs the call, the
// MR needs the message, and the DI needs the instance made first. Moving a step changes what the
// later ones find.
TEST(InstanceRecords, ResultsAreTheObjectsMade)
{
    RecordHarness harness;
    TDFObject* instance = harness.feedLast("NI 1 5\n");
    ASSERT_NE(instance, nullptr);
    // The instance must be reachable in three ways: as the current one, which the following MC and
    // ME lines take as sender, through the hash by its id 5, and through the list of instances.
    EXPECT_EQ(instance, harness.reader.current_instance_);
    EXPECT_EQ(harness.reader.instance_hash_.search(5), instance);
    EXPECT_EQ(harness.reader.instances_.search(5), instance);

    TDFObject* call = harness.feedLast("MC 1 10\n");
    ASSERT_NE(call, nullptr);
    ASSERT_NE(call->toMessageCall(), nullptr);
    // The last field is the call id, so this line completes the MC above. The result is the
    // message and not the call, and the call must point to that same message.
    TDFObject* message = harness.feedLast("ME 10 0 1\n");
    EXPECT_EQ(message, call->toMessageCall()->message_);
    EXPECT_EQ(harness.reader.messages_.last()->value, message);
    // A message waits in this list until a return answers it. This one is the only entry, so the
    // list must be empty once the MR below has taken it out.
    EXPECT_EQ(harness.reader.pending_returns_.last()->value, message);

    TDFObject* ret = harness.feedLast("MR\n");
    ASSERT_NE(ret, nullptr);
    EXPECT_EQ(ret->toMessageReturn()->message_, message);
    EXPECT_TRUE(harness.reader.pending_returns_.isEmpty());

    // The NO line returns nothing by itself: its note stays pending until a later line takes it
    // up, so the object that comes back belongs to the CI 0 line. CI 0 also leaves no current
    // instance, which doesn't matter to the DI below because it finds instance 5 by its id.
    TDFObject* note = harness.feedLast("NO \"n\"\nCI 0\n");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(harness.reader.notes_.last()->value, note);
    TDFObject* deletion = harness.feedLast("DI 5\n");
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(harness.reader.deletes_.last()->value, deletion);
    // The link must also run from the instance to its deletion, as this is how a destroyed
    // instance is told from a living one.
    EXPECT_EQ(instance->toInstance()->instanceDelete(), deletion);
}

// The reader asks the translators for the built-in name of instances once
// per file and per trace: a translator that comes or goes in the middle of
// a file names the instances from the next file, or the next trace, on.
TEST(InstanceRecords, BuiltInNamesAreTranslatedAsEachFileAndTraceStarts)
{
    // The prefix that the marking translation adds to a text it handles. Its #1 and #2 stay in the
    // name as they are, while the number and the class name appear in the part behind the bracket.
    const std::string marked
        = "[Naming|#1 is an occurence number, #2 a class name; result is displayed in trace viewer]";
    RecordHarness harness;
    // Gives a readable text instead of following a null pointer when a line makes no instance, so
    // such a failure shows up as a plain mismatch of names.
    auto name = [&harness](const char* line) {
        const TDFObject* instance = harness.feedLast(line);
        return instance ? instance->name_.toStdString() : std::string("no instance");
    };
    // An optional lets the test put the translation in place and take it away again at chosen
    // points, without tying its lifetime to a scope.
    std::optional<MarkedTranslation> marks;
    EXPECT_EQ(name("NI 3 7\n"), "obj0:Worker");
    marks.emplace();
    // The translation is there by now, but the reader still uses the form it fetched when the file
    // started, so the name comes out without the mark.
    EXPECT_EQ(name("NI 3 8\n"), "obj1:Worker");
    // A new file name makes the reader ask for the form again, and the mark appears. The number
    // runs on from 1 to 2, so a new file doesn't restart the count.
    harness.reader.setTDFFileName("u.tdf");
    EXPECT_EQ(name("NI 3 9\n"), marked + "obj2:Worker");
    marks.reset();
    // The opposite case: the translation is gone, yet the marked form fetched for this file stays
    // in use until the next file or trace.
    EXPECT_EQ(name("NI 3 10\n"), marked + "obj3:Worker");
    // Starts a new trace, for which the unmarked form is fetched. The SF 1 1 that follows chooses
    // a definition block again, so that model 3 can be found. The number goes on to 4, which shows
    // that the count outlives the reset as well.
    harness.reader.reset(true);
    EXPECT_EQ(name("SF 1 1\nNI 3 11\n"), "obj4:Worker");
    EXPECT_EQ(harness.reports(), "");
}

TEST(InstanceRecords, WorldActivationReachesModelessTargetOnce)
{
    // A modeless instance records nothing until bound; bound to a nesting
    // model it counts its creating message as the call keeping it active,
    // and its first return at level 1 ends that activation.
    RecordHarness harness;
    // ME 11 6 comes from the world and makes instance 6 without a model. NI 2 6 binds that same
    // instance to model 2 instead of making another, which puts it at level 1, and the MR brings
    // it back to 0.
    harness.feed("ME 11 6\nNI 2 6\nMR\n");
    EXPECT_EQ(harness.reports(), "");
    TDFInstance* sensor = harness.reader.instance_hash_.search(6);
    ASSERT_NE(sensor, nullptr);
    // An instance has no record at all until there is need for one, so the pointer has to be
    // checked before it is followed.
    ASSERT_NE(sensor->activations_, nullptr);
    // The single entry is the return. The creating message raises the level but is not entered
    // itself, just as ModelessInstanceGetsItsModel expects level=1 beside an empty list.
    EXPECT_EQ(sensor->activations_->size, 1);
    EXPECT_EQ(sensor->activation_level_, 0);
    EXPECT_FALSE(sensor->isActive());
}

// A long activation record, grown well past its first storage, keeps every
// event in order through a reset and a second reading of the same trace.
TEST(InstanceRecords, LongActivationRecordsSurviveGrowthAndReset)
{
    RecordHarness harness;
    // The second pass reads the same trace with the same reader after a reset, so entries left
    // over from the first pass would show up as a wrong size or a wrong event.
    for (int reading = 0; reading < 2; ++reading) {
        if (reading > 0) {
            harness.reader.reset(true);
            harness.feed("SF 1 1\n");
        }
        // Sensor 6 called from the world and returning, time after time.
        harness.feed("NI 2 6\nCI 0\n");
        // Declared inside the loop, so each reading is compared with its own events and not with
        // objects of the trace that was reset. The CI 0 before it matters too: NI 2 6 leaves the
        // sensor current, and the first call would otherwise have the sensor as its own sender.
        std::vector<TDFObject*> events;
        for (int call = 0; call < 150; ++call) {
            events.push_back(harness.feedLast("ME 11 6\n"));
            events.push_back(harness.feedLast("MR\n"));
        }
        EXPECT_EQ(harness.reports(), "");
        TDFInstance* sensor = harness.reader.instance_hash_.search(6);
        ASSERT_NE(sensor, nullptr);
        ASSERT_NE(sensor->activations_, nullptr);
        // Each of the 150 calls goes from level 0 to 1 and back, and both ends are recorded, which
        // makes 300 entries. The check must stop the test on a mismatch, because the loop below
        // reads data up to index 299.
        ASSERT_EQ(sensor->activations_->size, 300) << reading;
        // Events were collected as message, return, message, return, so equal pointers at each
        // index prove both the order and that nothing was lost or doubled as the record grew.
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(sensor->activations_->data[i], events[i]) << reading << " " << i;
        // An even number of entries ends with a return, so the sensor must be idle again before
        // the next reading.
        EXPECT_FALSE(sensor->isActive());
    }
}

TEST(InstanceRecords, ActivationSwitchOffRecordsNothing)
{
    RecordHarness harness;
    // Set before the first line is read, so that no instance gets a record or a level while the
    // switch is still on.
    harness.reader.activation_ = false;
    // Covers both ways in which an instance could become active: a call between two bound
    // instances with its return, and a message that makes the modeless instance 7, which is bound
    // to a nesting model afterwards. With the switch on, the late binding alone would raise the
    // level to 1.
    harness.feed("NI 1 5\nNI 2 6\nCI 5\nME 11 6\nMR\nME 12 7\nNI 2 7\n");
    EXPECT_EQ(harness.reports(), "");
    // The walk below checks nothing over an empty list.
    ASSERT_EQ(harness.reader.instances_.count, 3);
    // Both fields are checked, since a level that still counted while no record was kept would
    // make an instance look active.
    harness.reader.instances_.forEach([](TDFInstance* instance) {
        EXPECT_EQ(instance->activations_, nullptr) << instance->id_;
        EXPECT_EQ(instance->activation_level_, 0) << instance->id_;
    });
}

// Completions of calls of one call id with several static ids, which
// report the calls they pass over.
struct CompletionRow {
    // Used as the suffix of the test's name and in failure output, so it has to be a valid test
    // name and unique in the table.
    const char* name;
    // Has to contain at least one completion that causes a report; the test fails a row that runs
    // without any.
    const char* trace;
};

// Calls with the same call id are searched from the newest back. In OtherModelAbove, ME 10 0 7
// meets the newer call for 11 before its own call for 10, and that passed-over call is what gets
// reported. The other rows put completed calls in the way, ask for a model that no call has, mix
// the models, or place a call with another id in between, which ME 11 0 8 must find without
// disturbing the calls of id 7.
const CompletionRow COMPLETION_ROWS[] = {
    { "OtherModelAbove", "MC 7 10\nMC 7 11\nME 10 0 7\nME 11 0 7\nME 10 0 7\n" },
    { "CompleteCallsAbove", "MC 7 10\nMC 7 10\nMC 7 11\nME 11 0 7\nME 10 0 7\nME 10 0 7\nME 10 0 7\n" },
    { "NoCallOfTheModel", "MC 7 10\nMC 7 10\nME 12 0 7\nME 10 0 7\nMC 7 12\nME 12 0 7\n" },
    { "Interleaved",
        "MC 7 10\nMC 7 11\nMC 7 10\nMC 7 11\nME 11 0 7\nME 10 0 7\nMC 7 10\nME 11 0 7\nME 10 0 7\n"
        "ME 10 0 7\nME 11 0 7\n" },
    { "OtherCallIdBetween", "MC 7 10\nMC 8 11\nMC 7 11\nME 10 0 7\nME 11 0 8\nME 11 0 7\n" },
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as the row type. Without it a failure would print the bytes of the row, which are just
// two pointers.
void PrintTo(const CompletionRow& row, std::ostream* out) { *out << row.name; }

std::string completionRowName(const ::testing::TestParamInfo<CompletionRow>& info) { return info.param.name; }

// Keeps nothing between rows, as the test body makes both of the readers it compares.
class CompletionTest : public ::testing::TestWithParam<CompletionRow> { };

// Past the error limit a completion no longer walks the calls it would
// report: it completes the same call and fails or succeeds as it would.
TEST_P(CompletionTest, SameWhetherReportedOrNot)
{
    RecordHarness reported;
    reported.feed(GetParam().trace);
    // Makes sure the row really takes the path that reports. A trace without any report would give
    // two equal dumps and prove nothing about the silent path.
    EXPECT_NE(reported.reports(), "") << "the row passes over no call";

    RecordHarness silenced;
    // Lines of an unknown record type use up the error limit without adding objects to the model.
    // They must come before the trace, and in a separate reader, so that the trace runs silently
    // from its first line.
    std::string pastTheLimit;
    for (int i = 0; i < 101; ++i)
        pastTheLimit += "XX\n";
    silenced.feed(pastTheLimit);
    // Stops the test if 101 errors are no longer enough to silence the reader; both runs would
    // then report, and the comparison below would pass without testing the silent path.
    ASSERT_FALSE(silenced.reader.reporting());
    silenced.feed(GetParam().trace);

    // Objects of two readers have different addresses, so the models are compared as text, where
    // links are written as object numbers. This also shows whether the same call was completed and
    // whether its message was listed.
    EXPECT_EQ(dumpModel(silenced.reader), dumpModel(reported.reader));
}

INSTANTIATE_TEST_SUITE_P(
    MessageRecords, CompletionTest, ::testing::ValuesIn(COMPLETION_ROWS), completionRowName);

} // namespace
