// Loop, synchronisation, action, note and glyph records, end to end.
#include "records_support.h"

#include "tdfmodel.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

const RecordRow LOOP_ROWS[] = {
    { "NumbersNestedLoops", "LS 3\nLS 2\nLE\nLS 1\nLE\nLE\nLS 4\n", "",
        "@0 loop_start t=0 name=\"L1/0x3\" id=1 seq=0 iterations=3 instance=world first=@1 end=@5\n"
        "@1 loop_start t=0 name=\"L1.1/1x2\" id=1.1 seq=1 iterations=2 instance=world first=@2 end=@2\n"
        "@2 loop_end t=0 start=@1 last=@1 instance=world\n"
        "@3 loop_start t=0 name=\"L1.2/2x1\" id=1.2 seq=2 iterations=1 instance=world first=@4 end=@4\n"
        "@4 loop_end t=0 start=@3 last=@3 instance=world\n"
        "@5 loop_end t=0 start=@0 last=@4 instance=world\n"
        "@6 loop_start t=0 name=\"L2/3x4\" id=2 seq=3 iterations=4 instance=world first=- end=-\n" },
    { "EndWithoutStartChangesNothing", "LE\nLS 1\nLE\n",
        "t.tdf:1:can't found loop start for this end loop.\n",
        "@0 loop_start t=0 name=\"L1/0x1\" id=1 seq=0 iterations=1 instance=world first=@1 end=@1\n"
        "@1 loop_end t=0 start=@0 last=@0 instance=world\n" },
    { "StrayEndKeepsSiblingNumber", "LS 1\nLE\nLE\nLS 2\n",
        "t.tdf:3:can't found loop start for this end loop.\n",
        "@0 loop_start t=0 name=\"L1/0x1\" id=1 seq=0 iterations=1 instance=world first=@1 end=@1\n"
        "@1 loop_end t=0 start=@0 last=@0 instance=world\n"
        "@2 loop_start t=0 name=\"L2/1x2\" id=2 seq=1 iterations=2 instance=world first=- end=-\n" },
    { "MissingIteration", "LS\nLS x\nLS 2\n",
        "t.tdf:1:missing iteration into loop start statement.\n"
        "t.tdf:2:missing iteration into loop start statement.\n",
        "@0 loop_start t=0 name=\"L1/0x2\" id=1 seq=0 iterations=2 instance=world first=- end=-\n" },
    { "WithoutBlockHasNoName", "NT\nLS 2\n", "",
        "@0 new_trace t=0\n"
        "@1 loop_start t=0 id=1 seq=0 iterations=2 instance=world first=- end=-\n" },
    { "FirstAndLastObjects", "TS 1\nNI 1 5\nST 2\nLK \"l.c:1\"\nLS 2\nME 10 0\nLE\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1 activations=[] level=0\n"
        "@1 loop_start t=1 name=\"L1/0x2\" style=2 link=\"l.c:1\" id=1 seq=0 iterations=2 instance=@0 "
        "first=@2 end=@3\n"
        "@2 message t=2 from=@0 to=world model=10 count=1\n"
        "@3 loop_end t=3 start=@1 last=@2 instance=world\n" },
};

INSTANTIATE_TEST_SUITE_P(Loops, RecordTableTest, ::testing::ValuesIn(LOOP_ROWS), recordRowName);

