// A small hand-built trace model for the writer tests, and a writer on a string.
#include "writer_model_support.h"

namespace writertest {

// Builds the configuration first, then two blocks bound to it, then the static objects that the
// blocks take in; the other methods make trace objects that point into this model. The numbers
// chosen here reappear in the expected strings, so changing one changes many tests. Trace objects
// and blocks are owned by vectors and handed out as plain pointers. Members are destroyed in
// reverse order of declaration, so the trace objects go before the blocks, and the blocks before
// the configuration list.
WriterModel::WriterModel()
{
    tcf_ = new TCF(QStringLiteral("uml"), 2);
    list_.append(tcf_);
    plain_ = new Style(QStringLiteral("plain"), 1);
    bold_ = new Style(QStringLiteral("bold"), 7);
    tcf_->addStyle(plain_);
    tcf_->addStyle(bold_);
    type_ = new InstanceType(tcf_, QStringLiteral("class"), QString(), nullptr);
    tcf_->addInstanceType(type_);
    glyph_kind_ = new Glyph(tcf_, 3);
    tcf_->addGlyph(glyph_kind_);
    tcf_->addThreadState(new ThreadState(tcf_, 1));

    a_ = makeBlock(1, 2, tcf_);
    b_ = makeBlock(3, 4, tcf_);
    si10_ = new TDFDBInstance(10, type_, QStringLiteral("Ten"));
    si11_ = new TDFDBInstance(11, type_, QStringLiteral("Eleven"));
    a_->addInstance(si10_);
    a_->addInstance(si11_);
    sm20_ = new TDFDBMessage(20, QStringLiteral("m20"));
    sm21_ = new TDFDBMessage(21, QStringLiteral("m21"));
    a_->addMessage(sm20_);
    a_->addMessage(sm21_);
    st30_ = new TDFDBText(30, QStringLiteral("t30"));
    a_->addText(st30_);
    sm40_ = new TDFDBMessage(40, QStringLiteral("m40"));
    b_->addMessage(sm40_);
}

TDFDefinitionBlock* WriterModel::makeBlock(unsigned long id0, unsigned long id1, TCF* tcf)
{
    TDFDefinitionBlock* block = new TDFDefinitionBlock;
    // The vector owns the block from here on; callers must not delete the pointer they get.
    blocks_.emplace_back(block);
    block->setTCF(tcf);
    block->setId(0, id0);
    block->setId(1, id1);
    block->identified_ = true;
    return block;
}

TDFInstance* WriterModel::instance(unsigned long id, TDFDBInstance* model)
{
    // Only id and model are set. Tests use ids above 0, because 0 stands for the world in the
    // records.
    TDFInstance* i = make<TDFInstance>();
    i->id_ = id;
    i->model_ = model;
    return i;
}

// Links the message to its ends but sets nothing on them: a test that needs `creator_`, `call_` or
// `return_` sets it itself. A null end is the world.
TDFMessage* WriterModel::message(TDFInstance* from, TDFInstance* to, TDFDBMessage* model)
{
    TDFMessage* m = make<TDFMessage>();
    m->from_ = from;
    m->to_ = to;
    m->model_ = model;
    return m;
}

TDFMessageReturn* WriterModel::returnFrom(TDFMessage* message)
{
    TDFMessageReturn* ret = make<TDFMessageReturn>();
    // The link goes one way; the message's own `return_` stays as it was.
    ret->message_ = message;
    return ret;
}

TDFGlyph* WriterModel::glyph(const QString& name)
{
    TDFGlyph* g = make<TDFGlyph>();
    g->kind_ = glyph_kind_;
    g->setName(name);
    return g;
}

TDFNote* WriterModel::note(const QString& name)
{
    TDFNote* n = make<TDFNote>();
    n->setName(name);
    return n;
}

TDFLoopEnd* WriterModel::loopEnd(TDFInstance* instance)
{
    TDFLoopEnd* end = make<TDFLoopEnd>();
    end->instance_ = instance;
    return end;
}

} // namespace writertest
