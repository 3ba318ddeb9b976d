// Robustness of the resource-text parser and the configuration loader: the
// example configuration, damaged with fixed seeds (bytes flipped, dropped and
// repeated, stray tokens, deep nesting, huge numbers, broken strings and
// UTF-8), is parsed, written and parsed again, loaded, and its namings used.
// Nothing may crash, hang, leak or touch freed memory, and a tree the writer
// calls expressible must parse back equal.
#include "../common/report_catcher.h"
#include "naming.h"
#include "qarestext.h"
#include "tcf.h"
#include "tcfloader.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

int below(std::mt19937& random, int bound)
{
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
}

// Pieces of resource text that stress the tokenizer and the loader.
const char* const TOKENS[] = { "{", "}", "(", ")", ";", "=", ",", "\"", "\\", "#", "\n", " ", "rgb(",
    "rgb(1, 2)", "rgb(256, -1, 3)", "-1", "0", "2147483648", "99999999999999999999", "-", "true", "false",
    "tcf", "style", "id", "name", "naming", "loop_naming", "instance_type", "glyph", "thread_state",
    "(\"%1%2%3%4\", STATIC_NAME, D_OCCURENCE, LOOP_ID)", "(\"%\", )", "\"\\\"", "\"\xff\xfe\"", "\"\xc3\"",
    "\xef\xbb\xbf", "NESTED", "FLAT", "SOLID_LINE", "(BOLD, UNDERLINE)", "id = 1;", "style = 99;" };

// Values that keep the syntax whole and give the loader trouble.
const char* const VALUES[] = { "0", "-1", "1", "7", "2147483648", "99999999999999999999", "\"\"", "\"x\"",
    "\"\xff\"", "true", "rgb(0, 0, 0)", "rgb(300, 0, 0)", "(1, 2)", "()", "NESTED", "UNKNOWN", "BOLD",
    "(\"%1%2%3\", LOOP_ID)", "(\"%9\")", "(STATIC_NAME)", "{ }", "{ id = 1; }" };

// Replaces the value of one entry (the text between an "=" and the next ";").
void replaceValue(std::string& text, int at, std::mt19937& random)
{
    const size_t equals = text.find('=', at);
    const size_t end = equals == std::string::npos ? equals : text.find(';', equals);
    if (end != std::string::npos)
        text.replace(equals + 1, end - equals - 1,
            std::string(" ") + VALUES[below(random, sizeof VALUES / sizeof *VALUES)]);
}

// Drops, repeats or moves the line at `at`.
void moveLine(std::string& text, int at, std::mt19937& random)
{
    const size_t start = text.rfind('\n', at);
    const size_t begin = start == std::string::npos ? 0 : start + 1;
    const size_t newline = text.find('\n', begin);
    const size_t end = newline == std::string::npos ? text.size() : newline + 1;
    const std::string line = text.substr(begin, end - begin);
    const int kind = below(random, 3);
    if (kind != 1)
        text.erase(begin, end - begin);
    if (kind != 0)
        text.insert(below(random, static_cast<int>(text.size()) + 1), line);
}

std::string mutated(const std::string& original, std::mt19937& random)
{
    std::string text = original;
    // Mostly damage that keeps the syntax, so that the loader gets to work.
    const bool syntax = below(random, 3) == 0;
    const int count = 1 + below(random, 12);
    for (int i = 0; i < count; ++i) {
        const int at = below(random, static_cast<int>(text.size()) + 1);
        switch (syntax ? below(random, 11) : 7 + below(random, 4)) {
        case 7:
        case 8:
            replaceValue(text, at, random);
            break;
        case 9:
        case 10:
            moveLine(text, at, random);
            break;
        case 0:
            if (at < static_cast<int>(text.size()))
                text[at] = static_cast<char>(below(random, 256));
            break;
        case 1:
            text.erase(at, below(random, 40));
            break;
        case 2: {
            const int from = below(random, static_cast<int>(text.size()) + 1);
            text.insert(at, text.substr(from, below(random, 200)));
            break;
        }
        case 3:
        case 4:
            text.insert(at, TOKENS[below(random, sizeof TOKENS / sizeof *TOKENS)]);
            break;
        case 5:
            text.insert(at, std::string(below(random, 2) ? 1100 : 20, below(random, 2) ? '{' : '('));
            break;
        default:
            text.insert(at, "\"" + std::string(below(random, 70000), 'x'));
            break;
        }
    }
    return text;
}

// Uses what the loader made: every naming, and the lookups a reader makes.
void useConfigurations(TCFList* list)
{
    list->forEach([](TCF* tcf) {
        Naming::processLoop(tcf->loopNaming(), 3, QStringLiteral("L"), 2);
        tcf->instanceTypes().forEach([tcf](InstanceType* type) {
            Naming::processInstance(type->naming(), 2, QStringLiteral("name"));
            tcf->instanceType(type->name());
        });
        for (int id = -1; id < 12; ++id) {
            tcf->style(id);
            tcf->glyph(id);
            tcf->threadState(id);
        }
        tcf->publicName();
    });
}

TEST(ResourceRobustness, DamagedConfigurationsParseWriteAndLoad)
{
    QFile file(EXAMPLES_DIR "/uml.tcf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string original = file.readAll().toStdString();
    ReportCatcher reports;
    const char* value = std::getenv("ROBUSTNESS_ITERATIONS");
    const int count = value ? std::atoi(value) : 150;
    const char* seedValue = std::getenv("ROBUSTNESS_SEED");
    const unsigned first = seedValue ? static_cast<unsigned>(std::strtoul(seedValue, nullptr, 10)) : 1;
    for (unsigned seed = first; seed < first + unsigned(count); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const std::string text = mutated(original, random);
        bool ok = false;
        QARes* tree = QAResText::parse(QByteArray(text.data(), static_cast<int>(text.size())), "m.tcf", &ok);
        if (tree) {
            bool expressible = false;
            const QByteArray written = QAResText::write(tree, &expressible);
            if (expressible) {
                QARes* again = QAResText::parse(written, "again.tcf");
                EXPECT_TRUE(QAResText::equal(tree, again)) << written.toStdString();
                delete again;
            }
        }
        TCFList* list = readTCFFromResources(tree);
        if (list)
            useConfigurations(list);
        delete list;
        delete tree;
        // Thousands of reports are expected: keep only one seed's.
        reports.clear();
    }
}

} // namespace
