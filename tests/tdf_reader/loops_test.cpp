// Loop, synchronisation, action, note and glyph records, end to end.
#include "records_support.h"

#include "tdfmodel.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

// Ids count siblings on each level, while the sequence counts all loops: in the first row the
// fourth start is the second on the top level, so its name is L2/3x4 with id 2, sequence 3 and 4
// iterations. An empty loop has its own end as first object, and that end has the start as last.
// An LE without a start, or an LS without a count, makes no object and uses up no number. After
// "NT" no definition block is set, so the loop has no name but still gets its id.
const RecordRow LOOP_ROWS[] = {
    { "NumbersNestedLoops", "LS 3\nLS 2\nLE\nLS 1\nLE\nLE\nLS 4\n", "",
        "#0 loop_start time=0 name=\"L1/0x3\" link=- style=- loop_id=\"1\" iterations=3 sequence=0 "
        "instance=- first=#1 end=#5\n"
        "#1 loop_start time=0 name=\"L1.1/1x2\" link=- style=- loop_id=\"1.1\" iterations=2 sequence=1 "
        "instance=- first=#2 end=#2\n"
        "#2 loop_end time=0 name=- link=- style=- start=#1 last=#1 instance=-\n"
        "#3 loop_start time=0 name=\"L1.2/2x1\" link=- style=- loop_id=\"1.2\" iterations=1 sequence=2 "
        "instance=- first=#4 end=#4\n"
        "#4 loop_end time=0 name=- link=- style=- start=#3 last=#3 instance=-\n"
        "#5 loop_end time=0 name=- link=- style=- start=#0 last=#4 instance=-\n"
        "#6 loop_start time=0 name=\"L2/3x4\" link=- style=- loop_id=\"2\" iterations=4 sequence=3 "
        "instance=- first=- end=-\n" },
    { "EndWithoutStartChangesNothing", "LE\nLS 1\nLE\n",
        "t.tdf:1:can't found loop start for this end loop.\n",
        "#0 loop_start time=0 name=\"L1/0x1\" link=- style=- loop_id=\"1\" iterations=1 sequence=0 "
        "instance=- first=#1 end=#1\n"
        "#1 loop_end time=0 name=- link=- style=- start=#0 last=#0 instance=-\n" },
    { "StrayEndKeepsSiblingNumber", "LS 1\nLE\nLE\nLS 2\n",
        "t.tdf:3:can't found loop start for this end loop.\n",
        "#0 loop_start time=0 name=\"L1/0x1\" link=- style=- loop_id=\"1\" iterations=1 sequence=0 "
        "instance=- first=#1 end=#1\n"
        "#1 loop_end time=0 name=- link=- style=- start=#0 last=#0 instance=-\n"
        "#2 loop_start time=0 name=\"L2/1x2\" link=- style=- loop_id=\"2\" iterations=2 sequence=1 "
        "instance=- first=- end=-\n" },
    { "MissingIteration", "LS\nLS x\nLS 2\n",
        "t.tdf:1:missing iteration into loop start statement.\n"
        "t.tdf:2:missing iteration into loop start statement.\n",
        "#0 loop_start time=0 name=\"L1/0x2\" link=- style=- loop_id=\"1\" iterations=2 sequence=0 "
        "instance=- first=- end=-\n" },
    { "WithoutBlockHasNoName", "NT\nLS 2\n", "",
        "#0 new_trace time=0 name=- link=- style=-\n"
        "#1 loop_start time=0 name=- link=- style=- loop_id=\"1\" iterations=2 sequence=0 instance=- first=- "
        "end=-\n" },
    { "FirstAndLastObjects", "TS 1\nNI 1 5\nST 2\nLK \"l.c:1\"\nLS 2\nME 10 0\nLE\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[]\n"
        "#1 loop_start time=1 name=\"L1/0x2\" link=\"l.c:1\" style=2 loop_id=\"1\" iterations=2 sequence=0 "
        "instance=#0 first=#2 end=#3\n"
        "#2 message time=2 name=- link=- style=- from=#0 to=- model=0:10 call=- return=- model_count=1 "
        "thread=-\n"
        "#3 loop_end time=3 name=- link=- style=- start=#1 last=#2 instance=-\n" },
};

// Every table in these tests runs through the same parameterised test under a prefix of its own,
// so a row name has to be unique just within its table; "LabelErrors", for one, appears in two of
// them.
INSTANTIATE_TEST_SUITE_P(Loops, RecordTableTest, ::testing::ValuesIn(LOOP_ROWS), recordRowName);

