// Every text the windows draw keeps a contrast of at least 4.5:1 against what is drawn behind it,
// under a light and a dark desktop palette and with a large system font: the windows' designed
// colours, not the desktop's theme, decide how their texts look.
#include "tests/support/ui_fixture.h"

#include "ui/calculator/calculator.h"
#include "ui/shell/about.h"
#include "ui/shell/products.h"
#include "ui/shell/request.h"
#include "ui/shell/specification.h"
#include "ui/shell/startup.h"
#include "ui/shell/theory.h"
#include "ui/shell/windowset.h"

#include "platform/controls.h"
#include "platform/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <memory>

using testing_support::child;

namespace {

// --- Contrast as WCAG 2 defines it --------------------------------------------------------------

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, ratios_are_those_of_the_definition)
{
    const struct {
        QRgb a;
        QRgb b;
        double ratio;
    } cases[] = {
        {qRgb(0, 0, 0), qRgb(255, 255, 255), 21.0},       {qRgb(255, 255, 255), qRgb(255, 255, 255), 1.0},
        {qRgb(255, 255, 255), qRgb(192, 192, 192), 1.82}, {qRgb(0, 0, 255), qRgb(255, 255, 255), 8.59},
        {qRgb(0, 0, 0), qRgb(0, 128, 128), 4.40},         {qRgb(255, 255, 255), qRgb(0, 128, 128), 4.77},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(contrast(c.a, c.b), c.ratio, 0.01);
        EXPECT_NEAR(contrast(c.b, c.a), c.ratio, 0.01);
    }
}

// --- Texts as drawn -----------------------------------------------------------------------------

// Where a text is drawn: the control, the part of it the text takes (in window coordinates).
struct TextArea {
    QString control;
    QString what;
    QRect rect;
};

QList<TextArea> textAreas(QWidget* window)
{
    QList<TextArea> areas;
    const auto add = [&](QWidget* widget, const QString& text, const QRect& local) {
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                            : widget->objectName();
        areas.append({name, name + QStringLiteral(" \"") + text + QLatin1Char('"'),
                      QRect(widget->mapTo(window, local.topLeft()), local.size())});
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Greyed controls are meant to stand back; the focus ring is not text.
        if (!widget->isVisibleTo(window) || !widget->isEnabled() || widget->objectName() == QLatin1String("FocusRing"))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->text().trimmed().isEmpty())
                add(label, label->text(), label->contentsRect());
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (!button->text().isEmpty())
                add(button, button->text(), button->rect().adjusted(4, 4, -4, -4));
        } else if (qobject_cast<QRadioButton*>(widget) || qobject_cast<QCheckBox*>(widget)) {
            auto* item = static_cast<QAbstractButton*>(widget);
            QStyleOptionButton option;
            option.initFrom(item);
            option.text = item->text();
            const bool radio = qobject_cast<QRadioButton*>(widget) != nullptr;
            const QRect contents = item->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, item);
            if (!item->text().isEmpty())
                add(item, item->text(), contents.intersected(item->rect()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (!edit->text().isEmpty())
                add(edit, edit->text(), edit->rect().adjusted(3, 3, -3, -3));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            if (!memo->toPlainText().trimmed().isEmpty())
                add(memo, memo->toPlainText().left(20), memo->viewport()->geometry());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, tabs->tabText(i), tabs->tabRect(i).adjusted(3, 3, -3, -3));
        } else if (auto* menu = qobject_cast<QMenuBar*>(widget)) {
            for (QAction* action : menu->actions())
                if (action->isVisible() && !action->text().isEmpty())
                    add(menu, action->text(), menu->actionGeometry(action).adjusted(2, 2, -2, -2));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            if (!group->title().isEmpty())
                add(group, group->title(), QRect(0, 0, group->width(), group->fontMetrics().height()));
        }
    }
    return areas;
}

struct Measured {
    double ratio = 1;
    QRgb text = 0;
    QRgb background = 0;
};

// The background is the colour most of the area has; the text's colour is the one that stands out
// most from it.
Measured measure(const QImage& image, const QRect& area)
{
    const QRect rect = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    Measured result;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            result.background = it.key();
        }
    result.text = result.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(it.key(), result.background);
        if (ratio > result.ratio) {
            result.ratio = ratio;
            result.text = it.key();
        }
    }
    return result;
}

// The What If page's headings are designed red on the silver page, 2.2:1 under any theme. They are
// checked for being drawn in just those colours, whatever the desktop.
const struct {
    const char* view;
    const char* control;
    QRgb text;
    QRgb background;
} kDesignedBelowMinimum[] = {
    {"Calculator-WhatIf", "Label16", qRgb(255, 0, 0), qRgb(192, 192, 192)},
    {"Calculator-WhatIf", "Label21", qRgb(255, 0, 0), qRgb(192, 192, 192)},
};

// --- Desktops -----------------------------------------------------------------------------------