const RecordRow SYNCHRONISATION_ROWS[] = {
    { "AllLivingInstances", "TS 1\nNI 1 5\nNI 2 6\nDI 5\nSA \"all\"\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1 deleter=@2\n"
        "@1 instance t=1 name=\"Sensor-0\" id=6 occ=0 model=2\n"
        "@2 instance_delete t=2 instance=@0\n"
        "@3 synchronisation t=3 name=\"all\" participants=[@1]\n" },
    { "LaterDeletionStillAlive", "NI 1 5\nTM 50\nDI 5\nTM 10\nSA 101\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1 deleter=@1\n"
        "@1 instance_delete t=50 instance=@0\n"
        "@2 synchronisation t=10 text=101 participants=[@0]\n" },
    { "EmptyNameFallsBackOnText", "NI 1 5\nSA \"\" 100\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 synchronisation t=0 text=100 participants=[@0]\n" },
    { "NothingAlive", "SA \"x\"\nNI 1 5\nDI 5\nSA \"y\"\n",
        "t.tdf:1:SA whitout instance: no synchronisation created.\n"
        "t.tdf:4:SA whitout instance: no synchronisation created.\n",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1 deleter=@1\n"
        "@1 instance_delete t=0 instance=@0\n" },
    { "LabelErrors", "SA\nSA 7\nSA \"\"\nNT\nSA 100\nSY 100 0\n",
        "t.tdf:1:neither string nor number for synchronisation.\n"
        "t.tdf:2:can't retrieve text id for synchronisation in definition block.\n"
        "t.tdf:3:neither string nor number for synchronisation.\n"
        "t.tdf:5:can't retrieve text, no definition block set.\n"
        "t.tdf:6:can't retrieve text, no definition block set.\n",
        "@0 new_trace t=0\n" },
    { "TakesStyleAndLink", "NI 1 5\nST 2\nLK \"s.c:1\"\nSA \"x\"\nSA \"y\"\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 synchronisation t=0 name=\"x\" style=2 link=\"s.c:1\" participants=[@0]\n"
        "@2 synchronisation t=0 name=\"y\" participants=[@0]\n" },
    { "ListedInstances", "NI 1 5\nNI 2 6\nSY \"s\" 5 6 5 9 0\n",
        "t.tdf:3:instance 5 already included into synchronisation.\n",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 instance t=0 name=\"Sensor-0\" id=6 occ=0 model=2\n"
        "@2 synchronisation t=0 name=\"s\" participants=[@0 @1 world world]\n" },
    { "ListedDestroyedSkipped", "NI 1 5\nNI 2 6\nDI 5\nSY 101 5 6\nSY 101 5\n",
        "t.tdf:4:instance 5 is destroyed at synchronisation time.\n"
        "t.tdf:5:instance 5 is destroyed at synchronisation time.\n",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1 deleter=@2\n"
        "@1 instance t=0 name=\"Sensor-0\" id=6 occ=0 model=2\n"
        "@2 instance_delete t=0 instance=@0\n"
        "@3 synchronisation t=0 text=101 participants=[@1]\n" },
    { "ListedEmptyNameKept", "NI 1 5\nSY \"\" 5\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 synchronisation t=0 name=\"\" participants=[@0]\n" },
    { "ListedNoneClearsPendingStyle", "ST 2\nLK \"l\"\nSY \"x\"\nNI 1 5\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n" },
    { "ListedLabelErrors", "SY\nSY 7 5\n",
        "t.tdf:1:neither string nor number for synchronisation.\n"
        "t.tdf:2:can't retrieve text id for synchronisation in definition block.\n",
        "" },
    { "ListedAfterWhiteRun", "NI 1 5\nSY \"s\"   5 5\n",
        "t.tdf:2:instance 5 already included into synchronisation.\n",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 synchronisation t=0 name=\"s\" participants=[@0]\n" },
};

INSTANTIATE_TEST_SUITE_P(
    Synchronisations, RecordTableTest, ::testing::ValuesIn(SYNCHRONISATION_ROWS), recordRowName);

const RecordRow HIDDEN_WORLD_ROWS[] = {
    { "WorldJoinsEverySynchronisation", "SA \"x\"\nNI 1 5\nSA 100\n", "",
        "@0 synchronisation t=0 name=\"x\" participants=[world]\n"
        "@1 instance t=0 name=\"obj0:Ctrl\" id=5 occ=0 model=1\n"
        "@2 synchronisation t=0 text=100 participants=[world @1]\n",
        hiddenWorldConfig() },
    { "BuiltInLoopName", "LS 2\nLS 7\n", "",
        "@0 loop_start t=0 name=\"Loop1:2\" id=1 seq=0 iterations=2 instance=world first=@1 end=-\n"
        "@1 loop_start t=0 name=\"Loop1.1:7\" id=1.1 seq=1 iterations=7 instance=world first=- end=-\n",
        hiddenWorldConfig() },
};

INSTANTIATE_TEST_SUITE_P(HiddenWorld, RecordTableTest, ::testing::ValuesIn(HIDDEN_WORLD_ROWS), recordRowName);

