#include "ui/calculator/assumptions_page.h"

#include "ui/look.h"

#include "content/content.h"
#include "platform/fonts.h"
#include "platform/rows.h"

namespace ui {

QString assumptionsText()
{
    return content::text(QStringLiteral("assumptions.txt")) + QLatin1Char('\n') +
           content::text(QStringLiteral("flue_gas_assumptions.txt"));
}

void AssumptionsPage::build(QWidget* page)
{
    const platform::Style text = {.font = platform::fontPx(platform::Face::MsSansSerif, 13)};
    // clang-format off
    const platform::Row rows[] = {
        {.kind = platform::Kind::Memo, .name = "Memo2", .place = {0, 0, 481, 289},
         .text = assumptionsText(),
         .style = text, .accessibleName = "Assumptions",
         .into = &Memo2},
    };
    // clang-format on
    platform::build(page, rows);
}

} // namespace ui
