#include "ui/shell/products.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/rows.h"

#include <QMenuBar>

namespace ui {

using look::Weight;
using platform::Kind;

TProductForm::TProductForm()
    : Form(QStringLiteral("ProductForm"), look::windowCaption(), QSize(482, 226), Border::Fixed, look::silver)
{
    setAccessibleSubject(QStringLiteral("Products"));
}

void TProductForm::createControls()
{
    const content::Settings& maker = content::settings();
    const QString note = content::text(QStringLiteral("product_note.txt")).arg(maker.companyName, maker.webAddress);
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Menu, .name = "File1", .text = "&File"},
        {.kind = Kind::MenuCommand, .name = "MainMenu2", .parent = "File1", .text = "&Main Menu",
         .onClick = [this] { BitBtn5Click(); }, .into = &MainMenu2},
        {.kind = Kind::MenuSeparator, .name = "N1", .parent = "File1"},
        {.kind = Kind::MenuCommand, .name = "Exit1", .parent = "File1", .text = "E&xit",
         .onClick = [this] { Exit1Click(); }, .into = &Exit1},
        {.kind = Kind::MenuCommand, .name = "About1", .text = "&About", .onClick = [this] { About1Click(); },
         .into = &About1},

        {.kind = Kind::Button, .name = "BitBtn1", .place = {16, 24, 217, 25}, .text = "QZR Stavo",
         .style = look::button(Weight::Bold), .onClick = [this] { BitBtn1Click(); }, .into = &BitBtn1},
        {.kind = Kind::Button, .name = "BitBtn2", .place = {248, 24, 217, 25}, .text = "QZR Ruma",
         .style = look::button(Weight::Bold), .onClick = [this] { BitBtn2Click(); }, .into = &BitBtn2},
        {.kind = Kind::Button, .name = "BitBtn3", .place = {16, 56, 217, 25}, .text = "QZR Talno",
         .style = look::button(Weight::Bold), .onClick = [this] { BitBtn3Click(); }, .into = &BitBtn3},
        {.kind = Kind::Button, .name = "BitBtn4", .place = {248, 56, 217, 25}, .text = "QZR Mirel/Stavo",
         .style = look::button(Weight::Bold), .onClick = [this] { BitBtn4Click(); }, .into = &BitBtn4},
        {.kind = Kind::Button, .name = "BitBtn5", .place = {128, 184, 217, 25}, .text = "Main Menu",
         .style = look::button(Weight::Bold), .onClick = [this] { BitBtn5Click(); }, .into = &BitBtn5},
        // A note to read, not a stop on the way through the buttons; it wraps and fits its lines.
        {.kind = Kind::Memo, .name = "Memo1", .place = {16, 104, 449, 57}, .text = note,
         .style = {.font = look::sans(10), .text = look::black, .background = look::white},
         .accessibleName = "Note", .wrapLines = true, .horizontalScroll = Qt::ScrollBarAlwaysOff,
         .verticalScroll = Qt::ScrollBarAlwaysOff, .tabStop = false, .into = &Memo1},
    };
    // clang-format on
    platform::build(*this, rows);
    menuBar()->setAccessibleName(QStringLiteral("Product list menu"));
    BitBtn1->setFocus();
}

void TProductForm::BitBtn1Click()
{
    follow(this, "BitBtn1Click");
}

void TProductForm::BitBtn2Click()
{
    follow(this, "BitBtn2Click");
}

void TProductForm::BitBtn3Click()
{
    follow(this, "BitBtn3Click");
}

void TProductForm::BitBtn4Click()
{
    follow(this, "BitBtn4Click");
}

void TProductForm::BitBtn5Click()
{
    follow(this, "BitBtn5Click");
}

void TProductForm::Exit1Click()
{
    follow(this, "Exit1Click");
}

void TProductForm::About1Click()
{
    follow(this, "About1Click");
}

void TProductForm::FormClose()
{
    follow(this, "FormClose");
}

} // namespace ui
