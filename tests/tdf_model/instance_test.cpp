// Instances: model binding, occurrence numbers, generated names, deleters and the activation record.
#include "model_support.h"
#include "naming.h"
#include "tcf.h"
#include "tdf.h"
#include "tdfmodel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A configuration with one nesting and one flat instance type and a static
// instance of each; the nesting type names instances "T<occurrence>-<name>".
class Model {
public:
    // Members are initialised from top to bottom: the configuration first, then the types
    // registered in it, then the static instances that point at those types. Keep this order when
    // adding members.
    TCF tcf_ { "cfg", 1 };
    InstanceType* nested_ = addType(new InstanceType(&tcf_, "Task", "task", nullptr));
    InstanceType* flat_ = addType(new InstanceType(&tcf_, "Module", "module", nullptr));
    TDFDBInstance task_ { 1, nested_, "Cls" };
    TDFDBInstance module_ { 2, flat_, "Mod" };
    TDFDBInstance untyped_ { 3, nullptr, "Free" };

    Model()
    {
        // Only this type is marked as nested. The flat one is left unset so that a test can switch
        // it through the configuration.
        nested_->setNestedControlFlow(true);
        Naming* naming = new Naming;
        naming->setFormat("T%1-%2");
        // The order of the operations matters: the first supplies the template, and the next two
        // fill %1 and %2. Occurrence 0 of "Cls" gives "T0-Cls".
        naming->addOp(new NamingOp(QString("T%1-%2")));
        naming->addOp(new NamingOp(NamingOp::D_OCCURENCE));
        naming->addOp(new NamingOp(NamingOp::STATIC_NAME));
        nested_->setNaming(naming);
    }

private:
    // Registers the type and returns it, so that registration can happen inside a member
    // initialiser.
    InstanceType* addType(InstanceType* type)
    {
        tcf_.addInstanceType(type);
        return type;
    }
};

TEST(InstanceModelTest, OccurrencesAndNamesFromTheModel)
{
    Model model;
    TDFInstance first;
    TDFInstance second;
    EXPECT_EQ(first.type_, TDF_INSTANCE);
    first.setModel(&model.task_);
    second.setModel(&model.task_);
    // setModel() hands out the static instance's current count and then raises it, so numbering
    // starts at 0.
    EXPECT_EQ(first.occurrence_, 0u);
    EXPECT_EQ(second.occurrence_, 1u);
    EXPECT_EQ(first.name(), "T0-Cls");
    EXPECT_EQ(second.name(), "T1-Cls");
    // A name computed from the model does not count as given, and so a later rebinding may replace
    // it.
    EXPECT_FALSE(first.named_);
    // Rebinding takes a new number: the model's count is never lowered.
    first.setModel(&model.task_);
    EXPECT_EQ(first.occurrence_, 2u);
    EXPECT_EQ(first.name(), "T2-Cls");
    // Three bindings were made, although only two instances exist.
    EXPECT_EQ(model.task_.occurrence_count_, 3u);
}

TEST(InstanceModelTest, BuiltInNameWithoutNaming)
{
    Model model;
    TDFInstance module;
    TDFInstance free;
    module.setModel(&model.module_);
    free.setModel(&model.untyped_);
    // Without a naming the name is built as "obj", the occurrence, a colon and the static name. A
    // static instance without any type gets the same form.
    EXPECT_EQ(module.name(), "obj0:Mod");
    EXPECT_EQ(free.name(), "obj0:Free");
    // Unbinding clears the computed name and the occurrence.
    module.setModel(nullptr);
    EXPECT_EQ(module.model_, nullptr);
    EXPECT_EQ(module.occurrence_, 0u);
    EXPECT_TRUE(module.name().isNull());
}

