#include "ui/shell/about.h"

#include "ui/look.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/rows.h"

#include <QStyle>

namespace ui {

using platform::Kind;

TAboutBox::TAboutBox()
    : Form(QStringLiteral("AboutBox"), QStringLiteral("About"), QSize(298, 213), Border::Dialog, look::silver)
{
    setAccessibleSubject(QStringLiteral("Veltrix Efficiency Calculations"));
}

void TAboutBox::createControls()
{
    // The name, the registered sign and the title read as one line from x = 50: each part starts
    // where the one before it ends, the title a blank further on, whatever the face's widths.
    const QString name = QStringLiteral("Veltrix");
    const QString registered = QStringLiteral("\u00AE");
    const QFont titleFont = look::sans(11);
    const QFontMetrics title(titleFont);
    const int registeredX = 50 + title.horizontalAdvance(name);
    const int titleX = registeredX + title.horizontalAdvance(registered) + title.horizontalAdvance(QLatin1Char(' '));

    // The maker's lines stand centred under the version, one a line; the web address stands out.
    const content::Settings& maker = content::settings();
    const platform::Style makerLine = look::text(look::sans(7));
    const platform::Style webAddress = look::text(look::sans(7, look::Weight::Bold), look::navy);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;

    // A lowered outer bevel around a raised inner one.
    const int bevels = QFrame::Box | QFrame::Sunken;
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Panel, .name = "Panel1", .place = {8, 8, 281, 161},
         .accessibleName = "About Veltrix Efficiency Calculations", .frameStyle = bevels, .into = &Panel1},
        {.kind = Kind::Image, .name = "ProgramIcon", .parent = "Panel1", .place = {8, 8, 32, 32},
         .text = content::picture("icon.ico"), .accessibleName = "Veltrix program icon", .into = &ProgramIcon},
        {.kind = Kind::Label, .name = "ProductName", .parent = "Panel1", .place = {50, 7, 0, 0}, .text = name,
         .style = look::text(titleFont), .into = &ProductName},
        {.kind = Kind::Label, .name = "RegisteredMark", .parent = "Panel1", .place = {registeredX, 7, 0, 0},
         .text = registered, .style = look::text(titleFont), .into = &RegisteredMark},
        {.kind = Kind::Label, .name = "Label5", .parent = "Panel1", .place = {titleX, 7, 0, 0},
         .text = "Efficiency Calculations", .style = look::text(titleFont), .into = &Label5},
        {.kind = Kind::Label, .name = "Version", .parent = "Panel1", .place = {101, 29, 0, 0}, .text = "Version 1.02",
         .style = look::text(look::sans(7)), .into = &Version},
        {.kind = Kind::Label, .name = "CompanyName", .parent = "Panel1", .place = {4, 52, 273, 14},
         .text = maker.companyName, .style = makerLine, .align = centred},
        {.kind = Kind::Label, .name = "Street", .parent = "Panel1", .place = {4, 68, 273, 14},
         .text = maker.street, .style = makerLine, .align = centred},
        {.kind = Kind::Label, .name = "CityLine", .parent = "Panel1", .place = {4, 84, 273, 14},
         .text = maker.cityLine, .style = makerLine, .align = centred},
        {.kind = Kind::Label, .name = "Telephone", .parent = "Panel1", .place = {4, 100, 273, 14},
         .text = maker.telephone, .style = makerLine, .align = centred},
        {.kind = Kind::Label, .name = "Fax", .parent = "Panel1", .place = {4, 116, 273, 14},
         .text = maker.fax, .style = makerLine, .align = centred},
        {.kind = Kind::Label, .name = "WebAddress", .parent = "Panel1", .place = {4, 132, 273, 14},
         .text = maker.webAddress, .style = webAddress, .align = centred},
        // The default button: Enter presses it, as does a click; either ends the modal showing.
        {.kind = Kind::Button, .name = "OKButton", .place = {111, 178, 77, 27}, .text = "OK",
         .style = {.font = look::sans(8, look::Weight::Bold)}, .icon = style()->standardIcon(QStyle::SP_DialogOkButton),
         .defaultButton = true, .onClick = [this] { Hide(); }, .into = &OKButton},
    };
    // clang-format on
    platform::build(*this, rows);
    OKButton->setFocus();
    setEscapeHandler([this] { Close(); }); // as it closes any dialog
}

} // namespace ui
