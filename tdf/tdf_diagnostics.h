// How the reader looks up the texts it reports: each record family keeps its
// texts as marked constants at the top of its source file and translates them here.
#ifndef WCET_TDF_TDF_DIAGNOSTICS_H
#define WCET_TDF_TDF_DIAGNOSTICS_H

#include <QCoreApplication>
#include <QString>

// The constants are marked with QT_TRANSLATE_NOOP, or QT_TRANSLATE_NOOP3 when
// they carry a translator comment, in the context they are looked up in, so
// that the translation tools file them where the reader will look for them.
namespace tdfrecords {

/// A text marked with QT_TRANSLATE_NOOP3: its source and its translator comment.
struct CommentedText {
    const char* source;
    const char* comment;
};

/// `text` translated in `context`: for the few texts outside the contexts
/// of errors and warnings.
inline QString translatedText(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

/// `text` translated in `context`, with its translator comment.
inline QString translatedText(const char* context, const CommentedText& text)
{
    return QCoreApplication::translate(context, text.source, text.comment);
}

/// `text` translated in the reader's error context "Error".
inline QString errorText(const char* text) { return translatedText("Error", text); }

/// `text` translated in context "Error", with its translator comment; the
/// caller fills its place markers.
inline QString errorText(const CommentedText& text) { return translatedText("Error", text); }

/// `text` translated in context "Error" with its one place marker filled by
/// `number` in decimal.
inline QString errorText(const CommentedText& text, unsigned long number)
{
    return errorText(text).arg(number);
}

/// `text` translated in the reader's warning context "Warning".
inline QString warningText(const char* text) { return translatedText("Warning", text); }

/// `text` translated in context "Warning", with its translator comment; the
/// caller fills its place markers.
inline QString warningText(const CommentedText& text) { return translatedText("Warning", text); }

} // namespace tdfrecords

#endif
