// TDFWriter: value forms, the context records (link, style, time, block, instance) and annotations.
#include "tdfwrt.h"

#include "style.h"
#include "tcf.h"
#include "tdfwrt_fields.h"

namespace {

// The block in which an object's static ids resolve, or null.
TDFDefinitionBlock* blockOf(TDFObject* o)
{
    // Calls, returns and deletions have no static object of their own here, so their block is that
    // of the message they belong to; a deletion reaches it through its return. A missing step on
    // the way gives null.
    TDFMessage* message = nullptr;
    if (TDFInstance* instance = o->toInstance())
        return instance->model_ ? instance->model_->block_ : nullptr;
    if (TDFTextObject* text = o->toTextObject())
        return text->text_ ? text->text_->block_ : nullptr;
    if (TDFMessageCall* call = o->toMessageCall())
        message = call->message_;
    else if (TDFMessageReturn* ret = o->toMessageReturn())
        message = ret->message_;
    else if (TDFInstanceDelete* deletion = o->toInstanceDelete())
        message = deletion->return_ ? deletion->return_->message_ : nullptr;
    else
        message = o->toMessage();
    return message && message->model_ ? message->model_->block_ : nullptr;
}

} // namespace

TDFWriter::TDFWriter(std::ostream& out)
    : out_(std::make_unique<TDFWriterOutput>(out))
{
}

TDFWriter::TDFWriter(FILE* out)
    : out_(std::make_unique<TDFWriterOutput>(out))
{
}

TDFWriter::~TDFWriter() { forgetBlocks(); }

bool TDFWriter::flush() { return out_->flush(); }

// Numbering restarts at 1, so a block selected afterwards is introduced again by a full SF record.
// last_block_ is kept, which lets ensureBlock select it again.
void TDFWriter::forgetBlocks()
{
    // The table only points at its records; they are ours.
    block_refs_.forEach([](TDFDBRef* ref) { delete ref; });
    block_refs_.clean();
    current_block_ = nullptr;
    next_block_number_ = 1;
}

void TDFWriter::setWriteTimes(bool on) { write_times_ = on; }

void TDFWriter::writeHexa(unsigned long value)
{
    appendHexa(value);
    out_->settle();
}

void TDFWriter::appendHexa(unsigned long value) { out_->appendNumber(value, false); }

void TDFWriter::fieldDecimal(unsigned long value)
{
    out_->append(' ');
    out_->appendDecimal(static_cast<unsigned long long>(value));
}

void TDFWriter::fieldInt(int value)
{
    out_->append(' ');
    out_->appendDecimal(static_cast<long long>(value));
}

void TDFWriter::fieldText(const QString& text)
{
    out_->append(" \"", 2);
    out_->appendEscaped(text);
    out_->append('"');
}

void TDFWriter::fieldWide(unsigned long long value)
{
    // A value above 32 bits becomes two fields, high half first: 0x1200000034 is written as 0x12
    // and then 0x34. Each half fits an unsigned long even where that type has 32 bits.
    if (value > 0xffffffffULL) {
        fieldHexa(static_cast<unsigned long>(value >> 32));
        fieldHexa(static_cast<unsigned long>(value & 0xffffffffULL));
    } else {
        fieldHexa(static_cast<unsigned long>(value));
    }
}

void TDFWriter::writeLink(TDFObject* o)
{
    // The field is tested rather than link(), so a link that comes only from the static object is
    // not written out with each event.
    if (!o || o->link_.isNull())
        return;
    begin("LK");
    fieldText(o->link_);
    end();
}

void TDFWriter::writeStyle(TDFObject* o)
{
    // ensureBlock may itself write a block record, so it has to run before the ST record begins.
    // It comes last in the test so that an object without a style never causes a block change.
    // With no block to select, the style is left out.
    if (!o || !o->style_ || !ensureBlock(blockOf(o)))
        return;
    begin("ST");
    fieldInt(o->style_->id());
    end();
}

void TDFWriter::writeTime(TDFObject* o)
{
    if (!write_times_ || !o)
        return;
    begin("TM");
    fieldWide(o->time_);
    end();
}

void TDFWriter::writeHeapSizeRecord(unsigned long long size)
{
    heap_size_ = size;
    begin("HS");
    fieldWide(heap_size_);
    end();
}

void TDFWriter::writeTimeUnit(const QString& unit)
{
    if (unit.isNull())
        return;
    begin("TU");
    fieldText(unit);
    end();
}

