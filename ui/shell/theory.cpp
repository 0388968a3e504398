#include "ui/shell/theory.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "platform/fonts.h"

namespace ui {

using platform::Face;
using platform::fontPt;
using platform::place;

TTheoryForm::TTheoryForm()
    : Form(QStringLiteral("TheoryForm"), look::windowCaption(), QSize(482, 342), Border::Fixed, look::silver)
{
}

void TTheoryForm::createControls()
{
    QWidget* area = client();

    Memo1 = new platform::Memo(area, QStringLiteral("Memo1"), content::text(QStringLiteral("theory.txt")));
    Memo1->setFont(look::readingFont());
    // Lines are not wrapped and fit the memo's width: it scrolls up and down only.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platform::setTextColor(Memo1, look::black);
    Memo1->setAccessibleName(QStringLiteral("Essay"));
    place(Memo1, 16, 16, 457, 281);

    BitBtn1 = new platform::Button(area, QStringLiteral("BitBtn1"), QStringLiteral("Return to Main menu"));
    BitBtn1->setFont(fontPt(Face::MsSansSerif, 10));
    platform::setTextColor(BitBtn1, look::blue);
    BitBtn1->setAccessibleName(BitBtn1->text());
    place(BitBtn1, 296, 304, 177, 25);
    BitBtn1->onClick([this] { BitBtn1Click(); });

    setTabOrder(Memo1, BitBtn1);
    Memo1->setFocus();
}

void TTheoryForm::BitBtn1Click()
{
    follow(this, "BitBtn1Click");
}

void TTheoryForm::FormClose()
{
    follow(this, "FormClose");
}

} // namespace ui