// SA takes every instance alive at the current time, SY those listed. Alive is judged by time, not
// by order in the file: an instance deleted at 50 still joins an SA at 10. For "5 6 5 9 0" the
// second 5 is reported and dropped, while 9, which no instance has, and 0 both stand for the
// world. An empty name sends SA on to the text id behind it, but SY keeps it as the name. An SY
// that lists nobody makes no object and no report, yet it uses up the pending style and link.
const RecordRow SYNCHRONISATION_ROWS[] = {
    { "AllLivingInstances", "TS 1\nNI 1 5\nNI 2 6\nDI 5\nSA \"all\"\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#2 level=0 activations=[] activation_record=none\n"
        "#1 instance time=1 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#2 instance_delete time=2 name=- link=- style=- instance=#0 return=-\n"
        "#3 synchronisation time=3 name=\"all\" link=- style=- participants=[#1]\n" },
    { "LaterDeletionStillAlive", "NI 1 5\nTM 50\nDI 5\nTM 10\nSA 101\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[] activation_record=none\n"
        "#1 instance_delete time=50 name=- link=- style=- instance=#0 return=-\n"
        "#2 synchronisation time=10 name=\"sync point\" link=- style=- text=0:101 participants=[#0] "
        "own_name=-\n" },
    { "EmptyNameFallsBackOnText", "NI 1 5\nSA \"\" 100\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 synchronisation time=0 name=\"ready\" link=- style=- text=0:100 participants=[#0] own_name=-\n" },
    { "NothingAlive", "SA \"x\"\nNI 1 5\nDI 5\nSA \"y\"\n",
        "t.tdf:1:SA whitout instance: no synchronisation created.\n"
        "t.tdf:4:SA whitout instance: no synchronisation created.\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[] activation_record=none\n"
        "#1 instance_delete time=0 name=- link=- style=- instance=#0 return=-\n" },
    { "LabelErrors", "SA\nSA 7\nSA \"\"\nNT\nSA 100\nSY 100 0\n",
        "t.tdf:1:neither string nor number for synchronisation.\n"
        "t.tdf:2:can't retrieve text id for synchronisation in definition block.\n"
        "t.tdf:3:neither string nor number for synchronisation.\n"
        "t.tdf:5:can't retrieve text, no definition block set.\n"
        "t.tdf:6:can't retrieve text, no definition block set.\n",
        "#0 new_trace time=0 name=- link=- style=-\n" },
    { "TakesStyleAndLink", "NI 1 5\nST 2\nLK \"s.c:1\"\nSA \"x\"\nSA \"y\"\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 synchronisation time=0 name=\"x\" link=\"s.c:1\" style=2 participants=[#0]\n"
        "#2 synchronisation time=0 name=\"y\" link=- style=- participants=[#0]\n" },
    { "ListedInstances", "NI 1 5\nNI 2 6\nSY \"s\" 5 6 5 9 0\n",
        "t.tdf:3:instance 5 already included into synchronisation.\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 instance time=0 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#2 synchronisation time=0 name=\"s\" link=- style=- participants=[#0,#1,world,world]\n" },
    { "ListedDestroyedSkipped", "NI 1 5\nNI 2 6\nDI 5\nSY 101 5 6\nSY 101 5\n",
        "t.tdf:4:instance 5 is destroyed at synchronisation time.\n"
        "t.tdf:5:instance 5 is destroyed at synchronisation time.\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#2 level=0 activations=[] activation_record=none\n"
        "#1 instance time=0 name=\"Sensor-0\" link=- style=- id=6 model=0:2 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#2 instance_delete time=0 name=- link=- style=- instance=#0 return=-\n"
        "#3 synchronisation time=0 name=\"sync point\" link=- style=- text=0:101 participants=[#1] "
        "own_name=-\n" },
    { "ListedEmptyNameKept", "NI 1 5\nSY \"\" 5\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 synchronisation time=0 name=\"\" link=- style=- participants=[#0]\n" },
    { "ListedNoneClearsPendingStyle", "ST 2\nLK \"l\"\nSY \"x\"\nNI 1 5\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n" },
    { "ListedLabelErrors", "SY\nSY 7 5\n",
        "t.tdf:1:neither string nor number for synchronisation.\n"
        "t.tdf:2:can't retrieve text id for synchronisation in definition block.\n",
        "" },
    { "ListedAfterWhiteRun", "NI 1 5\nSY \"s\"   5 5\n",
        "t.tdf:2:instance 5 already included into synchronisation.\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 synchronisation time=0 name=\"s\" link=- style=- participants=[#0]\n" },
};

