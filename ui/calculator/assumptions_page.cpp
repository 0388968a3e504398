#include "ui/calculator/assumptions_page.h"

#include "ui/look.h"
#include "ui/reports/assumptions.h"

#include "platform/fonts.h"
#include "platform/rows.h"

namespace ui {

void AssumptionsPage::showUnits(const model::Units& units)
{
    Memo2->setText(assumptionsText(units));
}

void AssumptionsPage::build(QWidget* page, const model::Units& units)
{
    const platform::Style text = {.font = platform::fontPx(platform::Face::MsSansSerif, 13)};
    // clang-format off
    const platform::Row rows[] = {
        {.kind = platform::Kind::Memo, .name = "Memo2", .place = {0, 0, 481, 289},
         .text = assumptionsText(units),
         .style = text, .accessibleName = "Assumptions",
         .into = &Memo2},
    };
    // clang-format on
    platform::build(page, rows);
}

} // namespace ui
