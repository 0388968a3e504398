#include "content/settings.h"

namespace content {

const Settings& settings()
{
    static const Settings values = [] {
        Settings s;
        s.companyName = QStringLiteral("Korvex Combustion Instruments, Inc.");
        s.businessUnitName = QStringLiteral("Veltrix Analyzer Division");
        s.street = QStringLiteral("2140 Foundry Road");
        s.cityLine = QStringLiteral("Millbrook, PA 16502");
        s.telephone = QStringLiteral("Tel. (814) 555-0142");
        s.fax = QStringLiteral("Fax (814) 555-0143");
        s.webAddress = QStringLiteral("www.korvex-veltrix.example");
        // A public source of fuel prices by region.
        s.fuelPriceWebAddress = QStringLiteral("www.eia.gov");
        return s;
    }();
    return values;
}

QString Settings::printTelephoneAndFaxLine() const
{
    return telephone + QStringLiteral("   ") + fax;
}

} // namespace content