const RecordRow ACTION_ROWS[] = {
    { "ForInstancesAndWorld", "NI 1 5\nDI 5\nAC \"kick\" 5\nAC 100 0\nAC \"x\" 9\nAC \"y\"\nAC \"z\" x\n",
        "t.tdf:5:can't find instance for action.\n",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1 deleter=@1\n"
        "@1 instance_delete t=0 instance=@0\n"
        "@2 action t=0 name=\"kick\" instance=@0\n"
        "@3 action t=0 text=100 instance=world\n" },
    { "LabelErrors", "AC\nAC 7 0\nAC \"\" 0\nNT\nAC 100 0\n",
        "t.tdf:1:neither string nor number for action.\n"
        "t.tdf:2:can't retrieve text id for action in definition block.\n"
        "t.tdf:3:can't retrieve text id for action in definition block.\n"
        "t.tdf:5:can't retrieve text, no definition block set.\n",
        "@0 new_trace t=0\n" },
    { "LeavesAnnotationsAndCurrent", "TS 2\nNI 1 5\nNO \"n\"\nST 2\nAC \"a\"    0\nCI\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 action t=4 name=\"a\" style=2 instance=world\n"
        "@2 note t=2 name=\"n\" owner=@0 shown=\"n\"\n" },
};

INSTANTIATE_TEST_SUITE_P(Actions, RecordTableTest, ::testing::ValuesIn(ACTION_ROWS), recordRowName);

const RecordRow NOTE_ROWS[] = {
    { "ReplacesPendingNote", "NO \"a\"\nNO \"b\"\nCI 0\n",
        "t.tdf:2:pending note while reading new one (ignore previous).\n",
        "@0 note t=0 name=\"b\" owner=none shown=\"b\"\n" },
    { "ReplacesPendingGlyph", "GL 1\nNO \"b\"\nCI 0\n",
        "t.tdf:2:pending glyph while reading note (ignore glyph).\n",
        "@0 note t=0 name=\"b\" owner=none shown=\"b\"\n" },
    { "UnknownCodec", "NO \"nocodec\" \"text\"\nCI 0\n", "t.tdf:1:Unknown text codec 'nocodec'\n", "" },
    { "CodecNameAlone", "NO \"UTF-8\"\nCI 0\nNO \"ISO-8859-1\" \"\"\nCI 0\n", "",
        "@0 note t=0 name=\"UTF-8\" owner=none shown=\"UTF-8\"\n"
        "@1 note t=0 name=\"ISO-8859-1\" owner=none shown=\"ISO-8859-1\"\n" },
    { "TextInNamedCodec", "NO \"ISO-8859-1\"   \"caf\xe9\"\nCI 0\nNO \"caf\xc3\xa9\"\nCI 0\n", "",
        "@0 note t=0 name=\"caf\xc3\xa9\" owner=none shown=\"caf\xc3\xa9\"\n"
        "@1 note t=0 name=\"caf\xc3\xa9\" owner=none shown=\"caf\xc3\xa9\"\n" },
    { "OnStaticText", "NO 100 \"own\"\nCI 0\nNO 101\nCI 0\n", "",
        "@0 note t=0 name=\"own\" owner=none text=100 shown=\"ready own\"\n"
        "@1 note t=0 owner=none text=101 shown=\"sync point\"\n" },
    { "TextErrors", "NO 7\nNO\nNO x\nNT\nNO 100\nCI 0\n",
        "t.tdf:1:can't retrieve static text.\n"
        "t.tdf:5:can't retrieve text, no definition block set.\n",
        "@0 new_trace t=0\n" },
    { "StampedWhenRead", "TS 1\nNO \"n\"\nNI 1 5\nME 10 5\n", "",
        "@0 instance t=1 name=\"Ctrl-0\" id=5 occ=0 model=1 activations=[@1] level=1\n"
        "@1 message t=2 note=@2 from=@0 to=@0 model=10 count=1\n"
        "@2 note t=0 name=\"n\" owner=@1 shown=\"n\"\n" },
    { "TakesStyleAndLink", "ST 2\nLK \"n.c:4\"\nNO \"n\"\nME 10 0\n", "",
        "@0 message t=0 note=@1 from=world to=world model=10 count=1\n"
        "@1 note t=0 name=\"n\" style=2 link=\"n.c:4\" owner=@0 shown=\"n\"\n" },
    { "LeftPendingByOtherRecords",
        "NO \"n\"\nMC 1 10\nNI 1 5\nLS 1\nLE\nSA \"s\"\nSY \"s\" 5\nAC \"a\" 5\nTI 1 1 0\nCI\n", "",
        "@0 message_call t=0 id=1 message=unlisted\n"
        "@1 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@2 loop_start t=0 name=\"L1/0x1\" id=1 seq=0 iterations=1 instance=@1 first=@3 end=@3\n"
        "@3 loop_end t=0 start=@2 last=@2 instance=@1\n"
        "@4 synchronisation t=0 name=\"s\" participants=[@1]\n"
        "@5 synchronisation t=0 name=\"s\" participants=[@1]\n"
        "@6 action t=0 name=\"a\" instance=@1\n"
        "@7 thread t=0 thread=1 state=1 priority=0 thread-name=null colour=0\n"
        "@8 note t=0 name=\"n\" owner=@1 shown=\"n\"\n" },
};

