// A translator for tests that check the translation context and comment of each text shown to a user.
#ifndef WCET_TESTS_COMMON_MARKING_TRANSLATOR_H
#define WCET_TESTS_COMMON_MARKING_TRANSLATOR_H

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <memory>

/// Answers every lookup with "[context|comment]source". A '%' of the comment
/// is shown as '#', so that the place markers filled afterwards are only
/// those of the source text.
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* comment, int) const override
    {
        return QString("[%1|%2]%3")
            .arg(QString::fromLatin1(context), QString::fromLatin1(comment).replace('%', '#'),
                QString::fromLatin1(source));
    }
};

/// Installs a MarkingTranslator for its lifetime. Translators need an
/// application object: one is made when the program has none, and destroyed
/// with the scope.
class MarkedTranslation {
public:
    MarkedTranslation()
    {
        if (!QCoreApplication::instance())
            application_.reset(new QCoreApplication(argc_, argv_));
        QCoreApplication::installTranslator(&translator_);
    }
    ~MarkedTranslation() { QCoreApplication::removeTranslator(&translator_); }
    MarkedTranslation(const MarkedTranslation&) = delete;
    MarkedTranslation& operator=(const MarkedTranslation&) = delete;

private:
    // The application keeps a reference to its argument count.
    int argc_ = 1;
    char name_[6] = "tests";
    char* argv_[2] = { name_, nullptr };
    std::unique_ptr<QCoreApplication> application_;
    MarkingTranslator translator_;
};

#endif
