// Replays every input kept in fixtures/TARGET/ through the property of its fuzz target, with the behaviour it
// must show.
#include "fuzz_properties.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

namespace {

// One kept input: the target's property, the input file and, when a file
// NAME.reports lies beside it, the exact reports it must give, and with
// NAME.dump the model it must read as (trace inputs).
struct KeptInput {
    std::string name;
    fuzzcheck::Outcome (*property)(const std::string&);
    QString path;
};

void PrintTo(const KeptInput& row, std::ostream* os) { *os << row.name; }

std::string keptInputName(const ::testing::TestParamInfo<KeptInput>& info) { return info.param.name; }

std::string contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::vector<KeptInput> keptInputs()
{
    const struct {
        const char* folder;
        fuzzcheck::Outcome (*property)(const std::string&);
    } targets[] = {
        { "trace", fuzzcheck::readTraceFile },
        { "round_trip", fuzzcheck::roundTrip },
        { "resources", fuzzcheck::resourceText },
        { "naming", fuzzcheck::namingFormat },
        { "layout", fuzzcheck::renderLayout },
    };
    std::vector<KeptInput> rows;
    for (const auto& target : targets) {
        const QDir folder(QStringLiteral(FIXTURE_DIR "/") + target.folder);
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name)) {
            if (file.suffix() == QLatin1String("reports") || file.suffix() == QLatin1String("dump"))
                continue;
            QString name = QString::fromLatin1(target.folder) + QLatin1Char('_') + file.fileName();
            name.replace(QRegExp(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
            rows.push_back({ name.toStdString(), target.property, file.absoluteFilePath() });
        }
    }
    return rows;
}

class KeptInputs : public ::testing::TestWithParam<KeptInput> { };

TEST_P(KeptInputs, KeepTheirProperty)
{
    const KeptInput& row = GetParam();
    ASSERT_TRUE(QFile::exists(row.path));
    const fuzzcheck::Outcome outcome = row.property(contentOf(row.path));
    for (const std::string& problem : outcome.problems)
        ADD_FAILURE() << problem;
    const QFileInfo input(row.path);
    const QString expected = input.path() + QLatin1Char('/') + input.completeBaseName() + ".reports";
    const std::string reports = QFile::exists(expected) ? contentOf(expected) : outcome.reports;
    EXPECT_EQ(outcome.reports, reports) << "the reports of " << row.name;
    const QString dump = input.path() + QLatin1Char('/') + input.completeBaseName() + ".dump";
    const std::string model = QFile::exists(dump) ? contentOf(dump) : outcome.model;
    EXPECT_EQ(outcome.model, model) << "the model of " << row.name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, KeptInputs, ::testing::ValuesIn(keptInputs()), keptInputName);

} // namespace
