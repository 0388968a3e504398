#include "ui/shell/theory.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "platform/rows.h"

namespace ui {

using platform::Kind;

TTheoryForm::TTheoryForm()
    : Form(QStringLiteral("TheoryForm"), look::windowCaption(), QSize(482, 342), Border::Fixed, look::silver)
{
    setAccessibleSubject(QStringLiteral("Combustion Theory"));
}

void TTheoryForm::createControls()
{
    // The essay's lines are not wrapped and fit the memo's width: it scrolls up and down only.
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Memo, .name = "Memo1", .place = {16, 16, 457, 281}, .text = content::text("theory.txt"),
         .style = look::text(look::readingFont()), .accessibleName = "Essay",
         .horizontalScroll = Qt::ScrollBarAlwaysOff, .into = &Memo1},
        {.kind = Kind::Button, .name = "BitBtn1", .place = {296, 304, 177, 25}, .text = "Return to Main menu",
         .style = look::button(), .onClick = [this] { BitBtn1Click(); }, .into = &BitBtn1},
    };
    // clang-format on
    platform::build(*this, rows);
    Memo1->setFocus();
    setEscapeHandler([this] { BitBtn1Click(); }); // back, as the window's one way back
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
