#include "ui/shell/request.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "platform/printing.h"

#include <QAction>
#include <QMenuBar>
#include <QPixmap>
#include <QRadioButton>

namespace ui {

using platform::Face;
using platform::fontPt;
using platform::place;

namespace {

// System types by their item index in SystemType.
enum SystemKind { MirelStavo = 0, Ruma = 1, Talno = 2, Stavo = 3 };

struct EntryRow {
    const char* label;
    const char* labelName;
    int labelX;
    int labelY;
    const char* fieldName;
    int fieldX;
    int fieldY;
    int fieldWidth;
};

// In tab order.
constexpr EntryRow kEntries[] = {
    {"Number of Systems", "Label22", 24, 248, "Edit15", 152, 240, 57},
    {"Name", "Label2", 24, 280, "Edit1", 96, 272, 225},
    {"Title", "Label3", 24, 304, "Edit2", 96, 296, 225},
    {"Company", "Label4", 24, 328, "Edit3", 96, 320, 225},
    {"Address", "Label5", 24, 352, "Edit4", 96, 344, 225},
    {"Address", "Label13", 24, 376, "Edit5", 96, 368, 225},
    {"City", "Label6", 24, 408, "Edit6", 56, 400, 121},
    {"State", "Label7", 192, 408, "Edit7", 232, 400, 89},
    {"Zip", "Label8", 336, 408, "Edit8", 368, 400, 73},
    {"Country", "Label14", 24, 440, "Edit9", 80, 432, 121},
    {"Phone", "Label9", 24, 472, "Edit10", 80, 464, 161},
    {"FAX", "Label10", 256, 472, "Edit11", 288, 464, 153},
    {"E-mail Address", "Label21", 24, 504, "Edit14", 128, 496, 217},
    {"Industry", "Label11", 24, 536, "Edit12", 128, 528, 217},
    {"Application", "Label12", 24, 568, "Edit13", 128, 560, 217},
};

platform::Label* textLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                           const QColor& colour, int x, int y)
{
    auto* label = new platform::Label(parent, name, text);
    label->setFont(font);
    platform::setTextColor(label, colour);
    label->setAutoSize(true);
    label->move(x, y);
    return label;
}

// A group with its items in black; a caption-less group is named by the caption that heads it.
platform::RadioGroup* radioGroup(QWidget* parent, const char* name, const QString& caption,
                                 const QString& accessibleName, const QStringList& items, int columns, int x, int y,
                                 int width, int height)
{
    const QFont font = fontPt(Face::MsSansSerif, 10);
    auto* group = new platform::RadioGroup(parent, QString::fromLatin1(name), caption, items, columns, font);
    group->setFont(font);
    platform::setTextColor(group, look::black);
    group->setAccessibleName(accessibleName);
    place(group, x, y, width, height);
    return group;
}

platform::Button* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* control = new platform::Button(parent, QString::fromLatin1(name), caption);
    control->setFont(fontPt(Face::MsSansSerif, 10));
    platform::setTextColor(control, look::blue);
    control->setAccessibleName(caption);
    return control;
}

} // namespace

TRequestForm::TRequestForm()
    : Form(QStringLiteral("RequestForm"), look::windowCaption(), QSize(480, 704), Border::Sizeable, look::white)
{
}

