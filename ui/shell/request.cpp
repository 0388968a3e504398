#include "ui/shell/request.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/printing.h"
#include "platform/rows.h"

#include <QMenuBar>

namespace ui {

using platform::Kind;
using platform::Row;

namespace {

// System types by their item index in SystemType.
enum SystemKind { MirelStavo = 0, Ruma = 1, Talno = 2, Stavo = 3 };

// The caption standing before an entry field, as the field's buddy.
Row caption(const char* name, QPoint at, const char* text, const char* field)
{
    return {.kind = Kind::Label,
            .name = name,
            .place = {at, QSize(0, 0)},
            .text = text,
            .style = look::text(look::sans(10)),
            .buddy = field};
}

// A field the user types into, read by a screen reader by its caption.
Row entry(const char* name, const QRect& place, const char* accessibleName)
{
    return {.kind = Kind::EditField,
            .name = name,
            .place = place,
            .style = look::text(look::sans(10), look::maroon),
            .accessibleName = accessibleName};
}

// A line of the maker's block under the logo.
Row makerLine(const char* name, QPoint at, const QString& text)
{
    return {.kind = Kind::Label,
            .name = name,
            .place = {at, QSize(0, 0)},
            .text = text,
            .style = look::text(look::sans(7))};
}

} // namespace

TRequestForm::TRequestForm()
    : Form(QStringLiteral("RequestForm"), look::windowCaption(), QSize(480, 704), Border::Sizeable, look::white)
{
    setAccessibleSubject(QStringLiteral("Request for Quote"));
}

void TRequestForm::createControls()
{
    const platform::Style group = look::text(look::sans(10));
    const content::Settings& maker = content::settings();
    // clang-format off
    const Row rows[] = {
        {.kind = Kind::MenuCommand, .name = "PrintRequest1", .text = "&Print Request",
         .onClick = [this] { PrintRequest1Click(); }, .into = &PrintRequest1},
        {.kind = Kind::MenuCommand, .name = "MainMenu2", .text = "&Main Menu",
         .onClick = [this] { BitBtn1Click(); }, .into = &MainMenu2},

        {.kind = Kind::Label, .name = "Label1", .place = {176, 0, 0, 0}, .text = "Request for Quote",
         .style = look::text(look::sans(12, look::Weight::Bold), look::navy), .into = &Label1},

        {.kind = Kind::RadioGroup, .name = "SystemType", .place = {8, 24, 457, 33}, .text = "System Type",
         .items = {"QZR Mirel/Stavo", "QZR Ruma", "QZR Talno", "QZR Stavo"}, .style = group,
         .accessibleName = "System Type", .selected = MirelStavo, .columns = 4,
         .onClick = [this] { SystemTypeClick(); }, .into = &SystemType},
        {.kind = Kind::RadioGroup, .name = "ProbeLength", .place = {24, 72, 209, 89}, .text = "Probe Length",
         .items = {"9\" Probe", "18\" Probe", "36\" Probe", "72\" Probe", "108\" Probe"}, .style = group,
         .accessibleName = "Probe Length", .columns = 2, .into = &ProbeLength},
        {.kind = Kind::RadioGroup, .name = "FlangeRequirement", .place = {280, 72, 169, 89},
         .text = "Flange Requirement", .items = {"3\" - 300#", "4\" - 150#", "3\" - 150#", "ANSI/SS"}, .style = group,
         .accessibleName = "Flange Requirement", .columns = 2, .into = &FlangeRequirement},
        // A single ampersand would mark an accelerator; the doubled one shows as "&".
        {.kind = Kind::RadioGroup, .name = "Accessories1", .place = {24, 168, 161, 65}, .text = "Accessories",
         .items = {"Flame Arrestor", "Flame Arrestor && Filter"}, .style = group,
         .accessibleName = "Accessories", .into = &Accessories1},
        // Beside Accessories1 and headed by its caption.
        {.kind = Kind::RadioGroup, .name = "Accessories2", .place = {184, 168, 265, 65},
         .items = {"Probe Filter, 5 Micron Ceramic w/Shield", "Probe Filter, 20 Micron, SS"}, .style = group,
         .accessibleName = "Accessories, probe filter", .into = &Accessories2},

        caption("Label22", {24, 248}, "Number of Systems", "Edit15"),
        entry("Edit15", {152, 240, 57, 24}, "Number of Systems"),
        caption("Label2", {24, 280}, "Name", "Edit1"),        entry("Edit1", {96, 272, 225, 24}, "Name"),
        caption("Label3", {24, 304}, "Title", "Edit2"),       entry("Edit2", {96, 296, 225, 24}, "Title"),
        caption("Label4", {24, 328}, "Company", "Edit3"),     entry("Edit3", {96, 320, 225, 24}, "Company"),
        // The two address lines share one caption on screen; a screen reader tells them apart.
        caption("Label5", {24, 352}, "Address", "Edit4"),     entry("Edit4", {96, 344, 225, 24}, "Address, line 1"),
        caption("Label13", {24, 376}, "Address", "Edit5"),    entry("Edit5", {96, 368, 225, 24}, "Address, line 2"),
        caption("Label6", {24, 408}, "City", "Edit6"),        entry("Edit6", {56, 400, 121, 24}, "City"),
        caption("Label7", {192, 408}, "State", "Edit7"),      entry("Edit7", {232, 400, 89, 24}, "State"),
        caption("Label8", {336, 408}, "Zip", "Edit8"),        entry("Edit8", {368, 400, 73, 24}, "Zip"),
        caption("Label14", {24, 440}, "Country", "Edit9"),    entry("Edit9", {80, 432, 121, 24}, "Country"),
        caption("Label9", {24, 472}, "Phone", "Edit10"),      entry("Edit10", {80, 464, 161, 24}, "Phone"),
        caption("Label10", {256, 472}, "FAX", "Edit11"),      entry("Edit11", {288, 464, 153, 24}, "FAX"),
        caption("Label21", {24, 504}, "E-mail Address", "Edit14"),
        entry("Edit14", {128, 496, 217, 24}, "E-mail Address"),
        caption("Label11", {24, 536}, "Industry", "Edit12"),  entry("Edit12", {128, 528, 217, 24}, "Industry"),
        caption("Label12", {24, 568}, "Application", "Edit13"),
        entry("Edit13", {128, 560, 217, 24}, "Application"),

        {.kind = Kind::Image, .name = "Image1", .place = {176, 592, 132, 25}, .text = content::picture("logo.bmp"),
         .accessibleName = "Korvex logo", .into = &Image1},
        makerLine("Label20", {189, 625}, maker.businessUnitName),
        makerLine("Label15", {197, 641}, maker.street),
        makerLine("Label16", {197, 655}, maker.cityLine),
        makerLine("Label17", {142, 670}, maker.telephone),
        makerLine("Label18", {264, 670}, maker.fax),
        {.kind = Kind::Label, .name = "Label19", .place = {191, 683, 0, 0}, .text = maker.webAddress,
         .style = look::text(look::sans(7, look::Weight::Bold), look::navy)},

        {.kind = Kind::Button, .name = "BitBtn2", .place = {16, 664, 97, 25}, .text = "Print Request",
         .style = look::button(), .onClick = [this] { PrintRequest1Click(); }, .into = &BitBtn2},
        {.kind = Kind::Button, .name = "BitBtn1", .place = {376, 664, 81, 25}, .text = "Main Menu",
         .style = look::button(), .onClick = [this] { BitBtn1Click(); }, .into = &BitBtn1},
    };
    // clang-format on
    const platform::Controls controls = platform::build(*this, rows);
    menuBar()->setAccessibleName(QStringLiteral("Request menu"));
    // The Tab key goes through the groups' items, the fields and the buttons; it starts at the first.
    controls.tabStops().first()->setFocus();
}

void TRequestForm::SystemTypeClick()
{
    bool enabled = false;
    switch (SystemType->itemIndex()) {
    case MirelStavo:
    case Stavo:
        enabled = true;
        break;
    case Ruma:
    case Talno:
        enabled = false;
        break;
    default:
        return;
    }
    // Greyed groups keep their selection.
    ProbeLength->setEnabled(enabled);
    Accessories2->setEnabled(enabled);
}

void TRequestForm::PrintRequest1Click()
{
    platform::printWindowImage(client());
}

void TRequestForm::BitBtn1Click()
{
    follow(this, "BitBtn1Click");
}

void TRequestForm::FormClose()
{
    follow(this, "FormClose");
}

} // namespace ui