bool TDFWriter::changeDefinitionBlock(TDFDefinitionBlock* block)
{
    // False means that no record was written, which covers a block that is already current as well
    // as one that cannot be named. The id in the SF record has its length from tcf_link_, so a
    // block without that link cannot be introduced.
    if (block == current_block_ || !block || !block->tcf_link_)
        return false;
    current_block_ = block;
    last_block_ = block;
    if (TDFDBRef* ref = block_refs_.searchDefinitionBlock(block)) {
        begin("CS");
        fieldInt(ref->id);
        end();
        return true;
    }
    // The first use of a block writes SF with a new number and the block's id; later uses write CS
    // with the number alone. Selecting A, B and A again gives SF 1, SF 2, CS 1.
    TDFDBRef* ref = new TDFDBRef { block, next_block_number_++ };
    block_refs_.intern(ref, nullptr);
    begin("SF");
    fieldInt(ref->id);
    const int length = block->tcf_link_->idLength();
    for (int i = 0; i < length; ++i)
        fieldHexa(block->id(i));
    end();
    return true;
}

bool TDFWriter::ensureBlock(TDFDefinitionBlock* preferred)
{
    // A current block is kept even when it differs from the preferred one. The other candidates
    // are tried only when none is current, so a false from changeDefinitionBlock then means that
    // the candidate is null or has no link, and the next is tried.
    return current_block_ || changeDefinitionBlock(preferred) || changeDefinitionBlock(next_block_)
        || changeDefinitionBlock(last_block_);
}

bool TDFWriter::changeInstance(TDFInstance* instance)
{
    // Folding to the world comes before the comparison, so an instance that cannot be named writes
    // no CI record when the world is already current.
    if (!nameable(instance))
        instance = nullptr;
    if (instance == current_instance_)
        return false;
    current_instance_ = instance;
    // Nameable by now, or the world.
    begin("CI", instance ? instance->id_ : 0);
    end();
    return true;
}

bool TDFWriter::hasTextField(TDFTextObject* o)
{
    // A static text is written by its id, which needs a block that can be selected; the text's
    // name is not used as a substitute.
    if (o->text_)
        return o->text_->block_ && o->text_->block_->tcf_link_;
    return !o->name().isNull();
}

void TDFWriter::writeTextField(TDFTextObject* o)
{
    textField(o);
    out_->settle();
}

void TDFWriter::textField(TDFTextObject* o)
{
    if (o->text_)
        fieldDecimal(o->text_->id_);
    else
        fieldText(o->name());
}

void TDFWriter::writeNote(TDFNote* note)
{
    if (!note || !beginTextRecord("NO", note))
        return;
    // The reader takes an own name after a static text's id.
    if (note->text_ && !note->name_.isNull())
        fieldText(note->name_);
    end();
}

// Answers without writing anything whether writeGlyph can find a block. The last test mirrors the
// candidates of ensureBlock(nullptr), so the two must change together.
bool TDFWriter::glyphWritable(TDFGlyph* glyph)
{
    if (!glyph || !glyph->kind_)
        return false;
    if (glyph->text_)
        return hasTextField(glyph);
    return current_block_ || (next_block_ && next_block_->tcf_link_)
        || (last_block_ && last_block_->tcf_link_);
}

void TDFWriter::writeGlyph(TDFGlyph* glyph)
{
    if (!glyphWritable(glyph))
        return;
    // A glyph's kind is looked up in the current block's configuration.
    if (glyph->text_)
        changeDefinitionBlock(glyph->text_->block_);
    else
        ensureBlock(nullptr);
    // The reader drops a style given to a glyph, so none is written.
    writeLink(glyph);
    writeTime(glyph);
    begin("GL");
    fieldInt(glyph->kind_->id());
    if (glyph->text_)
        fieldDecimal(glyph->text_->id_);
    // The own name is written with or without a static text, so GL holds the kind's id, then an
    // optional text id, then an optional quoted name.
    if (!glyph->name_.isNull())
        fieldText(glyph->name_);
    end();
}

void TDFWriter::writePendingAnnotation(TDFObject* o, bool note, bool glyph)
{
    // The object's block is the one a note or glyph selects when it needs
    // one and none is current. The reader keeps one pending annotation.
    next_block_ = blockOf(o);
    // An attached note takes precedence: the glyph is written only when notes are not asked for or
    // the object has none. A null glyph_ is turned away by glyphWritable.
    if (note && o->note_)
        writeNote(o->note_);
    else if (glyph)
        writeGlyph(o->glyph_);
    // Left set, this block would serve as a fallback for later, unrelated records.
    next_block_ = nullptr;
}

void TDFWriter::write(TDFObject* o)
{
    // The object chooses its records and calls back into this writer; a class that does not
    // override write() produces nothing.
    if (o)
        o->write(*this);
}
