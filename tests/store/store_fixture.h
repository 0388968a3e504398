#pragma once

// What the store's tests share: a folder of their own, files read whole, and a full store's worth of
// sample records with texts that trip careless code (markup, quotes, right-to-left, NUL, long).

#include "store/store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace store_test {

class StoreFolder : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (m_dir.path() + "/").toStdString() + name; }

private:
    QTemporaryDir m_dir;
};

std::string readAll(const std::string& path);
void writeAll(const std::string& path, const std::string& bytes);

// A log of `rows` readings as an analyzer exports it, natural gas and light oil by turns, each with
// a comment; the rows `bad` picks (numbered from 1) have an oxygen that is no number. Returns `path`.
std::string writeAnalyzerLog(const std::string& path, int rows, const std::function<bool(int)>& bad = {});

store::Site sampleSite(int n);
store::Boiler sampleBoiler(int n, store::Id siteId);
store::Reading sampleReading(int n, store::Id boilerId);

// Every field compared, the ids too when `withIds`.
void expectSame(const store::Site& a, const store::Site& b, bool withIds = true);
void expectSame(const store::Boiler& a, const store::Boiler& b, bool withIds = true);
void expectSame(const store::Reading& a, const store::Reading& b, bool withIds = true);

// SQLite's own verdict on the file, through a connection of its own: "ok" when sound.
std::string integrityOf(const std::string& path);
// The rows of a table, counted through a connection of its own.
long long rowsIn(const std::string& path, const char* table);

} // namespace store_test
