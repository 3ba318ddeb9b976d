// The exact records each kind of trace object writes, with its context, on hand-built models.
#include "writer_model_support.h"

namespace {

using namespace writertest;

using WriterSequence = WriterModel;

// Feeds hand-built trace objects to one writer and compares the whole text, so a surplus or
// misplaced context record fails the test as surely as a wrong one. The writer carries the current
// instance, the current block, the block numbers and the time switch from one call to the next.
// The order of the calls is therefore part of what is tested, and many tests end with a loop end
// just to show, by a "CI" or its absence, which instance is current.
TEST_F(WriterSequence, AnInstanceWritesItsContextAndNI)
{
    TDFInstance* five = instance(5, si10_);
    five->link_ = QStringLiteral("a.c:3");
    five->style_ = plain_;
    five->time_ = 9;
    five->setName(QStringLiteral("five"));
    writer_.setWriteTimes(true);
    writer_.write(five);
    EXPECT_EQ(out(), "LK \"a.c:3\"\nSF 1 1 2\nST 1\nTM 9\nNI 10 5 \"five\"\n");
    // Its loop then needs no "CI".
    TDFLoopStart* loop = make<TDFLoopStart>();
    loop->instance_ = five;
    loop->iterations_ = 3;
    // A loop without a name would be preceded by a bare "SF" and fail the comparison below.
    loop->name_ = QStringLiteral("Loop1:3");
    writer_.setWriteTimes(false);
    writer_.write(loop);
    EXPECT_EQ(out(), "LK \"a.c:3\"\nSF 1 1 2\nST 1\nTM 9\nNI 10 5 \"five\"\nLS 3\n");
}

TEST_F(WriterSequence, AnInstanceCreatedByAMessageComesWithItsMessage)
{
    TDFInstance* one = instance(1, si10_);
    TDFInstance* two = instance(2, si11_);
    TDFMessage* creator = message(one, two, sm20_);
    two->creator_ = creator;
    writer_.write(one);
    // Writing the created instance brings its message along, "ME" before "NI". The message's own
    // turn in the next line then adds nothing, so the record does not appear twice.
    writer_.write(two);
    writer_.write(creator);
    EXPECT_EQ(out(), "SF 1 1 2\nNI 10 1\nME 20 2\nNI 11 2\n");
    // The creator link must survive the writing, as the model belongs to the caller.
    EXPECT_EQ(two->creator_, creator);
}

TEST_F(WriterSequence, AModelessInstanceIsCurrentThroughItsMessageOnly)
{
    TDFInstance* modeless = instance(4, nullptr);
    TDFInstance* lonely = instance(6, nullptr);
    // Without a model there is no static instance for an "NI" to name, so a modeless instance can
    // only appear as the receiver in its message. That message makes instance 4 current, and the
    // loop end needs no "CI".
    modeless->creator_ = message(nullptr, modeless, sm20_);
    writer_.write(modeless);
    writer_.write(lonely);
    TDFLoopEnd* end = loopEnd(modeless);
    writer_.write(end);
    // Nothing was written for the lonely instance, so it is not current.
    EXPECT_EQ(out(), "SF 1 1 2\nME 20 4\nLE\n");
}

TEST_F(WriterSequence, AMessageWritesSenderNoteLinkStyleTimeBlockAndME)
{
    TDFInstance* one = instance(1, si10_);
    TDFMessage* m = message(one, nullptr, sm40_);
    TDFNote* why = note(QStringLiteral("why"));
    why->time_ = 4;
    // The note goes out with its message, time record first, so that it precedes the "ME" it
    // belongs to. Writing it again on its own below adds nothing.
    m->setNote(why);
    m->link_ = QStringLiteral("b.c:1");
    m->style_ = bold_;
    m->time_ = 5;
    m->setName(QStringLiteral("go"));
    writer_.setWriteTimes(true);
    writer_.write(m);
    writer_.write(why);
    EXPECT_EQ(out(), "CI 1\nTM 4\nNO \"why\"\nLK \"b.c:1\"\nSF 1 3 4\nST 7\nTM 5\nME 40 0 \"go\"\n");
    // The world is current after a message to the world.
    writer_.setWriteTimes(false);
    writer_.write(message(nullptr, one, sm40_));
    // The text from the last "ME 40 0" on must hold just the two messages; a "CI 0" before the
    // second would show up between them.
    EXPECT_EQ(out().substr(out().rfind("ME 40 0")), "ME 40 0 \"go\"\nME 40 1\n");
}

TEST_F(WriterSequence, HeapSizesGoWithTheTimeRecords)
{
    TDFMessage* m = message(nullptr, nullptr, sm20_);
    // Split like a time: the upper half is 1 and the lower 0x400, so "HS 1 1024". It is written
    // only while times are on, and only for the message; the return has the same size set but gets
    // no "HS".
    m->heap_size_ = 0x100000400ULL;
    m->time_ = 2;
    TDFMessageReturn* ret = returnFrom(m);
    ret->heap_size_ = m->heap_size_;
    ret->time_ = 3;
    writer_.write(m);
    writer_.setWriteTimes(true);
    writer_.write(m);
    writer_.write(ret);
    EXPECT_EQ(out(), "SF 1 1 2\nME 20 0\nTM 2\nHS 1 1024\nME 20 0\nTM 3\nMR 20\n");
}

TEST_F(WriterSequence, AnEmptyMessageNameIsTwoQuotes)
{
    TDFMessage* m = message(nullptr, nullptr, sm20_);
    // Empty but not null. A null name, as in the other tests, leaves the text out of the record
    // altogether.
    m->setName(QStringLiteral(""));
    writer_.write(m);
    EXPECT_EQ(out(), "SF 1 1 2\nME 20 0 \"\"\n");
}

TEST_F(WriterSequence, BigIdsAreWrittenSoThatTheReaderTakesThem)
{
    // 0x123456789 is above 32 bits and so written in decimal, 4886718345, while the receiver's
    // 16777216 fits and becomes 1000000h.
    TDFDBMessage* big = new TDFDBMessage(0x123456789UL, QStringLiteral("big"));
    a_->addMessage(big);
    TDFInstance* target = instance(16777216, si10_);
    writer_.write(message(nullptr, target, big));
    EXPECT_EQ(out(), "SF 1 1 2\nME 4886718345 1000000h\n");
}

TEST_F(WriterSequence, ACallCarriesTheMessageStyleAndItsSenderWhenNotCurrent)
{
    TDFInstance* one = instance(1, si10_);
    TDFInstance* two = instance(2, si11_);
    TDFMessage* m = message(one, two, sm21_);
    m->style_ = bold_;
    TDFMessageCall* call = make<TDFMessageCall>();
    call->call_id_ = 7;
    call->message_ = m;
    m->call_ = call;
    m->call_pending_ = false;
    // The world is current, so the call names its sender as a third number, the 1 in "MC 7 21 1",
    // without a "CI". That leaves the world current, which is why the message itself needs "CI 1".
    // The message ends with the call's id, 7.
    writer_.write(call);
    writer_.write(m);
    // The call leaves the current instance; the message writes no style again.
    EXPECT_EQ(out(), "SF 1 1 2\nST 7\nMC 7 21 1\nCI 1\nME 21 2 7\n");
}

TEST_F(WriterSequence, ACallFromTheWorldFirstMakesTheWorldCurrent)
{
    TDFInstance* one = instance(1, si10_);
    TDFMessage* m = message(nullptr, one, sm21_);
    TDFMessageCall* call = make<TDFMessageCall>();
    call->call_id_ = 8;
    call->message_ = m;
    m->call_ = call;
    // The "MC" record names no sender when it is the world. With instance 1 current, the writer
    // must therefore put "CI 0" before the call.
    writer_.changeInstance(one);
    writer_.write(call);
    EXPECT_EQ(out(), "CI 1\nCI 0\nSF 1 1 2\nMC 8 21\n");
}

TEST_F(WriterSequence, AReturnWritesGlyphLinkStyleBlockAndMRAndMakesTheSenderCurrent)
{
    TDFInstance* one = instance(1, si10_);
    TDFInstance* two = instance(2, si11_);
    TDFMessage* m = message(one, two, sm20_);
    TDFMessageReturn* ret = returnFrom(m);
    m->return_ = ret;
    TDFGlyph* odd = glyph(QStringLiteral("odd"));
    // A glyph needs a block for its kind, so "SF" comes ahead of "GL" here, whereas a note with
    // only a name goes out before any block. The glyph's own turn below writes nothing more.
    ret->setGlyph(odd);
    ret->link_ = QStringLiteral("");
    ret->style_ = plain_;
    writer_.write(ret);
    writer_.write(odd);
    TDFLoopEnd* end = loopEnd(one);
    // No "CI" is needed: the return hands control back to instance 1, the sender of the message.
    writer_.write(end);
    EXPECT_EQ(out(), "SF 1 1 2\nGL 3 \"odd\"\nLK \"\"\nST 1\nMR 20\nLE\n");
}

TEST_F(WriterSequence, ADeletionWritesItsNoteAndLinkAndForgetsTheCurrentInstance)
{
    TDFInstance* one = instance(1, si10_);
    TDFInstance* two = instance(2, si11_);
    TDFMessage* destructor = message(one, two, sm21_);
    TDFMessageReturn* ret = returnFrom(destructor);
    TDFInstanceDelete* deletion = make<TDFInstanceDelete>();
    deletion->instance_ = one;
    deletion->return_ = ret;
    deletion->setNote(note(QStringLiteral("bye")));
    deletion->link_ = QStringLiteral("d.c:9");
    deletion->style_ = bold_;
    writer_.changeInstance(one);
    writer_.write(deletion);
    TDFLoopEnd* end = loopEnd(one);
    // Instance 1 was current before the deletion, yet "CI 1" is written again, because the
    // deletion leaves no known current instance.
    writer_.write(end);
    EXPECT_EQ(out(), "CI 1\nNO \"bye\"\nLK \"d.c:9\"\nSF 1 1 2\nST 7\nDI 1 21\nCI 1\nLE\n");
}

TEST_F(WriterSequence, NotesOnInstancesAreAttachedByCIAndOthersByTheirOwner)
{
    TDFInstance* one = instance(1, si10_);
    TDFNote* onInstance = make<TDFNote>();
    onInstance->text_ = st30_;
    onInstance->setName(QStringLiteral("own"));
    onInstance->owner_ = one;
    TDFNote* onNothing = note(QStringLiteral("loose"));
    TDFNote* onMessage = note(QStringLiteral("skipped"));
    onMessage->owner_ = message(one, one, sm20_);
    // Instance 1 is already current, but its note is still followed by a "CI 1" of its own, since
    // that record attaches the note. Dropping it as redundant would lose the owner.
    writer_.changeInstance(one);
    writer_.write(onInstance);
    // A note owned by a message is left to that message, which is not written here, so "skipped"
    // does not appear.
    writer_.write(onMessage);
    // A note without owner is attached to the world by the closing "CI 0".
    writer_.write(onNothing);
    EXPECT_EQ(out(), "CI 1\nSF 1 1 2\nNO 30 \"own\"\nCI 1\nNO \"loose\"\nCI 0\n");
}

TEST_F(WriterSequence, GlyphsOnInstancesAreAttachedByCI)
{
    TDFInstance* one = instance(1, si10_);
    TDFGlyph* more = glyph(QStringLiteral("more"));
    more->text_ = st30_;
    more->owner_ = one;
    // The style leaves no "ST" in the output; the link, in contrast, is written after the block
    // and before "GL".
    more->style_ = bold_;
    more->link_ = QStringLiteral("g");
    writer_.write(more);
    EXPECT_EQ(out(), "SF 1 1 2\nLK \"g\"\nGL 3 30 \"more\"\nCI 1\n");
}

TEST_F(WriterSequence, SynchronisationsAndActionsWriteTheirTextAndInstances)
{
    TDFInstance* one = instance(1, si10_);
    TDFSynchronisation* sync = make<TDFSynchronisation>();
    sync->text_ = st30_;
    sync->participants_ = new TDFInstanceList;
    sync->participants_->append(one);
    // A null participant is the world and is written as 0, which gives "SY 30 1 0".
    sync->participants_->append(nullptr);
    TDFAction* act = make<TDFAction>();
    act->setName(QStringLiteral("work"));
    // Actions carry their instance in the record, so no "CI" appears and the current instance
    // plays no part.
    act->instance_ = one;
    TDFAction* worldAct = make<TDFAction>();
    worldAct->setName(QStringLiteral("idle"));
    worldAct->style_ = plain_;
    writer_.write(sync);
    writer_.write(act);
    writer_.write(worldAct);
    EXPECT_EQ(out(), "SF 1 1 2\nSY 30 1 0\nAC \"work\" 1\nST 1\nAC \"idle\" 0\n");
}

TEST_F(WriterSequence, LoopsTriggersAndDeletionsOfAllFollowTheCurrentInstance)
{
    TDFInstance* one = instance(1, si10_);
    TDFLoopStart* start = make<TDFLoopStart>();
    start->instance_ = one;
    // Iteration counts stay decimal whatever their size; in the form used for identifiers this
    // would be 1e8480h.
    start->iterations_ = 2000000;
    start->name_ = QStringLiteral("Loop1:2000000");
    TDFTriggerStart* ga = make<TDFTriggerStart>();
    TDFTriggerStop* gs = make<TDFTriggerStop>();
    gs->instance_ = one;
    TDFInstanceDeleteAll* all = make<TDFInstanceDeleteAll>();
    all->style_ = plain_;
    TDFLoopEnd* end = loopEnd(one);
    // The named loop and the style of the deletion of all both need a block, and these objects
    // bring none of their own.
    writer_.changeDefinitionBlock(a_);
    for (TDFObject* o : std::vector<TDFObject*> { start, make<TDFExternalTrigger>(), ga, gs, all, end })
        writer_.write(o);
    // The external trigger takes no "CI", while the trigger start without instance goes to the
    // world. The last "CI 1" is needed although instance 1 was current at "GS", because "DA"
    // forgets the current instance.
    EXPECT_EQ(out(), "SF 1 1 2\nCI 1\nLS 2000000\nET\nCI 0\nGA\nCI 1\nGS\nST 1\nDA\nCI 1\nLE\n");
}

// The reader names every loop read while a block is current, so a loop
// without a name is written after a bare "SF", which leaves none current;
// the next record that needs a block selects it again.
TEST_F(WriterSequence, AnUnnamedLoopIsWrittenWithNoBlockCurrent)
{
    TDFInstance* one = instance(1, si10_);
    TDFLoopStart* start = make<TDFLoopStart>();
    start->instance_ = one;
    start->iterations_ = 2;
    writer_.write(one);
    writer_.write(start);
    writer_.write(loopEnd(one));
    writer_.write(instance(2, si10_));
    // The bare "SF" only ends the selection. Block A keeps its number, so the next instance
    // selects it with "CS 1". The current instance is kept too, as the loop records need no "CI".
    EXPECT_EQ(out(), "SF 1 1 2\nNI 10 1\nSF\nLS 2\nLE\nCS 1\nNI 10 2\n");
}

TEST_F(WriterSequence, ThreadStatesNeedABlockAndNameTheirThread)
{
    TDFThread thread;
    thread.num_ = 2;
    thread.setName(QStringLiteral("main"));
    TDFThreadInfo* info = make<TDFThreadInfo>();
    info->thread_ = &thread;
    info->state_id_ = 1;
    info->priority_ = 10;
    info->time_ = 3;
    writer_.setWriteTimes(true);
    // With no block known the whole record is dropped, its time included, so no "TM" is left over
    // for a later record.
    writer_.write(info);
    EXPECT_EQ(out(), "");
    // Writing a definition makes B the last block known without selecting it, so the thread state
    // still needs "SF 1 3 4".
    writer_.writeDefinitionBlock(b_);
    // Clears the text only; what the writer remembers stays.
    stream_.str("");
    writer_.write(info);
    EXPECT_EQ(out(), "SF 1 3 4\nTM 3\nTI 2 1 10 \"main\"\n");
}

TEST_F(WriterSequence, ANewTraceForgetsBlocksAndTheCurrentInstance)
{
    TDFInstance* one = instance(1, si10_);
    writer_.write(one);
    writer_.write(make<TDFNewTrace>());
    writer_.write(instance(1, si10_));
    writer_.write(message(nullptr, nullptr, sm40_));
    writer_.write(message(nullptr, nullptr, sm20_));
    // After "NT" the numbers start again at 1, so A is declared anew and B follows as 2. The later
    // return to A can then use "CS 1".
    EXPECT_EQ(out(), "SF 1 1 2\nNI 10 1\nNT\nSF 1 1 2\nNI 10 1\nCI 0\nSF 2 3 4\nME 40 0\nCS 1\nME 20 0\n");
}

TEST_F(WriterSequence, ObjectsLackingAPieceWriteNothing)
{
    TDFInstance* one = instance(1, si10_);
    TDFDefinitionBlock* bare = makeBlock(5, 6, nullptr);
    TDFDBMessage* unbound = new TDFDBMessage(50, QStringLiteral("m50"));
    bare->addMessage(unbound);
    TDFMessage* modelless = message(one, nullptr, nullptr);
    // The link and style are there to show that a message which cannot be written leaves no "LK"
    // or "ST" behind.
    modelless->link_ = QStringLiteral("lost");
    modelless->style_ = plain_;
    TDFMessageCall* call = make<TDFMessageCall>();
    call->message_ = modelless;
    TDFMessageReturn* ret = make<TDFMessageReturn>();
    // This message has a model, but the model's block has no configuration and cannot be selected.
    TDFMessageReturn* ret2 = returnFrom(message(one, nullptr, unbound));
    TDFInstanceDelete* deletion = make<TDFInstanceDelete>();
    deletion->link_ = QStringLiteral("lost");
    TDFSynchronisation* noList = make<TDFSynchronisation>();
    noList->setName(QStringLiteral("s"));
    TDFSynchronisation* emptyList = make<TDFSynchronisation>();
    emptyList->setName(QStringLiteral("s"));
    emptyList->participants_ = new TDFInstanceList;
    TDFAction* unnamed = make<TDFAction>();
    TDFNote* blank = make<TDFNote>();
    TDFGlyph* kindless = make<TDFGlyph>();
    TDFThreadInfo* threadless = make<TDFThreadInfo>();
    TDFTextObject* text = make<TDFTextObject>();
    text->setName(QStringLiteral("t"));
    // A is a complete block, yet `write` gives nothing for it; definitions go out through
    // `writeDefinitionBlock` alone.
    for (TDFObject* o :
        std::vector<TDFObject*> { modelless, call, ret, ret2, deletion, noList, emptyList, unnamed, blank,
            kindless, threadless, text, make<TDFObject>(), make<TDFInstanceDeleteAbstract>(), a_ })
        writer_.write(o);
    writer_.writeNote(nullptr);
    writer_.writeGlyph(nullptr);
    writer_.writeDefinitionBlock(bare);
    writer_.writeDefinitionBlock(nullptr);
    EXPECT_EQ(out(), "");
}

TEST_F(WriterSequence, ADeletionWhoseReturnCannotBeNamedWritesThePlainDeletion)
{
    TDFInstance* one = instance(1, si10_);
    // The message has no model and thus no number for "DI" to name, so only the instance is
    // written and no block is selected.
    TDFMessageReturn* ret = returnFrom(message(one, one, nullptr));
    TDFInstanceDelete* deletion = make<TDFInstanceDelete>();
    deletion->instance_ = one;
    deletion->return_ = ret;
    writer_.write(deletion);
    EXPECT_EQ(out(), "DI 1\n");
}

TEST_F(WriterSequence, ModelChangmentWritesTheBindingAlone)
{
    TDFInstance* one = instance(1, si10_);
    // An ordinary write would bring this creator message along; `writeModelChangment` must write
    // just "NI" with the new model, 11.
    one->creator_ = message(nullptr, one, sm20_);
    one->model_ = si11_;
    one->writeModelChangment(writer_);
    EXPECT_EQ(out(), "SF 1 1 2\nNI 11 1\n");
}

TEST_F(WriterSequence, ABlockWritesItsStaticObjectsWithTheirAttributes)
{
    TDFDBSource* source = new TDFDBSource;
    // The number is above 999999, so it appears in hexadecimal as 1352962h, with no zero in front
    // since it starts with a digit.
    source->init(QStringLiteral("a.c"), 20261218, TDFDBSource::TXT);
    a_->source_ = source;
    si10_->source_line_ = 7;
    // The enclosing instance is in the same block, so "SI 10" needs no identification.
    si11_->setSuperInstance(si10_);
    si11_->style_ = bold_;
    // A link text stays in force for the following records, so "LK 0" has to clear it before
    // message 21. The line link of instance 10 is followed by no such record.
    sm20_->setSourceLinkText(QStringLiteral("k"));
    writer_.writeDefinitionBlock(a_);
    EXPECT_EQ(out(),
        "DB \"uml\"\nID 1 2\nSO \"a.c\" 1352962h \"txt\"\nLK 7\nIN \"class\" 10 \"Ten\"\n"
        "SI 10\nST 7\nIN \"class\" 11 \"Eleven\"\nLK \"k\"\nMS 20 \"m20\"\nLK 0\nMS 21 \"m21\"\n"
        "TX 30 \"t30\"\nED\n");
}

TEST_F(WriterSequence, ABlockLeavesNoLinkTextPending)
{
    sm40_->setSourceLinkText(QStringLiteral("x"));
    TDFDBInstance* outer = new TDFDBInstance(5, type_, QStringLiteral("Outer"));
    // Instance 10 lies in A, so its number alone would be ambiguous and A's identification
    // follows: "SI 10 1 2".
    outer->setSuperInstance(si10_);
    b_->addInstance(outer);
    TDFDBInstance* orphan = new TDFDBInstance(6, type_, QStringLiteral("Orphan"));
    TDFDBInstance* later = new TDFDBInstance(7, type_, QStringLiteral("Later"));
    orphan->setSuperInstance(later);
    b_->addInstance(orphan);
    b_->addInstance(later);
    writer_.writeDefinitionBlock(b_);
    // An enclosing instance defined only later in the block cannot be named.
    EXPECT_EQ(out(),
        "DB \"uml\"\nID 3 4\nSI 10 1 2\nIN \"class\" 5 \"Outer\"\nIN \"class\" 6 \"Orphan\"\n"
        "IN \"class\" 7 \"Later\"\nLK \"x\"\nMS 40 \"m40\"\nLK 0\nED\n");
}

} // namespace