TEST(InstanceModelTest, ATraceNameSurvivesEveryModelChange)
{
    Model model;
    TDF reader(nullptr);
    TDFInstance instance;
    // Naming the instance directly sets named_, which makes the model calls below leave the name
    // alone.
    instance.setName("main");
    EXPECT_TRUE(instance.named_);
    instance.setModeless(&reader);
    EXPECT_EQ(instance.name(), "main");
    instance.setModel(&model.task_);
    EXPECT_EQ(instance.name(), "main");
    instance.setModel(nullptr);
    EXPECT_EQ(instance.name(), "main");
    // A null name is no name given by the trace.
    instance.setName(QString());
    EXPECT_FALSE(instance.named_);
    instance.setModel(&model.task_);
    // The number is 1 and not 0 because the earlier binding to the same static instance took a
    // number even though it did not change the name.
    EXPECT_EQ(instance.name(), "T1-Cls");
}

TEST(InstanceModelTest, ModelessInstancesCountPerReaderAcrossResets)
{
    Model model;
    TDF reader(nullptr);
    // Modeless instances draw their numbers from the reader, since they have no static instance to
    // count them. The name shows "?" in place of the static name.
    TDFInstance instances[3];
    for (TDFInstance& instance : instances)
        instance.setModeless(&reader);
    EXPECT_EQ(instances[0].name(), "obj0:?");
    EXPECT_EQ(instances[2].name(), "obj2:?");
    EXPECT_EQ(instances[2].occurrence_, 2u);
    EXPECT_EQ(instances[2].model_, nullptr);

    // The reset does not restart the reader's count: 0 to 2 are taken, so the next instance is
    // number 3.
    reader.reset(false);
    TDFInstance after;
    after.setModeless(&reader);
    EXPECT_EQ(after.name(), "obj3:?");

    // A modeless instance gets its model's name once bound.
    instances[0].setModel(&model.task_);
    // The number now comes from the static instance, whose count is still untouched, and not from
    // the reader.
    EXPECT_EQ(instances[0].name(), "T0-Cls");

    TDFInstance loose;
    // Without a reader there is no count to draw from, so the occurrence stays 0.
    loose.setModeless(nullptr);
    EXPECT_EQ(loose.occurrence_, 0u);
    EXPECT_EQ(loose.name(), "obj0:?");
}

TEST(InstanceDeleterTest, ExactlyOneDeleterCastIsSet)
{
    TDFInstance instance;
    EXPECT_EQ(instance.instanceDelete(), nullptr);
    EXPECT_EQ(instance.instanceDeleteAll(), nullptr);
    TDFInstanceDelete one;
    // One field holds either kind of deleter, and the two accessors tell them apart. The one that
    // does not match returns null, so a caller can try both.
    instance.deleter_ = &one;
    EXPECT_EQ(instance.instanceDelete(), &one);
    EXPECT_EQ(instance.instanceDeleteAll(), nullptr);
    TDFInstanceDeleteAll all;
    instance.deleter_ = &all;
    EXPECT_EQ(instance.instanceDelete(), nullptr);
    EXPECT_EQ(instance.instanceDeleteAll(), &all);
}

TEST(InstanceActivationTest, OnlyNestingModelsRecordActivations)
{
    Model model;
    TDFInstance instance;
    EXPECT_FALSE(instance.hasActivation());
    // Setting model_ directly skips the numbering and naming of setModel(), which do not matter to
    // this test.
    instance.model_ = &model.untyped_;
    EXPECT_FALSE(instance.hasActivation());
    instance.model_ = &model.module_;
    EXPECT_FALSE(instance.hasActivation());
    TDFMessage call;
    TDFMessageReturn back;
    // For a flat instance the call has no effect: no record is allocated and the level stays 0,
    // even for an incoming message.
    instance.computeActivation(&call, true);
    instance.computeActivation(&back, false);
    EXPECT_EQ(instance.activations_, nullptr);
    EXPECT_EQ(instance.activation_level_, 0);
    // A flat type follows its configuration's control flow.
    model.tcf_.setNestedControlFlow(true);
    EXPECT_TRUE(instance.hasActivation());
    instance.model_ = &model.task_;
    EXPECT_TRUE(instance.hasActivation());
}

