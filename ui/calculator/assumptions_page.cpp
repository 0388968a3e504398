#include "ui/calculator/assumptions_page.h"

#include "content/content.h"
#include "platform/fonts.h"

namespace ui {

void AssumptionsPage::build(QWidget* page)
{
    Memo2 = new platform::Memo(page, QStringLiteral("Memo2"), content::text(QStringLiteral("assumptions.txt")));
    platform::place(Memo2, 0, 0, 481, 289);
    Memo2->setFont(platform::fontPx(platform::Face::MsSansSerif, 13));
    Memo2->setAccessibleName(QStringLiteral("Assumptions"));
}

} // namespace ui
