// Loading trace configurations from resource text or files, as the tests of every suite do.
#ifndef WCET_TESTS_COMMON_CONFIGURATION_SUPPORT_H
#define WCET_TESTS_COMMON_CONFIGURATION_SUPPORT_H

#include "qarestext.h"
#include "tcfloader.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// The whole text of a fixture file; fails the test when it cannot be read.
inline std::string fixtureText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "cannot read " << path.toStdString();
    return file.readAll().toStdString();
}

/// Parses `text` (named `fileName` in reports) and loads its configurations
/// through `factory`. A text that does not parse fails the test; what the
/// loader reports is left to the caller. The caller owns the list.
inline TCFList* loadConfigurationText(
    const QByteArray& text, const QString& fileName = "t.tcf", TCFStyleFactory factory = nullptr)
{
    bool parsed = false;
    std::unique_ptr<QARes> tree(QAResText::parse(text, fileName, &parsed));
    EXPECT_TRUE(parsed) << "configuration does not parse: " << fileName.toStdString();
    return readTCFFromResources(tree.get(), factory);
}

/// The same for a resource file.
inline TCFList* loadConfigurationFile(const QString& path, TCFStyleFactory factory = nullptr)
{
    bool parsed = false;
    std::unique_ptr<QARes> tree(QAResText::parseFile(path, &parsed));
    EXPECT_TRUE(parsed) << "configuration does not parse: " << path.toStdString();
    return readTCFFromResources(tree.get(), factory);
}

#endif