// One event applied to the instance under test, and the state after it.
struct ActivationStep {
    std::string event; // label: events with the same label are the same object
    TDFObjectType kind;
    bool incoming;
    std::vector<std::string> record; // labels of the activation record after the step
    // The level can be negative, so it must stay a signed type.
    int level;
    bool active;
};

// Each row runs on a fresh instance, and its steps build on one another, so changing one step
// affects the expectations after it.
struct ActivationRow {
    std::string name;
    bool createdByMessage; // the instance's creator_ is the event labelled "creator"
    std::vector<ActivationStep> steps;
};

class ActivationSequenceTest : public ::testing::TestWithParam<ActivationRow> {
protected:
    // Returns the object for a label, making it on first use. This lets a message to oneself
    // appear twice, outgoing and then incoming, as the same object. Kinds not listed in the switch
    // become an instance delete.
    TDFObject* event(const std::string& label, TDFObjectType kind)
    {
        // This is a reference into the map, so filling it below stores the object without a second
        // lookup.
        std::unique_ptr<TDFObject>& slot = events_[label];
        if (!slot) {
            switch (kind) {
            case TDF_MESSAGE:
                slot.reset(factory_.newTDFMessage());
                break;
            case TDF_MESSAGE_CALL:
                slot.reset(factory_.newTDFMessageCall());
                break;
            case TDF_RETURN:
                slot.reset(factory_.newTDFMessageReturn());
                break;
            case TDF_NOTE:
                slot.reset(factory_.newTDFNote());
                break;
            default:
                slot.reset(factory_.newTDFInstanceDelete());
                break;
            }
            // The reverse entry lets record() turn the stored pointers back into labels.
            labels_[slot.get()] = label;
        }
        return slot.get();
    }

    // Gives the record as labels, so that a failure prints readable names and not addresses. An
    // instance that has recorded nothing has a null activations_ and yields an empty vector.
    std::vector<std::string> record(const TDFInstance& instance)
    {
        std::vector<std::string> labels;
        if (instance.activations_)
            for (int i = 0; i < instance.activations_->size; ++i)
                labels.push_back(labels_[instance.activations_->data[i]]);
        return labels;
    }

    TDFFactory factory_;
    std::map<std::string, std::unique_ptr<TDFObject>> events_;
    std::map<TDFObject*, std::string> labels_;
};

TEST_P(ActivationSequenceTest, RecordAndLevelAfterEachEvent)
{
    const ActivationRow& row = GetParam();
    Model model;
    TDFInstance instance;
    // The nested type is required here, as a flat one would ignore each event.
    instance.setModel(&model.task_);
    // The creator is set after binding and before the first step. It is made under the label
    // "creator", so a step with that label applies the very same message.
    if (row.createdByMessage)
        instance.creator_ = static_cast<TDFMessage*>(event("creator", TDF_MESSAGE));
    for (size_t i = 0; i < row.steps.size(); ++i) {
        const ActivationStep& step = row.steps[i];
        instance.computeActivation(event(step.event, step.kind), step.incoming);
        EXPECT_EQ(record(instance), step.record) << "after step " << i << " (" << step.event << ")";
        EXPECT_EQ(instance.activation_level_, step.level) << "after step " << i << " (" << step.event << ")";
        EXPECT_EQ(instance.isActive(), step.active) << "after step " << i << " (" << step.event << ")";
    }
}

