// The names and links that tooltips show, read in place: what the objects' own name() and link() give.
#include "layoutmodel.h"
#include "render_support.h"
#include "tdfmodel.h"

#include <gtest/gtest.h>

namespace {

using rendertest::ReadTrace;
using rendertest::TRACE_FIXTURE_COUNT;
using rendertest::TRACE_FIXTURES;

// A null text is left out of a title and an empty one is shown as "": both must agree.
void expectSameText(const QString& read, const QString& given, const char* field, int index)
{
    EXPECT_EQ(read.isNull(), given.isNull()) << field << " of #" << index;
    EXPECT_EQ(read, given) << field << " of #" << index;
}

class TitleFields : public ::testing::TestWithParam<const char*> { };

TEST_P(TitleFields, AreWhatTheObjectsGive)
{
    ReadTrace trace(GetParam());
    const std::vector<TDFObject*> objects = trace.objects();
    for (int index = 0; index < int(objects.size()); ++index) {
        TDFObject* object = objects[size_t(index)];
        const TDFObject* asked = object;
        expectSameText(RenderLayout::Model::nameOf(object), asked->name(), "name", index);
        QString made;
        expectSameText(RenderLayout::Model::linkOf(object, made), asked->link(), "link", index);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TitleFields, ::testing::ValuesIn(TRACE_FIXTURES, TRACE_FIXTURES + TRACE_FIXTURE_COUNT));

} // namespace
