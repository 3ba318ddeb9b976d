// Ownership of what the records make: every trace object dies with the trace,
// exactly once, including those outside the object list; threads outlive resets.
#include "records_support.h"

#include "tdfmodel.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace recordtest;

namespace {

// A reader over recordConfig() whose trace objects are counted.
class LifetimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CountingFactory::alive = 0;
        harness_.reset(new readertest::ReaderHarness(recordConfig()));
        harness_->reader.setFactory(&factory_);
    }

    void TearDown() override
    {
        harness_.reset();
        EXPECT_EQ(CountingFactory::alive, 0) << "trace objects outlived their reader";
    }

    TDF& reader() { return harness_->reader; }

    CountingFactory factory_;
    std::unique_ptr<readertest::ReaderHarness> harness_;
};

const char* const FIXTURE = FIXTURE_DIR "/records_lifetime.tdf";

// The reports of reading the fixture once.
const char* const FIXTURE_REPORTS
    = FIXTURE_DIR "/records_lifetime.tdf:36:message completion model doesn't match call model.\n" FIXTURE_DIR
                  "/records_lifetime.tdf:45:instance 2 is destroyed at synchronisation time.\n" FIXTURE_DIR
                  "/records_lifetime.tdf:45:instance 3 is destroyed at synchronisation time.\n" FIXTURE_DIR
                  "/records_lifetime.tdf:48:can't found corresponding message for return.\n";

// The fixture's lines up to, not including, its "NT" record.
std::string firstTrace()
{
    QFile file(FIXTURE);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    return text.substr(0, text.find("\nNT\n") + 1);
}

TEST_F(LifetimeTest, DeleteNoteStaysOutOfListsAndDiesWithTrace)
{
    harness_->feed(RECORD_BLOCK);
    harness_->feed("NI 1 5\nNO \"bye\"\nDI 5\n");
    TDFInstanceDelete* deletion = reader().deletes_.last()->value->toInstanceDelete();
    ASSERT_NE(deletion, nullptr);
    ASSERT_NE(deletion->note_, nullptr);
    EXPECT_EQ(deletion->note_->owner_, deletion);
    EXPECT_EQ(deletion->note_->object_node_, nullptr);
    EXPECT_TRUE(reader().notes_.isEmpty());
    EXPECT_EQ(CountingFactory::alive, reader().objects_.count + 1);

    harness_->feed("NT\n");
    EXPECT_EQ(CountingFactory::alive, 1) << "only the new-trace object should remain";
}

TEST_F(LifetimeTest, UncompletedCallMessagesDieWithTrace)
{
    harness_->feed(RECORD_BLOCK);
    // An open call, and a call whose completion failed after a newer call
    // with the same id was reported: neither message reaches the object list.
    harness_->feed("MC 1 10\nMC 3 10\nMC 3 11\nME 10 0 3\nMC 4 10\nME 10 0 4\n");
    EXPECT_EQ(harness_->reports(), "t.tdf:17:message completion model doesn't match call model.\n");
    EXPECT_EQ(reader().messages_.count, 1);
    EXPECT_EQ(CountingFactory::alive, reader().objects_.count + 3);

    reader().reset(false);
    EXPECT_EQ(CountingFactory::alive, 0);
}

TEST_F(LifetimeTest, FixtureFirstTraceOwnsObjectsOutsideTheList)
{
    harness_->feed(firstTrace());
    // Beyond the listed objects: the note of "DI 3", the messages of the
    // calls 6 and 7 that no message completed, and the pending note.
    EXPECT_EQ(CountingFactory::alive, reader().objects_.count + 4);
    EXPECT_NE(reader().pending_note_, nullptr);
    reader().reset(true);
    EXPECT_EQ(CountingFactory::alive, 0);
    EXPECT_FALSE(reader().definition_blocks_.isEmpty());
}

TEST_F(LifetimeTest, FixtureReadResetAndReadAgain)
{
    ASSERT_TRUE(reader().readFile(FIXTURE));
    EXPECT_EQ(harness_->reports(), FIXTURE_REPORTS);
    // The second trace leaves the message of call 9 unlisted and a note pending.
    EXPECT_EQ(CountingFactory::alive, reader().objects_.count + 2);
    TDFThread* current = reader().current_thread_;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->num_, 1u);

    // A reset that keeps the blocks, then the same file again on top.
    reader().reset(true);
    EXPECT_EQ(CountingFactory::alive, 0);
    EXPECT_EQ(reader().current_thread_, current);
    harness_->reports_.clear();
    ASSERT_TRUE(reader().readFile(FIXTURE));
    EXPECT_EQ(harness_->reports(), FIXTURE_REPORTS);
    EXPECT_EQ(CountingFactory::alive, reader().objects_.count + 2);

    // A full reset, then once more; the reader's destruction frees the rest.
    reader().reset(false);
    EXPECT_EQ(CountingFactory::alive, 0);
    EXPECT_TRUE(reader().definition_blocks_.isEmpty());
    harness_->reports_.clear();
    ASSERT_TRUE(reader().readFile(FIXTURE));
    EXPECT_EQ(harness_->reports(), FIXTURE_REPORTS);
    // Three threads per reading (two, and one more after its "NT"), all
    // owned until the reader is destroyed.
    EXPECT_EQ(reader().made_threads_.count, 9);
}

TEST_F(LifetimeTest, ReaderDestroyedMidTrace)
{
    harness_->feed(RECORD_BLOCK);
    harness_->feed("TI 1 1 0 \"main\"\nNI 1 5\nLS 2\nMC 1 10\nNO \"n\"\nDI 5\nGL 1\n");
    EXPECT_EQ(harness_->reports(), "");
    EXPECT_NE(reader().pending_glyph_, nullptr);
    // TearDown destroys the reader and checks that nothing is left.
}

class CountedAttachment : public TDFClientData {
public:
    explicit CountedAttachment(int* destroyed)
        : destroyed_(destroyed)
    {
    }
    ~CountedAttachment() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// With the plain factory the reader makes the objects itself and drops
// their storage whole at a reset; what a host gives them afterwards still
// dies with the trace: every client data is deleted, and a text given to
// objects (every other one, the others carrying client data) is let go by
// every one of them.
TEST(PlainFactoryLifetimeTest, WhatTheHostAttachesDiesWithTheTrace)
{
    readertest::ReaderHarness harness(recordConfig());
    harness.feed(firstTrace());
    QString text = QStringLiteral("given by the host");
    text.append(QLatin1Char('!')); // a text of its own, no literal
    int attached = 0;
    int destroyed = 0;
    bool odd = false;
    harness.reader.objects_.forEach([&](TDFObject* object) {
        odd = !odd;
        if (odd) {
            object->client_data_ = new CountedAttachment(&destroyed);
            ++attached;
        } else if (object->type_ % 2 == 0) {
            object->name_ = text;
        } else {
            object->link_ = text;
        }
    });
    ASSERT_GT(attached, 10);
    ASSERT_FALSE(text.isDetached());
    harness.reader.reset(false);
    EXPECT_EQ(destroyed, attached);
    EXPECT_TRUE(text.isDetached());
}

} // namespace
