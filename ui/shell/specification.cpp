#include "ui/shell/specification.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/fonts.h"
#include "platform/printing.h"

#include <QPixmap>

namespace ui {

using platform::Face;
using platform::fontPt;
using platform::place;

namespace {

const QString kViewController = QStringLiteral("View Controller");
const QString kViewSensor = QStringLiteral("View Sensor");

// The Mirel/Stavo pictures are wider for their height, so its picture column starts further left.
const std::array<SpecificationWindow, 4> kWindows = {{
    {"StavoForm", "Korvex - Veltrix  QZR Stavo", "QZR STAVO", "StavoSensor", "stavo_sensor.bmp", "controller.bmp",
     false, "sheets/stavo.txt", 296, 177},
    {"QZRRUMAForm", "Korvex - Veltrix  QZR Ruma", "QZR RUMA", "QZRSensor", "ruma_sensor.bmp", "controller.bmp", false,
     "sheets/ruma.txt", 296, 177},
    {"QZRTALNOForm", "Korvex - Veltrix  QZR Talno", "QZR TALNO", "TALNOSensor", "talno_sensor.bmp", "controller.bmp",
     false, "sheets/talno.txt", 296, 177},
    {"SeriesMirelForm", "Korvex - Veltrix  QZR Mirel/Stavo", "QZR MIREL/STAVO", "Sensor", "mirel_sensor.bmp",
     "mirel_controller.bmp", true, "sheets/mirel.txt", 288, 185},
}};

platform::Picture* stretchedPicture(QWidget* parent, const char* name, const char* file,
                                    const SpecificationWindow& data)
{
    auto* picture =
        new platform::Picture(parent, QString::fromLatin1(name), content::picture(QString::fromLatin1(file)));
    place(picture, data.pictureLeft, 16, data.pictureWidth, 257);
    return picture;
}

platform::Button* button(QWidget* parent, const char* name, const QString& caption, bool bold)
{
    auto* control = new platform::Button(parent, QString::fromLatin1(name), caption);
    control->setFont(fontPt(Face::MsSansSerif, 10, bold));
    platform::setTextColor(control, look::blue);
    control->setAccessibleName(caption);
    return control;
}

} // namespace

const std::array<SpecificationWindow, 4>& specificationWindows()
{
    return kWindows;
}

TSpecificationForm::TSpecificationForm(const SpecificationWindow& data)
    : Form(QString::fromLatin1(data.instanceName), QString::fromLatin1(data.caption), QSize(482, 342), Border::Fixed,
           look::silver)
    , m_data(data)
{
}

void TSpecificationForm::createControls()
{
    QWidget* area = client();

    Memo1 = new platform::Memo(area, QStringLiteral("Memo1"), content::text(QString::fromLatin1(m_data.sheet)));
    Memo1->setFont(look::readingFont());
    // Lines are not wrapped and fit the memo's width: it scrolls up and down only.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, look::white);
    Memo1->setPalette(palette);
    Memo1->setAccessibleName(QStringLiteral("Specifications"));
    place(Memo1, 8, 16, 265, 289);

    sensorPicture = stretchedPicture(area, m_data.sensorControlName, m_data.sensorPicture, m_data);
    sensorPicture->setAccessibleName(QStringLiteral("Sensor"));
    Controller = stretchedPicture(area, "Controller", m_data.controllerPicture, m_data);
    Controller->setAccessibleName(QStringLiteral("Controller"));
    sensorPicture->setVisible(!m_data.controllerFirst);
    Controller->setVisible(m_data.controllerFirst);

    // The toggle's caption names the picture that the next press shows.
    BitBtn3 = button(area, "BitBtn3", m_data.controllerFirst ? kViewSensor : kViewController, false);
    place(BitBtn3, m_data.pictureLeft, 280, m_data.pictureWidth, 25);
    BitBtn3->onClick([this] { BitBtn3Click(); });

    BitBtn2 = button(area, "BitBtn2", QStringLiteral("Print Specifications"), false);
    place(BitBtn2, 8, 312, 217, 25);
    BitBtn2->onClick([this] { BitBtn2Click(); });

    BitBtn1 = button(area, "BitBtn1", QStringLiteral("Return to Product Page"), true);
    place(BitBtn1, m_data.pictureLeft, 312, m_data.pictureWidth, 25);
    BitBtn1->onClick([this] { BitBtn1Click(); });

    setTabOrder(Memo1, BitBtn3);
    setTabOrder(BitBtn3, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    Memo1->setFocus();
}

void TSpecificationForm::BitBtn1Click()
{
    follow(this, "BitBtn1Click");
}

void TSpecificationForm::FormClose()
{
    follow(this, "FormClose");
}

void TSpecificationForm::BitBtn3Click()
{
    // Only the sensor picture's visibility decides; exactly one of the two is visible.
    const bool showController = sensorPicture->isVisibleTo(this);
    Controller->setVisible(showController);
    sensorPicture->setVisible(!showController);
    BitBtn3->setText(showController ? kViewSensor : kViewController);
    BitBtn3->setAccessibleName(BitBtn3->text());
}

void TSpecificationForm::BitBtn2Click()
{
    platform::TextPrintChannel channel;
    channel.setFont(Memo1->font());
    channel.writeLine(QString::fromLatin1(m_data.printTitle));
    channel.writeLine(QString());
    for (const QString& line : Memo1->lines())
        channel.writeLine(line);
    channel.writeLine(QString());
    channel.writeLine(QString());
    channel.writeLine(QStringLiteral("Korvex - Veltrix"));
    const content::Settings& maker = content::settings();
    for (const QString& line : {maker.street, maker.cityLine, maker.printTelephoneAndFaxLine(), maker.webAddress})
        channel.writeLine(line);
    channel.close();
}

} // namespace ui