// Rows without a fifth field, like these, run with the table test's default configuration; the
// table below names another one.
INSTANTIATE_TEST_SUITE_P(
    Synchronisations, RecordTableTest, ::testing::ValuesIn(SYNCHRONISATION_ROWS), recordRowName);

// With this configuration the world takes part in each SA, so the first line makes a
// synchronisation before any instance exists, where the same record in the table above is reported
// and dropped. The loops get a name built from id and iterations, "Loop1.1:7" for the inner one,
// instead of the form with the sequence number. Both loops stay open: the outer one already has
// its first object, the inner start, but no end.
const RecordRow HIDDEN_WORLD_ROWS[] = {
    { "WorldJoinsEverySynchronisation", "SA \"x\"\nNI 1 5\nSA 100\n", "",
        "#0 synchronisation time=0 name=\"x\" link=- style=- participants=[world]\n"
        "#1 instance time=0 name=\"obj0:Ctrl\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#2 synchronisation time=0 name=\"ready\" link=- style=- text=0:100 participants=[world,#1] "
        "own_name=-\n",
        hiddenWorldConfig() },
    { "BuiltInLoopName", "LS 2\nLS 7\n", "",
        "#0 loop_start time=0 name=\"Loop1:2\" link=- style=- loop_id=\"1\" iterations=2 sequence=0 "
        "instance=- first=#1 end=-\n"
        "#1 loop_start time=0 name=\"Loop1.1:7\" link=- style=- loop_id=\"1.1\" iterations=7 sequence=1 "
        "instance=- first=- end=-\n",
        hiddenWorldConfig() },
};

INSTANTIATE_TEST_SUITE_P(HiddenWorld, RecordTableTest, ::testing::ValuesIn(HIDDEN_WORLD_ROWS), recordRowName);

// An action may name an instance that is already deleted. Id 0 means the world and shows as no
// instance, an unknown id such as 9 is reported, and a missing or unreadable id drops the record
// without a report. An empty name is no label here, not even a fallback: the AC with "" fails on
// the text lookup. In the last row the action takes the pending style but leaves the note, and the
// 0 does not change the current instance, so the CI after it still hangs the note on #0. With a
// step of 2, the three records before CI fall on 0, 2 and 4.
const RecordRow ACTION_ROWS[] = {
    { "ForInstancesAndWorld", "NI 1 5\nDI 5\nAC \"kick\" 5\nAC 100 0\nAC \"x\" 9\nAC \"y\"\nAC \"z\" x\n",
        "t.tdf:5:can't find instance for action.\n",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=#1 level=0 activations=[] activation_record=none\n"
        "#1 instance_delete time=0 name=- link=- style=- instance=#0 return=-\n"
        "#2 action time=0 name=\"kick\" link=- style=- instance=#0\n"
        "#3 action time=0 name=\"ready\" link=- style=- text=0:100 instance=- own_name=-\n" },
    { "LabelErrors", "AC\nAC 7 0\nAC \"\" 0\nNT\nAC 100 0\n",
        "t.tdf:1:neither string nor number for action.\n"
        "t.tdf:2:can't retrieve text id for action in definition block.\n"
        "t.tdf:3:can't retrieve text id for action in definition block.\n"
        "t.tdf:5:can't retrieve text, no definition block set.\n",
        "#0 new_trace time=0 name=- link=- style=-\n" },
    { "LeavesAnnotationsAndCurrent", "TS 2\nNI 1 5\nNO \"n\"\nST 2\nAC \"a\"    0\nCI\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 action time=4 name=\"a\" link=- style=2 instance=-\n"
        "#2 note time=2 name=\"n\" link=- style=- owner=#0\n" },
};

INSTANTIATE_TEST_SUITE_P(Actions, RecordTableTest, ::testing::ValuesIn(ACTION_ROWS), recordRowName);

