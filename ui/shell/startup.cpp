#include "ui/shell/startup.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "platform/accessibility.h"
#include "platform/fonts.h"
#include "platform/rows.h"

namespace ui {

using look::Weight;
using platform::Kind;

namespace {

const QString kGreeting = QStringLiteral("Thank you for your interest in Korvex - Veltrix products.");

platform::Style greeting(const QColor& colour)
{
    return look::text(platform::fontPt(platform::Face::ArialBlack, 12, true), colour);
}

} // namespace

TStartUpForm::TStartUpForm()
    : Form(QStringLiteral("StartUpForm"), look::windowCaption(), QSize(482, 215), Border::Fixed, look::teal)
{
    setAccessibleSubject(QStringLiteral("Start"));
    // The greeting is a shadowed title: the white copy is drawn over a black one placed 2 pixels up
    // and to the left, so it comes second.
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Label, .name = "Label4", .place = {104, 31, 329, 66}, .text = kGreeting,
         .style = greeting(look::black), .align = topLeft, .wordWrap = true, .into = &Label4},
        {.kind = Kind::Label, .name = "Label3", .place = {106, 33, 319, 64}, .text = kGreeting,
         .style = greeting(look::white), .align = topLeft, .wordWrap = true, .into = &Label3},
        {.kind = Kind::Image, .name = "Image1", .place = {32, 40, 32, 32}, .text = content::picture("icon.ico"),
         .accessibleName = "Veltrix logo", .into = &Image1},
        {.kind = Kind::Button, .name = "BitBtn2", .place = {16, 112, 225, 25}, .text = "Efficiency Calculator",
         .style = look::button(Weight::Bold), .onClick = [this] { SpeedButton1Click(); }, .into = &BitBtn2},
        {.kind = Kind::Button, .name = "BitBtn3", .place = {248, 112, 225, 25}, .text = "Veltrix Combustion Products",
         .style = look::button(Weight::Bold), .onClick = [this] { BitBtn3Click(); }, .into = &BitBtn3},
        {.kind = Kind::Button, .name = "BitBtn4", .place = {16, 144, 225, 25}, .text = "Request For Quote",
         .style = look::button(), .onClick = [this] { BitBtn4Click(); }, .into = &BitBtn4},
        {.kind = Kind::Button, .name = "BitBtn5", .place = {248, 144, 225, 25}, .text = "Combustion Theory",
         .style = look::button(), .onClick = [this] { BitBtn5Click(); }, .into = &BitBtn5},
        {.kind = Kind::Button, .name = "BitBtn1", .place = {136, 176, 225, 25}, .text = "Exit",
         .style = look::button(Weight::Bold), .onClick = [this] { SpeedButton3Click(); }, .into = &BitBtn1},
    };
    // clang-format on
    platform::build(*this, rows);
    // The black copy is the greeting's shadow: a screen reader reads the greeting once.
    platform::hideFromScreenReaders(Label4);
    // The first button has the focus when the window first opens; afterwards the window keeps the
    // focus on the button last used.
    BitBtn2->setFocus();
}

void TStartUpForm::SpeedButton1Click()
{
    follow(this, "SpeedButton1Click");
}

void TStartUpForm::BitBtn3Click()
{
    follow(this, "BitBtn3Click");
}

void TStartUpForm::BitBtn4Click()
{
    follow(this, "BitBtn4Click");
}

void TStartUpForm::BitBtn5Click()
{
    follow(this, "BitBtn5Click");
}

void TStartUpForm::SpeedButton3Click()
{
    follow(this, "SpeedButton3Click");
}

} // namespace ui
