#include "ui/shell/about.h"

#include "ui/look.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/fonts.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyle>

namespace ui {

using platform::Face;
using platform::fontPt;
using platform::place;

TAboutBox::TAboutBox()
    : Form(QStringLiteral("AboutBox"), QStringLiteral("About"), QSize(298, 213), Border::Dialog, look::silver)
{
}

void TAboutBox::createControls()
{
    QWidget* area = client();

    Panel1 = new QFrame(area);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // A lowered outer bevel around a raised inner one.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    place(Panel1, 8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(QPixmap(content::picture(QStringLiteral("icon.ico"))));
    ProgramIcon->setScaledContents(true);
    place(ProgramIcon, 8, 8, 32, 32);
    ProgramIcon->setAccessibleName(QStringLiteral("Veltrix program icon"));
    Panel1->setAccessibleName(QStringLiteral("About Veltrix Efficiency Calculations"));

    // The name, the registered sign and the title read as one line from x = 50: each part starts
    // where the one before it ends, the title a blank further on, whatever the face's widths.
    const QFont titleFont = fontPt(Face::MsSansSerif, 11);
    const QFontMetrics titleMetrics(titleFont);
    int x = 50;
    const auto titlePart = [&](const char* name, const QString& text, int gapAfter) {
        auto* label = new platform::Label(Panel1, QString::fromLatin1(name), text);
        label->setFont(titleFont);
        platform::setTextColor(label, look::black);
        label->setAutoSize(true);
        label->move(x, 7);
        x += titleMetrics.horizontalAdvance(text) + gapAfter;
        return label;
    };
    ProductName = titlePart("ProductName", QStringLiteral("Veltrix"), 0);
    RegisteredMark =
        titlePart("RegisteredMark", QStringLiteral("\u00AE"), titleMetrics.horizontalAdvance(QLatin1Char(' ')));
    Label5 = titlePart("Label5", QStringLiteral("Efficiency Calculations"), 0);

    const QFont smallFont = fontPt(Face::MsSansSerif, 7);
    Version = new platform::Label(Panel1, QStringLiteral("Version"), QStringLiteral("Version 1.02"));
    Version->setFont(smallFont);
    platform::setTextColor(Version, look::black);
    Version->setAutoSize(true);
    Version->move(101, 29);

    // The maker's lines, centred under the version, one a line; the web address stands out.
    const content::Settings& maker = content::settings();
    const struct {
        const char* name;
        QString text;
        bool web;
    } makerLines[] = {
        {"CompanyName", maker.companyName, false},
        {"Street", maker.street, false},
        {"CityLine", maker.cityLine, false},
        {"Telephone", maker.telephone, false},
        {"Fax", maker.fax, false},
        {"WebAddress", maker.webAddress, true},
    };
    int y = 52;
    for (const auto& line : makerLines) {
        auto* label = new platform::Label(Panel1, QString::fromLatin1(line.name), line.text);
        label->setFont(fontPt(Face::MsSansSerif, 7, line.web));
        platform::setTextColor(label, line.web ? look::navy : look::black);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        place(label, 4, y, 273, 14);
        y += 16;
    }

    OKButton = new platform::Button(area, QStringLiteral("OKButton"), QStringLiteral("OK"));
    OKButton->setFont(fontPt(Face::MsSansSerif, 8, true));
    OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    OKButton->setAccessibleName(QStringLiteral("OK"));
    // The default button: Enter presses it, as does a click; either ends the modal showing.
    OKButton->setDefault(true);
    place(OKButton, 111, 178, 77, 27);
    OKButton->onClick([this] { Hide(); });
    OKButton->setFocus();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Close();
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace ui