INSTANTIATE_TEST_SUITE_P(Notes, RecordTableTest, ::testing::ValuesIn(NOTE_ROWS), recordRowName);

const RecordRow GLYPH_ROWS[] = {
    { "Errors", "GL\nGL 9\nGL 1 7\nGL x\nNT\nGL 1\n",
        "t.tdf:1:glyph id must be a number.\n"
        "t.tdf:2:can't retrieve glyph model\n"
        "t.tdf:3:can't retrieve static text.\n"
        "t.tdf:4:glyph id must be a number.\n"
        "t.tdf:6:no definition block set.\n",
        "@0 new_trace t=0\n" },
    { "UsesUpStyleTakesLink", "ST 2\nLK \"g.c:2\"\nGL 1 \"g\"\nNI 1 5\nCI 0\n", "",
        "@0 instance t=0 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 glyph t=0 name=\"g\" link=\"g.c:2\" kind=1 owner=none shown=\"g\"\n" },
    { "ReplacesPendingAnnotations", "GL 1\nGL 2 101\nNO \"n\"\nGL 1 100 \"x\"\nCI 0\n",
        "t.tdf:2:pending glyph while reading new one (ignore previous).\n"
        "t.tdf:3:pending glyph while reading note (ignore glyph).\n"
        "t.tdf:4:pending note while reading glyph (ignore note).\n",
        "@0 glyph t=0 name=\"x\" kind=1 owner=none text=100 shown=\"ready x\"\n" },
    { "OnStaticTextWithoutName", "GL 2 101\nCI 0\n", "",
        "@0 glyph t=0 kind=2 owner=none text=101 shown=\"sync point\"\n" },
    { "HugeIdNamesNoGlyph", "GL 4294967297\n", "t.tdf:1:can't retrieve glyph model\n", "" },
    { "StampedWhenRead", "TS 3\nGL 1\nNI 1 5\nCI\n", "",
        "@0 instance t=3 name=\"Ctrl-0\" id=5 occ=0 model=1\n"
        "@1 glyph t=0 kind=1 owner=@0 shown=null\n" },
};

INSTANTIATE_TEST_SUITE_P(Glyphs, RecordTableTest, ::testing::ValuesIn(GLYPH_ROWS), recordRowName);

TEST(AnnotationRecords, BlockWithoutConfigurationTakesNoGlyphOrThread)
{
    // Blocks read from a trace always have a configuration; one built by a
    // host may not.
    RecordHarness harness;
    TDFDefinitionBlock block;
    harness.reader.current_block_ = &block;
    harness.feed("GL 1\nTI 1 1 0\nLS 2\n");
    EXPECT_EQ(harness.reports(),
        "t.tdf:1:definition block without tcf\n"
        "t.tdf:2:no tcf defined in current definition\n");
    EXPECT_EQ(dumpModel(harness.reader),
        "@0 loop_start t=0 id=1 seq=0 iterations=2 instance=world first=- end=-\n");
    harness.reader.current_block_ = nullptr;
}

TEST(AnnotationRecords, ResultsOfAnnotationLines)
{
    RecordHarness harness;
    EXPECT_EQ(harness.feedLast("NO \"n\"\n"), nullptr);
    EXPECT_NE(harness.reader.pending_note_, nullptr);
    EXPECT_EQ(harness.feedLast("GL 1\n"), nullptr);
    EXPECT_EQ(harness.reader.pending_note_, nullptr);
    TDFGlyph* glyph = harness.reader.pending_glyph_;
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(harness.feedLast("CI 0\n"), glyph);
    EXPECT_EQ(harness.reader.glyphs_.last()->value, glyph);
    EXPECT_EQ(harness.reader.pending_glyph_, nullptr);
    EXPECT_EQ(harness.reader.text_codec_, nullptr);
}

} // namespace