// An event enters the record only when it switches the instance between active and inactive. In
// the first row the inner call raises the level from 1 to 2 and its return lowers it to 1, and
// neither is recorded. The level alone does not tell the state: in the row with unmatched returns
// it is 0 both after "back", when the instance is inactive, and after "again", when it is active.
INSTANTIATE_TEST_SUITE_P(Sequences, ActivationSequenceTest,
    ::testing::Values(
        // A calls B; B calls itself; the inner call returns; the outer call returns to A.
        ActivationRow { "NestedSelfCall", false,
            { { "outer", TDF_MESSAGE, true, { "outer" }, 1, true },
                { "inner", TDF_MESSAGE, false, { "outer" }, 1, true },
                { "inner", TDF_MESSAGE, true, { "outer" }, 2, true },
                { "innerReturn", TDF_RETURN, false, { "outer" }, 1, true },
                { "innerReturn", TDF_RETURN, true, { "outer" }, 1, true },
                { "outerReturn", TDF_RETURN, false, { "outer", "outerReturn" }, 0, false } } },
        ActivationRow { "CallsOpenLikeMessages", false,
            { { "call", TDF_MESSAGE_CALL, false, {}, 0, false },
                { "call", TDF_MESSAGE_CALL, true, { "call" }, 1, true },
                { "back", TDF_RETURN, false, { "call", "back" }, 0, false } } },
        // Bound after a message created it: active at level 1 with an empty record.
        ActivationRow { "CreatedByMessage", true,
            { { "creator", TDF_MESSAGE, true, {}, 1, true },
                { "back", TDF_RETURN, false, { "back" }, 0, false } } },
        ActivationRow { "ReturnReachesInactiveCaller", false,
            { { "first", TDF_RETURN, true, { "first" }, 1, true },
                { "second", TDF_RETURN, true, { "first" }, 1, true } } },
        // Unmatched returns drive the level below zero; the next calls still count.
        ActivationRow { "UnmatchedReturn", false,
            { { "call", TDF_MESSAGE, true, { "call" }, 1, true },
                { "back", TDF_RETURN, false, { "call", "back" }, 0, false },
                { "stray", TDF_RETURN, false, { "call", "back" }, -1, false },
                { "again", TDF_MESSAGE, true, { "call", "back", "again" }, 0, true },
                { "more", TDF_MESSAGE, true, { "call", "back", "again" }, 1, true },
                { "moreBack", TDF_RETURN, false, { "call", "back", "again", "moreBack" }, 0, false } } },
        ActivationRow { "ReturnBelowTopLevelKeepsActive", false,
            { { "a", TDF_MESSAGE, true, { "a" }, 1, true }, { "b", TDF_MESSAGE, true, { "a" }, 2, true },
                { "bBack", TDF_RETURN, false, { "a" }, 1, true } } },
        ActivationRow { "OtherKindsChangeNothing", false,
            { { "note", TDF_NOTE, true, {}, 0, false },
                { "delete", TDF_INSTANCE_DELETE, false, {}, 0, false },
                { "call", TDF_MESSAGE, true, { "call" }, 1, true },
                { "note", TDF_NOTE, false, { "call" }, 1, true } } }),
    [](const ::testing::TestParamInfo<ActivationRow>& info) { return info.param.name; });

TEST(InstanceActivationTest, TheTwentyFirstEntryGrowsTheRecord)
{
    Model model;
    TDFInstance instance;
    instance.setModel(&model.task_);
    // The record stores plain pointers, so this vector keeps the events alive for the comparison
    // at the end.
    std::vector<std::unique_ptr<TDFObject>> events;
    for (int i = 0; i < 21; ++i) {
        // Calls and returns alternate, so each event switches the activity and adds one entry. Two
        // calls in a row would add only one.
        if (i % 2 == 0) {
            events.emplace_back(new TDFMessage);
            instance.computeActivation(events.back().get(), true);
        } else {
            events.emplace_back(new TDFMessageReturn);
            instance.computeActivation(events.back().get(), false);
        }
        // After the event with index 19 the record holds exactly 20 entries and is full, but has
        // not grown yet.
        if (i == 19) {
            EXPECT_EQ(instance.activations_->capacity, 20);
        }
    }
    ASSERT_NE(instance.activations_, nullptr);
    EXPECT_EQ(instance.activations_->size, 21);
    // The entry after that raises the capacity from 20 to 100 in one step.
    EXPECT_EQ(instance.activations_->capacity, 100);
    // Growing must keep the earlier entries and their order, so all of them are compared and not
    // just the last.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(instance.activations_->data[i], events[i].get()) << i;
}

} // namespace