QPalette darkPalette()
{
    // A dark Fusion palette as dark desktop themes set it.
    QPalette dark;
    const QColor window(53, 53, 53);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return dark;
}

// A desktop style that takes the group boxes' caption colour from the desktop's theme, not from
// the box's own palette, as styles that read their theme's colour scheme do.
class ThemeColouredStyle : public QProxyStyle {
public:
    ThemeColouredStyle()
        : QProxyStyle(QStringLiteral("Fusion"))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_GroupBox_TextLabelColor)
            return int(QApplication::palette().color(QPalette::WindowText).rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// What a platform theme may add to a dark palette: its own style, or a style sheet for the whole
// application that gives buttons and fields the theme's dark faces, their text left to the palette.
enum class Theming { PaletteOnly, ThemeStyle, ThemeStyleSheet };

const char* const kDarkThemeStyleSheet =
    "QPushButton { background: #3c3f41; border: 1px solid #5e5e5e; padding: 3px 8px; }"
    "QPushButton:hover { background: #4b4f52; }"
    "QLineEdit, QComboBox { background: #1e1e1e; border: 1px solid #5e5e5e; }"
    "QToolTip { color: #f0f0f0; background-color: #353535; }";

struct Desktop {
    const char* name;
    bool dark;
    int systemFontPoints; // 0: the platform's own
    Theming theming = Theming::PaletteOnly;
};

const Desktop kDesktops[] = {
    {"light", false, 0},
    {"dark", true, 0},
    {"light_large_font", false, 14},
    {"dark_large_font", true, 14},
    {"dark_theme_style", true, 0, Theming::ThemeStyle},
    {"dark_theme_style_sheet", true, 0, Theming::ThemeStyleSheet},
};

void PrintTo(const Desktop& d, std::ostream* os)
{
    *os << d.name;
}

class TextContrast : public testing_support::WindowTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        const Desktop& desktop = GetParam();
        if (desktop.theming == Theming::ThemeStyle)
            QApplication::setStyle(new ThemeColouredStyle);
        if (desktop.theming == Theming::ThemeStyleSheet)
            qApp->setStyleSheet(QString::fromLatin1(kDarkThemeStyleSheet));
        QApplication::setPalette(desktop.dark ? darkPalette() : QApplication::style()->standardPalette());
        if (desktop.systemFontPoints > 0) {
            QFont font = m_font;
            font.setPointSize(desktop.systemFontPoints);
            QApplication::setFont(font);
        }
        platform::showKeyboardFocus();
        owner = std::make_unique<ui::WindowSetOwner>();
        set = &owner->windows();
    }
    void TearDown() override
    {
        owner.reset();
        platform::application::resetForTesting();
        if (GetParam().theming == Theming::ThemeStyle)
            QApplication::setStyle(QStringLiteral("Fusion"));
        if (GetParam().theming == Theming::ThemeStyleSheet)
            qApp->setStyleSheet(QString());
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        WindowTest::TearDown();
    }

    // Checks every text of the window as it is drawn now; the picture goes to the folder named by
    // VELTRIX_CONTRAST_PICTURES, for a person to look at.
    void checkWindow(platform::Form* window, const QString& view)
    {
        QApplication::processEvents();
        const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString pictures = qEnvironmentVariable("VELTRIX_CONTRAST_PICTURES");
        if (!pictures.isEmpty()) {
            QDir().mkpath(pictures);
            image.save(QStringLiteral("%1/%2-%3.png").arg(pictures, QString::fromLatin1(GetParam().name), view));
        }
        checkScrollBars(window, image, view);
        const QList<TextArea> areas = textAreas(window);
        EXPECT_FALSE(areas.isEmpty()) << view.toStdString();
        for (const TextArea& area : areas) {
            const Measured m = measure(image, area.rect);
            bool designedBelow = false;
            for (const auto& designed : kDesignedBelowMinimum) {
                if (view != QLatin1String(designed.view) || area.control != QLatin1String(designed.control))
                    continue;
                designedBelow = true;
                EXPECT_EQ(QColor(m.background).name(), QColor(designed.background).name()) << area.what.toStdString();
                EXPECT_NEAR(m.ratio, contrast(designed.text, designed.background), 0.3) << area.what.toStdString();
            }
            if (designedBelow)
                continue;
            EXPECT_GE(m.ratio, 4.5) << view.toStdString() << ": " << area.what.toStdString() << " drawn in "
                                    << QColor(m.text).name().toStdString() << " on "
                                    << QColor(m.background).name().toStdString();
        }
    }

    // Every scroll bar shows where its handle is: the handle stands out from its groove by at least
    // 3:1, as the parts of a control must, on whatever window the bar stands.
    void checkScrollBars(platform::Form* window, const QImage& image, const QString& view)
    {
        for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
            if (!bar->isVisibleTo(window) || bar->maximum() <= bar->minimum())
                continue;
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            option.subControls = QStyle::SC_All;
            const QPoint at = bar->mapTo(window, QPoint(0, 0));
            const QRect handle =
                bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
            const QRect groove =
                bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
            // The groove where the handle is not: beyond its far end, or before it at the top.
            QRect rest = groove;
            if (bar->orientation() == Qt::Vertical)
                rest = handle.bottom() + 4 < groove.bottom()
                           ? groove.adjusted(0, handle.bottom() - groove.top() + 4, 0, 0)
                           : groove.adjusted(0, 0, 0, handle.top() - groove.bottom() - 4);
            else
                rest = handle.right() + 4 < groove.right()
                           ? groove.adjusted(handle.right() - groove.left() + 4, 0, 0, 0)
                           : groove.adjusted(0, 0, handle.left() - groove.right() - 4, 0);
            if (rest.width() < 8 || rest.height() < 8)
                continue; // a handle that fills its groove
            const QRgb handleColour = measure(image, handle.adjusted(3, 3, -3, -3).translated(at)).background;
            const QRgb grooveColour = measure(image, rest.adjusted(3, 3, -3, -3).translated(at)).background;
            EXPECT_GE(contrast(handleColour, grooveColour), 3.0)
                << view.toStdString() << ": " << bar->parentWidget()->objectName().toStdString()
                << "'s scroll bar, handle " << QColor(handleColour).name().toStdString() << " in a groove of "
                << QColor(grooveColour).name().toStdString();
        }
    }

    void showAlone(platform::Form* window)
    {
        const QList<platform::Form*> all{set->StartUpForm, set->Calculator,  set->AboutBox,     set->StavoForm,
                                         set->ProductForm, set->QZRRUMAForm, set->QZRTALNOForm, set->SeriesMirelForm,
                                         set->RequestForm, set->TheoryForm};
        for (platform::Form* other : all)
            if (other != window)
                other->Hide();
        window->Show();
        QApplication::setActiveWindow(window);
    }

    std::unique_ptr<ui::WindowSetOwner> owner;
    ui::WindowSet* set = nullptr;