void TRequestForm::createControls()
{
    PrintRequest1 = addMenuCommand(QStringLiteral("&Print Request"), QStringLiteral("PrintRequest1"));
    MainMenu2 = addMenuCommand(QStringLiteral("&Main Menu"), QStringLiteral("MainMenu2"));
    connect(PrintRequest1, &QAction::triggered, this, [this] { platform::guarded([this] { PrintRequest1Click(); }); });
    connect(MainMenu2, &QAction::triggered, this, [this] { platform::guarded([this] { BitBtn1Click(); }); });

    QWidget* area = client();
    Label1 = textLabel(area, QStringLiteral("Label1"), QStringLiteral("Request for Quote"),
                       fontPt(Face::MsSansSerif, 12, true), look::navy, 176, 0);

    SystemType = radioGroup(area, "SystemType", QStringLiteral("System Type"), QStringLiteral("System Type"),
                            {QStringLiteral("QZR Mirel/Stavo"), QStringLiteral("QZR Ruma"), QStringLiteral("QZR Talno"),
                             QStringLiteral("QZR Stavo")},
                            4, 8, 24, 457, 33);
    SystemType->setItemIndex(MirelStavo);
    SystemType->onClick([this] { SystemTypeClick(); });
    ProbeLength = radioGroup(area, "ProbeLength", QStringLiteral("Probe Length"), QStringLiteral("Probe Length"),
                             {QStringLiteral("9\" Probe"), QStringLiteral("18\" Probe"), QStringLiteral("36\" Probe"),
                              QStringLiteral("72\" Probe"), QStringLiteral("108\" Probe")},
                             2, 24, 72, 209, 89);
    FlangeRequirement = radioGroup(area, "FlangeRequirement", QStringLiteral("Flange Requirement"),
                                   QStringLiteral("Flange Requirement"),
                                   {QStringLiteral("3\" - 300#"), QStringLiteral("4\" - 150#"),
                                    QStringLiteral("3\" - 150#"), QStringLiteral("ANSI/SS")},
                                   2, 280, 72, 169, 89);
    // A single ampersand would mark an accelerator; the doubled one shows as "&".
    Accessories1 =
        radioGroup(area, "Accessories1", QStringLiteral("Accessories"), QStringLiteral("Accessories"),
                   {QStringLiteral("Flame Arrestor"), QStringLiteral("Flame Arrestor && Filter")}, 1, 24, 168, 161, 65);
    // Beside Accessories1 and headed by its caption.
    Accessories2 = radioGroup(
        area, "Accessories2", QString(), QStringLiteral("Accessories, probe filter"),
        {QStringLiteral("Probe Filter, 5 Micron Ceramic w/Shield"), QStringLiteral("Probe Filter, 20 Micron, SS")}, 1,
        184, 168, 265, 65);

    buildEntryFields(area);
    // The two address lines share one caption on screen; a screen reader tells them apart.
    findChild<platform::EditField*>(QStringLiteral("Edit4"))->setAccessibleName(QStringLiteral("Address, line 1"));
    findChild<platform::EditField*>(QStringLiteral("Edit5"))->setAccessibleName(QStringLiteral("Address, line 2"));
    menuBar()->setAccessibleName(QStringLiteral("Request menu"));
    buildMakerBlock(area);

    BitBtn2 = button(area, "BitBtn2", QStringLiteral("Print Request"));
    place(BitBtn2, 16, 664, 97, 25);
    BitBtn2->onClick([this] { PrintRequest1Click(); });
    BitBtn1 = button(area, "BitBtn1", QStringLiteral("Main Menu"));
    place(BitBtn1, 376, 664, 81, 25);
    BitBtn1->onClick([this] { BitBtn1Click(); });

    // Tab order: the groups, the fields, the buttons.
    QList<QWidget*> order;
    for (platform::RadioGroup* group : {SystemType, ProbeLength, FlangeRequirement, Accessories1, Accessories2})
        for (QRadioButton* item : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            order << item;
    for (platform::EditField* field : m_fields)
        order << field;
    order << BitBtn2 << BitBtn1;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    order.first()->setFocus();
}

void TRequestForm::buildEntryFields(QWidget* area)
{
    const QFont font = fontPt(Face::MsSansSerif, 10);
    for (const EntryRow& row : kEntries) {
        const QString caption = QString::fromLatin1(row.label);
        platform::Label* label =
            textLabel(area, QString::fromLatin1(row.labelName), caption, font, look::black, row.labelX, row.labelY);
        auto* field = new platform::EditField(area, QString::fromLatin1(row.fieldName));
        field->setFont(font);
        platform::setTextColor(field, look::maroon);
        field->setAccessibleName(caption);
        label->setBuddy(field);
        place(field, row.fieldX, row.fieldY, row.fieldWidth, 24);
        m_fields << field;
    }
}

void TRequestForm::buildMakerBlock(QWidget* area)
{
    Image1 = new QLabel(area);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(content::picture(QStringLiteral("logo.bmp"))));
    Image1->setScaledContents(true);
    place(Image1, 176, 592, 132, 25);
    Image1->setAccessibleName(QStringLiteral("Korvex logo"));

    const content::Settings& maker = content::settings();
    const QFont font = fontPt(Face::MsSansSerif, 7);
    textLabel(area, QStringLiteral("Label20"), maker.businessUnitName, font, look::black, 189, 625);
    textLabel(area, QStringLiteral("Label15"), maker.street, font, look::black, 197, 641);
    textLabel(area, QStringLiteral("Label16"), maker.cityLine, font, look::black, 197, 655);
    textLabel(area, QStringLiteral("Label17"), maker.telephone, font, look::black, 142, 670);
    textLabel(area, QStringLiteral("Label18"), maker.fax, font, look::black, 264, 670);
    textLabel(area, QStringLiteral("Label19"), maker.webAddress, fontPt(Face::MsSansSerif, 7, true), look::navy, 191,
              683);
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
