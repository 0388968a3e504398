#pragma once

#include <QString>

namespace content {

// The maker's name and contact lines and the fuel-price web address: the program's settings,
// kept in this one place. They are built in; the program stores nothing between runs.
struct Settings {
    QString companyName;      // about box
    QString businessUnitName; // request form's maker block
    QString street;
    QString cityLine; // city, state and postal code
    QString telephone;
    QString fax;
    QString webAddress;
    QString fuelPriceWebAddress;

    // The four contact lines that follow the maker's name on a specification printout.
    QString printTelephoneAndFaxLine() const;
};

const Settings& settings();

} // namespace content
