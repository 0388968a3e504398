#include "ui/shell/specification.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/printing.h"
#include "platform/rows.h"

namespace ui {

using platform::Kind;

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
    setAccessibleSubject(QStringLiteral("Specifications"));
}

void TSpecificationForm::createControls()
{
    // The pictures, their toggle and the return button share the picture column.
    const int left = m_data.pictureLeft;
    const int width = m_data.pictureWidth;
    const QString sensor = content::picture(QString::fromLatin1(m_data.sensorPicture));
    const QString controller = content::picture(QString::fromLatin1(m_data.controllerPicture));
    // The sheet's lines are not wrapped and fit the memo's width: it scrolls up and down only.
    // The toggle's caption names the picture that the next press shows.
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Memo, .name = "Memo1", .place = {8, 16, 265, 289},
         .text = content::text(QString::fromLatin1(m_data.sheet)),
         .style = {.font = look::readingFont(), .background = look::white}, .accessibleName = "Specifications",
         .horizontalScroll = Qt::ScrollBarAlwaysOff, .into = &Memo1},
        {.kind = Kind::Picture, .name = m_data.sensorControlName, .place = {left, 16, width, 257}, .text = sensor,
         .accessibleName = "Sensor", .into = &sensorPicture},
        {.kind = Kind::Picture, .name = "Controller", .place = {left, 16, width, 257}, .text = controller,
         .accessibleName = "Controller", .into = &Controller},
        {.kind = Kind::Button, .name = "BitBtn3", .place = {left, 280, width, 25},
         .text = m_data.controllerFirst ? kViewSensor : kViewController,
         .style = look::button(), .onClick = [this] { BitBtn3Click(); }, .into = &BitBtn3},
        {.kind = Kind::Button, .name = "BitBtn2", .place = {8, 312, 217, 25}, .text = "Print Specifications",
         .style = look::button(), .onClick = [this] { BitBtn2Click(); }, .into = &BitBtn2},
        {.kind = Kind::Button, .name = "BitBtn1", .place = {left, 312, width, 25}, .text = "Return to Product Page",
         .style = look::button(look::Weight::Bold), .onClick = [this] { BitBtn1Click(); }, .into = &BitBtn1},
    };
    // clang-format on
    platform::build(*this, rows);
    sensorPicture->setVisible(!m_data.controllerFirst);
    Controller->setVisible(m_data.controllerFirst);
    Memo1->setFocus();
    setEscapeHandler([this] { BitBtn1Click(); }); // back to the product list, as Return to Product Page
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
