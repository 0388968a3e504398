/*
 * Collects a CSV file's records into a table of strings, reporting trouble as non-fatal test
 * failures, so the caller gets a table back even then.
 */
#include "tests/support/csv_file.h"

#include "logs/csv_reader.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace test_support {

std::vector<std::vector<std::string>> readCsvFile(const QString& path)
{
    std::vector<std::vector<std::string>> table;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    EXPECT_NE(file, nullptr) << path.toStdString();
    // EXPECT_NE does not leave the function, so a file that cannot be opened returns an empty
    // table here.
    if (!file)
        return table;
    logs::CsvReader reader(file);
    logs::CsvRecord record;
    while (reader.next(record)) {
        EXPECT_TRUE(record.problem.empty()) << record.problem;
        std::vector<std::string>& row = table.emplace_back();
        for (std::size_t i = 0; i < record.fieldCount; ++i)
            row.emplace_back(record.field(i));
    }
    std::fclose(file);
    return table;
}

} // namespace test_support
