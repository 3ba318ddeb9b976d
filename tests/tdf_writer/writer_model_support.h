// A small hand-built trace model for the writer tests, and a writer on a string.
#ifndef WCET_TESTS_TDF_WRITER_WRITER_MODEL_SUPPORT_H
#define WCET_TESTS_TDF_WRITER_WRITER_MODEL_SUPPORT_H

#include "style.h"
#include "tcf.h"
#include "tdfmodel.h"
#include "tdfwrt.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace writertest {

/// A configuration "uml" (identification of 2 numbers, styles 1 and 7,
/// instance type "class", glyph 3, thread state 1), two blocks A (1 2) and
/// B (3 4) with static instances 10 and 11, messages 20 and 21 and text 30
/// in A and message 40 in B, and a writer on a string. Objects made with
/// `make` live as long as the fixture.
class WriterModel : public ::testing::Test {
protected:
    WriterModel();

    /// A new object of class T owned by the fixture.
    template <class T> T* make()
    {
        T* object = new T;
        objects_.emplace_back(object);
        return object;
    }
    /// A block of the configuration (or of none) with the identification given.
    TDFDefinitionBlock* makeBlock(unsigned long id0, unsigned long id1, TCF* tcf);
    /// An instance with id `id` bound to `model` (may be null), unnamed.
    TDFInstance* instance(unsigned long id, TDFDBInstance* model);
    /// A message of `model` from `from` to `to`.
    TDFMessage* message(TDFInstance* from, TDFInstance* to, TDFDBMessage* model);
    /// A return from `message`.
    TDFMessageReturn* returnFrom(TDFMessage* message);
    /// A glyph of the configured glyph 3 named `name`.
    TDFGlyph* glyph(const QString& name);
    /// A note named `name`.
    TDFNote* note(const QString& name);
    /// The end of a loop run by `instance`.
    TDFLoopEnd* loopEnd(TDFInstance* instance);
    /// What the writer wrote so far.
    std::string out() const { return stream_.str(); }

    TCFList list_;
    TCF* tcf_;
    Style* plain_;
    Style* bold_;
    InstanceType* type_;
    Glyph* glyph_kind_;
    std::vector<std::unique_ptr<TDFDefinitionBlock>> blocks_;
    TDFDefinitionBlock* a_;
    TDFDefinitionBlock* b_;
    TDFDBInstance* si10_;
    TDFDBInstance* si11_;
    TDFDBMessage* sm20_;
    TDFDBMessage* sm21_;
    TDFDBText* st30_;
    TDFDBMessage* sm40_;
    std::vector<std::unique_ptr<TDFObject>> objects_;
    std::ostringstream stream_;
    TDFWriter writer_ { stream_ };
};

} // namespace writertest

#endif
