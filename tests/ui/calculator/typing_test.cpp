// A reading typed with a fraction gives the same efficiency under every locale: typed as the locale
// writes it, and, where the locale's decimal sign has no key on a Latin keyboard, with that
// keyboard's "." and digits.
#include "tests/support/calculator_fixture.h"

#include <QLocale>

#include <functional>

using namespace testing_support;

namespace {

// A reading with fractions in each field, as plain numbers.
constexpr double kFlueTemperature = 452.5;
constexpr double kOxygen = 4.25;
constexpr double kCombustibles = 150.5;

class TypedDecimals : public CalculatorFixture {
protected:
    void TearDown() override
    {
        CalculatorFixture::TearDown();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Key by key, as a keyboard sends them; characters outside Latin-1 (Arabic digits and signs)
    // are keys that QTest cannot name, sent with their text.
    void typeKeys(const char* name, const QString& typed)
    {
        QLineEdit* field = edit(name);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : typed) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        leave();
    }

    // Opens a calculator under the locale, types the reading with `write` and calculates; the
    // efficiency shown.
    QString efficiencyUnder(const QLocale& locale, const std::function<QString(double, int)>& write)
    {
        QLocale::setDefault(locale);
        openCalculator();
        typeKeys("FlueGasTemperature", write(kFlueTemperature, 1));
        typeKeys("PercentOxygen", write(kOxygen, 2));
        typeKeys("PercentCombustibles", write(kCombustibles, 1));
        click("Button1");
        const QString shown = text("Efficiency");
        calculator.reset();
        return shown;
    }
};

// The digits of a number text in 0 to 9, whatever digits the locale writes.
QString latinDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
    return digits;
}

TEST_F(TypedDecimals, a_reading_with_fractions_gives_the_us_english_efficiency_under_every_locale)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString expected = efficiencyUnder(us, [&](double value, int decimals) {
        return us.toString(value, 'f', decimals);
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
    // Not the fresh window's efficiency: the fractions were read.
    const QString fresh = [&] {
        openCalculator();
        click("Button1");
        const QString shown = text("Efficiency");
        calculator.reset();
        return shown;
    }();
    ASSERT_NE(expected, fresh);

    const struct {
        const char* locale;
        bool latinPointReads; // the locale's decimal sign is not on a Latin keyboard
    } cases[] = {
        {"en_US", false}, {"de_DE", false}, {"de_CH", false}, {"fr_FR", false}, {"en_IN", false},
        {"ar_EG", true},  {"fa_IR", true},  {"hi_IN", false}, {"tr_TR", false},
    };
    for (const auto& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        ASSERT_EQ(locale.name(), QString::fromLatin1(c.locale)) << "Qt has no data for " << c.locale;
        const QString asWritten = efficiencyUnder(locale, [&](double value, int decimals) {
            return locale.toString(value, 'f', decimals);
        });
        EXPECT_TRUE(errors.isEmpty()) << c.locale << ": " << errors.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(latinDigits(asWritten), latinDigits(expected)) << c.locale << ": " << asWritten.toStdString();
        EXPECT_EQ(asWritten, locale.toString(expected.toDouble(), 'f', 1)) << c.locale;
        errors.clear();
        if (!c.latinPointReads)
            continue;
        ASSERT_NE(locale.decimalPoint(), QStringLiteral("."));
        const QString latin = efficiencyUnder(locale, [&](double value, int decimals) {
            return us.toString(value, 'f', decimals);
        });
        EXPECT_TRUE(errors.isEmpty()) << c.locale << " with '.': " << errors.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(latin, asWritten) << c.locale << " with '.'";
        errors.clear();
    }
}

} // namespace