// When two strings follow NO, the first names the codec of the second; a single string, or one
// followed by an empty string, is the text itself. The codec holds for its own line only: the next
// note is read as UTF-8 again. After a number the string is kept as own_name and the static text
// is shown as the name. A note keeps the time at which it was read but is listed when a later
// record takes it, so in "StampedWhenRead" it has time 0 and yet stands last. An NO with neither
// string nor number is ignored silently.
const RecordRow NOTE_ROWS[] = {
    { "ReplacesPendingNote", "NO \"a\"\nNO \"b\"\nCI 0\n",
        "t.tdf:2:pending note while reading new one (ignore previous).\n",
        "#0 note time=0 name=\"b\" link=- style=- owner=-\n" },
    { "ReplacesPendingGlyph", "GL 1\nNO \"b\"\nCI 0\n",
        "t.tdf:2:pending glyph while reading note (ignore glyph).\n",
        "#0 note time=0 name=\"b\" link=- style=- owner=-\n" },
    { "UnknownCodec", "NO \"nocodec\" \"text\"\nCI 0\n", "t.tdf:1:Unknown text codec 'nocodec'\n", "" },
    { "CodecNameAlone", "NO \"UTF-8\"\nCI 0\nNO \"ISO-8859-1\" \"\"\nCI 0\n", "",
        "#0 note time=0 name=\"UTF-8\" link=- style=- owner=-\n"
        "#1 note time=0 name=\"ISO-8859-1\" link=- style=- owner=-\n" },
    { "TextInNamedCodec", "NO \"ISO-8859-1\"   \"caf\xe9\"\nCI 0\nNO \"caf\xc3\xa9\"\nCI 0\n", "",
        "#0 note time=0 name=\"café\" link=- style=- owner=-\n"
        "#1 note time=0 name=\"café\" link=- style=- owner=-\n" },
    { "OnStaticText", "NO 100 \"own\"\nCI 0\nNO 101\nCI 0\n", "",
        "#0 note time=0 name=\"ready\" link=- style=- text=0:100 owner=- own_name=\"own\"\n"
        "#1 note time=0 name=\"sync point\" link=- style=- text=0:101 owner=- own_name=-\n" },
    { "TextErrors", "NO 7\nNO\nNO x\nNT\nNO 100\nCI 0\n",
        "t.tdf:1:can't retrieve static text.\n"
        "t.tdf:5:can't retrieve text, no definition block set.\n",
        "#0 new_trace time=0 name=- link=- style=-\n" },
    { "StampedWhenRead", "TS 1\nNO \"n\"\nNI 1 5\nME 10 5\n", "",
        "#0 instance time=1 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=1 activations=[#1]\n"
        "#1 message time=2 name=- link=- style=- from=#0 to=#0 model=0:10 call=- return=- model_count=1 "
        "thread=- note=#2\n"
        "#2 note time=0 name=\"n\" link=- style=- owner=#1\n" },
    { "TakesStyleAndLink", "ST 2\nLK \"n.c:4\"\nNO \"n\"\nME 10 0\n", "",
        "#0 message time=0 name=- link=- style=- from=- to=- model=0:10 call=- return=- model_count=1 "
        "thread=- note=#1\n"
        "#1 note time=0 name=\"n\" link=\"n.c:4\" style=2 owner=#0\n" },
    { "LeftPendingByOtherRecords",
        "NO \"n\"\nMC 1 10\nNI 1 5\nLS 1\nLE\nSA \"s\"\nSY \"s\" 5\nAC \"a\" 5\nTI 1 1 0\nCI\n", "",
        "#0 message_call time=0 name=- link=- style=- call_id=1 message=- message_listed=no\n"
        "#1 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#2 loop_start time=0 name=\"L1/0x1\" link=- style=- loop_id=\"1\" iterations=1 sequence=0 "
        "instance=#1 first=#3 end=#3\n"
        "#3 loop_end time=0 name=- link=- style=- start=#2 last=#2 instance=#1\n"
        "#4 synchronisation time=0 name=\"s\" link=- style=- participants=[#1]\n"
        "#5 synchronisation time=0 name=\"s\" link=- style=- participants=[#1]\n"
        "#6 action time=0 name=\"a\" link=- style=- instance=#1\n"
        "#7 thread time=0 name=- link=- style=- state=1 priority=0 thread=1 colour=0\n"
        "#8 note time=0 name=\"n\" link=- style=- owner=#1\n" },
};

// The last row above fixes which records leave a note waiting: calls, instances, loops,
// synchronisations, actions and threads all pass it by, until CI gives it to the current instance.
INSTANTIATE_TEST_SUITE_P(Notes, RecordTableTest, ::testing::ValuesIn(NOTE_ROWS), recordRowName);

