#include "ui/readings/readings_model.h"

#include "ui/kept_readings.h"
#include "ui/readings/reading_texts.h"

#include "platform/errorbox.h"

#include "model/reading_values.h"

#include <QStringList>

namespace ui {

namespace {

// A page of readings is what the list reads at a time.
constexpr std::size_t kPageSize = 200;

} // namespace

void ReadingsModel::show(std::optional<store::Id> boiler, const std::string& search)
{
    beginResetModel();
    m_boiler = boiler;
    m_search = search;
    m_readings.clear();
    // Whether there is more is known from the last page, not from counting a million readings.
    m_more = boiler.has_value();
    endResetModel();
    if (canFetchMore({}))
        fetchMore({});
}

std::optional<int> ReadingsModel::rowOf(store::Id id, std::size_t limit)
{
    for (std::size_t row = 0;; ++row) {
        if (row == m_readings.size()) {
            if (row >= limit || !canFetchMore({}))
                return std::nullopt;
            fetchMore({});
            if (row == m_readings.size())
                return std::nullopt;
        }
        if (m_readings[row].id == id)
            return static_cast<int>(row);
    }
}

int ReadingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_readings.size());
}

int ReadingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReadingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::UserRole))
        return {};
    const store::Reading& r = reading(index.row());
    if (role == Qt::UserRole) // what the search looks through
        return shown::qtText(r.label + "\n" + r.technician + "\n" + r.note + "\n" + r.sourceFile);
    switch (index.column()) {
    case Taken:
        return shown::localTime(r.takenAt);
    case Label:
        return shown::qtText(r.label);
    case Oxygen:
        return shown::oxygenOf(r);
    case Temperature:
        return shown::shownWithUnit(r, model::keyOf(model::Value::FlueGasTemperature));
    case Efficiency:
        return shown::shownWithUnit(r, model::keyOf(model::Value::Efficiency));
    case AnnualCost:
        return shown::shownWithUnit(r, model::keyOf(model::Value::AnnualFuelCost));
    default:
        return {};
    }
}

QVariant ReadingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList headers{QStringLiteral("Date"),       QStringLiteral("Label"),
                                     QStringLiteral("Oxygen"),     QStringLiteral("Temperature"),
                                     QStringLiteral("Efficiency"), QStringLiteral("Annual Cost")};
    return headers.value(section);
}

bool ReadingsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_boiler && m_more;
}

void ReadingsModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    std::optional<store::PageStart> after;
    if (!m_readings.empty())
        after = store::PageStart{m_readings.back().takenAt, m_readings.back().id};
    // The view asks for more as it scrolls, outside any handler: a store that fails now is said
    // in the error box, and the list keeps what it has read.
    std::vector<store::Reading> page;
    if (!platform::guarded([&] {
            page = m_search.empty() ? keptReadings().readings(*m_boiler, kPageSize, after)
                                    : keptReadings().searchReadings(*m_boiler, m_search, kPageSize, after);
        })) {
        m_more = false;
        return;
    }
    m_more = page.size() == kPageSize;
    if (page.empty())
        return;
    const int first = static_cast<int>(m_readings.size());
    beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
    for (store::Reading& r : page)
        m_readings.push_back(std::move(r));
    endInsertRows();
}

} // namespace ui
