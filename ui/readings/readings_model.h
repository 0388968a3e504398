#pragma once

// The readings window's list: a boiler's kept readings, newest first, read from the store a page at
// a time as the view scrolls to them, so that a boiler of a million readings opens as fast as one of
// ten.

#include "store/store.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ReadingsModel : public QAbstractTableModel {
public:
    // The list's columns, in order.
    enum Column { Taken, Label, Oxygen, Temperature, Efficiency, AnnualCost, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The readings of the boiler, its first page read; none for an empty list. With a search, only
    // those whose label, technician, note or log name hold it, searched in the store a page at a time.
    void show(std::optional<store::Id> boiler, const std::string& search = {});
    bool searching() const { return !m_search.empty(); }

    const store::Reading& reading(int row) const { return m_readings[static_cast<std::size_t>(row)]; }

    // The row of a reading, the pages down to it read first; none when it is not within `limit`
    // rows of the top.
    std::optional<int> rowOf(store::Id id, std::size_t limit);

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    // A cell's text; under Qt::UserRole, the texts the search looks through.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    std::optional<store::Id> m_boiler;
    std::string m_search;
    std::vector<store::Reading> m_readings;
    bool m_more = false;
};

} // namespace ui