// GL takes a glyph id, then optionally a text id and a string. Only one annotation can be pending,
// note or glyph, so each new one is reported and drops the one before; of the four in
// "ReplacesPendingAnnotations" just the last is listed. A glyph takes the pending link, while the
// pending style is used up without being stored: neither the glyph nor the instance after it shows
// one. The huge id is 2^32 + 1, which cut to 32 bits would be 1, an existing glyph, so it has to
// be looked up at full width.
const RecordRow GLYPH_ROWS[] = {
    { "Errors", "GL\nGL 9\nGL 1 7\nGL x\nNT\nGL 1\n",
        "t.tdf:1:glyph id must be a number.\n"
        "t.tdf:2:can't retrieve glyph model\n"
        "t.tdf:3:can't retrieve static text.\n"
        "t.tdf:4:glyph id must be a number.\n"
        "t.tdf:6:no definition block set.\n",
        "#0 new_trace time=0 name=- link=- style=-\n" },
    { "UsesUpStyleTakesLink", "ST 2\nLK \"g.c:2\"\nGL 1 \"g\"\nNI 1 5\nCI 0\n", "",
        "#0 instance time=0 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 glyph time=0 name=\"g\" link=\"g.c:2\" style=- owner=- glyph=1\n" },
    { "ReplacesPendingAnnotations", "GL 1\nGL 2 101\nNO \"n\"\nGL 1 100 \"x\"\nCI 0\n",
        "t.tdf:2:pending glyph while reading new one (ignore previous).\n"
        "t.tdf:3:pending glyph while reading note (ignore glyph).\n"
        "t.tdf:4:pending note while reading glyph (ignore note).\n",
        "#0 glyph time=0 name=\"ready\" link=- style=- text=0:100 owner=- glyph=1 own_name=\"x\"\n" },
    { "OnStaticTextWithoutName", "GL 2 101\nCI 0\n", "",
        "#0 glyph time=0 name=\"sync point\" link=- style=- text=0:101 owner=- glyph=2 own_name=-\n" },
    { "HugeIdNamesNoGlyph", "GL 4294967297\n", "t.tdf:1:can't retrieve glyph model\n", "" },
    { "StampedWhenRead", "TS 3\nGL 1\nNI 1 5\nCI\n", "",
        "#0 instance time=3 name=\"Ctrl-0\" link=- style=- id=5 model=0:1 occurrence=0 named=no creator=- "
        "previous=- deleter=- level=0 activations=[] activation_record=none\n"
        "#1 glyph time=0 name=- link=- style=- owner=#0 glyph=1\n" },
};

// As with notes, a glyph has the time of its GL line and the place in the list of the record that
// takes it: in the last row it has time 0 but follows an instance made at 3.
INSTANTIATE_TEST_SUITE_P(Glyphs, RecordTableTest, ::testing::ValuesIn(GLYPH_ROWS), recordRowName);

TEST(AnnotationRecords, BlockWithoutConfigurationTakesNoGlyphOrThread)
{
    // Blocks read from a trace always have a configuration; one built by a
    // host may not.
    RecordHarness harness;
    // Lives on the test's stack and is destroyed before the harness, which was declared first.
    TDFDefinitionBlock block;
    harness.reader.current_block_ = &block;
    harness.feed("GL 1\nTI 1 1 0\nLS 2\n");
    EXPECT_EQ(harness.reports(),
        "t.tdf:1:definition block without tcf\n"
        "t.tdf:2:no tcf defined in current definition\n");
    EXPECT_EQ(dumpModel(harness.reader),
        "#0 loop_start time=0 name=- link=- style=- loop_id=\"1\" iterations=2 sequence=0 instance=- first=- "
        "end=-\n");
    // The block is gone before the reader is, so the reader must not keep a pointer to it.
    harness.reader.current_block_ = nullptr;
}

// A line that reads a note or glyph gives no object as its result, since the annotation is still
// pending. The line that places it gives the annotation.
TEST(AnnotationRecords, ResultsOfAnnotationLines)
{
    RecordHarness harness;
    EXPECT_EQ(harness.feedLast("NO \"n\"\n"), nullptr);
    EXPECT_NE(harness.reader.pending_note_, nullptr);
    EXPECT_EQ(harness.feedLast("GL 1\n"), nullptr);
    // The glyph has taken the note's place; the two are never pending together.
    EXPECT_EQ(harness.reader.pending_note_, nullptr);
    // Remembered here because placing the glyph clears the reader's pointer to it.
    TDFGlyph* glyph = harness.reader.pending_glyph_;
    ASSERT_NE(glyph, nullptr);
    // The very object that was pending is returned and listed, not a copy, so a pointer taken
    // while it was waiting stays good.
    EXPECT_EQ(harness.feedLast("CI 0\n"), glyph);
    EXPECT_EQ(harness.reader.glyphs_.last()->value, glyph);
    EXPECT_EQ(harness.reader.pending_glyph_, nullptr);
    EXPECT_EQ(harness.reader.text_codec_, nullptr);
}

} // namespace
