// print_styles FILE: loads the trace configurations of a resource file and
// prints every style of each one. Exits with 1 on any error.
#include "error.h"
#include "qarestext.h"
#include "style.h"
#include "tcf.h"
#include "tcfloader.h"

#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: print_styles FILE\n";
        return 1;
    }
    bool parsed = false;
    std::unique_ptr<QARes> tree(QAResText::parseFile(QString::fromLocal8Bit(argv[1]), &parsed));
    if (!parsed)
        return 1;
    std::unique_ptr<TCFList> list(readTCFFromResources(tree.get()));
    if (list) {
        list->forEach([](TCF* tcf) {
            std::cout << "Configuration \"" << tcf->name().toLocal8Bit().constData() << "\" ("
                      << tcf->publicName().toLocal8Bit().constData() << "), " << tcf->styles().count
                      << " styles\n";
            tcf->styles().forEach([](Style* style) { std::cout << *style; });
        });
    }
    return Error::error_count_ > 0 ? 1 : 0;
}