private:
    QPalette m_palette;
    QFont m_font;
};

TEST_P(TextContrast, every_text_of_every_window_stands_out_from_its_background)
{
    const QList<platform::Form*> windows{set->StartUpForm,     set->AboutBox,    set->ProductForm,
                                         set->StavoForm,       set->QZRRUMAForm, set->QZRTALNOForm,
                                         set->SeriesMirelForm, set->RequestForm, set->TheoryForm};
    for (platform::Form* window : windows) {
        showAlone(window);
        checkWindow(window, window->objectName());
    }

    // The calculator with a result, so that its result fields have text, on each of its pages.
    platform::Form* calculator = set->Calculator;
    showAlone(calculator);
    QTest::mouseClick(child<QPushButton>(calculator, "Button1"), Qt::LeftButton);
    ASSERT_FALSE(child<QLineEdit>(calculator, "Efficiency")->text().isEmpty());
    auto* pages = child<platform::Notebook>(calculator, "Notebook1");
    for (const char* page : {"Efficiency", "FuelCost", "WhatIf", "Assumptions"}) {
        pages->setActivePage(QString::fromLatin1(page));
        checkWindow(calculator, QStringLiteral("Calculator-") + QString::fromLatin1(page));
    }
}

// A platform theme may give the application a style sheet of its own (for its tooltips, say) along
// with its dark palette; the request form's group captions still stand out from the form around
// them, each on the form's own white.
TEST(GroupCaptions, stand_on_the_window_colour_under_a_dark_theme_with_a_style_sheet)
{
    const QPalette palette = QApplication::palette();
    qApp->setStyleSheet(QStringLiteral("QToolTip { color: #f0f0f0; background-color: #353535; }"));
    QApplication::setPalette(darkPalette());
    {
        ui::TRequestForm form;
        form.Show();
        QApplication::processEvents();
        const QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor window(Qt::white); // the request form's own colour
        int captions = 0;
        for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
            if (group->title().isEmpty())
                continue;
            ++captions;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            const Measured m = measure(image, QRect(group->mapTo(&form, title.topLeft()), title.size()));
            EXPECT_EQ(QColor(m.background).name(), window.name()) << group->title().toStdString();
            EXPECT_GE(m.ratio, 4.5) << group->title().toStdString() << " drawn in "
                                    << QColor(m.text).name().toStdString() << " on "
                                    << QColor(m.background).name().toStdString();
        }
        EXPECT_EQ(captions, 4);
        form.Hide();
    }
    qApp->setStyleSheet(QString());
    QApplication::setPalette(palette);
}

INSTANTIATE_TEST_SUITE_P(Desktops, TextContrast, ::testing::ValuesIn(kDesktops),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    // Dark desktop themes are set as a palette on the Fusion style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    return testing_support::runWindowTests(argc, argv);
}
