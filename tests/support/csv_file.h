#pragma once

// A CSV file a window wrote, read back with the analyzer logs' CSV reader: its records' fields, in
// UTF-8. A record the reader finds malformed fails the test.

#include <QString>

#include <string>
#include <vector>

namespace test_support {

std::vector<std::vector<std::string>> readCsvFile(const QString& path);

} // namespace test_support
