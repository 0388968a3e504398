// The platform tests run under one QApplication on the offscreen platform. The same program is
// also the child process of a printing test, which needs a process of its own.
#include "tests/support/platform_test_support.h"
#include "tests/support/ui_fixture.h"

#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], platform_tests::kPrintChild) == 0)
        return platform_tests::printChild(argc, argv);
    return testing_support::runWindowTests(argc, argv);
}
