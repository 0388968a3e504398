#pragma once

// Reading printed PDFs with poppler's command-line tools.
#include <QString>
#include <QStringList>

namespace testing_support {

// Runs a tool and returns what it printed; fails the test when the tool is missing or fails.
QString runTool(const QString& program, const QStringList& arguments);

// The number of pages of a PDF, or -1 when it cannot be read.
int pageCount(const QString& pdf);

} // namespace testing_support
