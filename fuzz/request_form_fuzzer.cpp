// Any bytes typed or pasted into the request form's fields, a system type clicked, and the form
// printed to a PDF file. The fields keep exactly what was entered (markup and control characters
// stay text), no label of the window changes or shows markup, printing succeeds and leaves the form
// as it was, and nothing crashes.
//
// An input is a flags byte (bits 0 and 6 both set: print; bit 1: print twice; bits 3 to 5: the
// system type clicked, 4 to 7 none), a byte whose bit i types field i key by key instead of pasting,
// and the fields' texts in tab order, separated by the byte 0x1F.
#include "fuzz/qt_fuzz_support.h"

#include "platform/errorbox.h"
#include "platform/printing.h"
#include "ui/shell/request.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

namespace {

using fuzz_support::Chunks;
using fuzz_support::fail;

// The fields in tab order.
constexpr const char* kFields[] = {"Edit15", "Edit1", "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6", "Edit7",
                                   "Edit8",  "Edit9", "Edit10", "Edit11", "Edit14", "Edit12", "Edit13"};
// Typing is slow; longer texts are pasted.
constexpr qsizetype kMostTyped = 48;

QStringList& errors()
{
    static QStringList shownErrors;
    return shownErrors;
}

struct Fixture {
    ui::TRequestForm* form = nullptr;
    QList<QLineEdit*> fields;
    QMap<QLabel*, QString> labels; // every label's text when the form was first shown
    QTemporaryDir folder;
    QString pdf;
};

Fixture& fixture()
{
    static Fixture* made = [] {
        fuzz_support::startApplication();
        platform::setErrorSinkForTesting([](const QString& message) { errors() << message; });
        auto* f = new Fixture; // lives as long as the process, as the program's window does
        f->form = new ui::TRequestForm;
        f->form->Show();
        for (const char* name : kFields) {
            auto* field = f->form->findChild<QLineEdit*>(QString::fromLatin1(name));
            if (!field)
                fail("no field named", QString::fromLatin1(name));
            f->fields << field;
        }
        for (QLabel* label : f->form->findChildren<QLabel*>())
            f->labels.insert(label, label->text());
        f->pdf = f->folder.filePath(QStringLiteral("request.pdf"));
        platform::setPrintToFileForTesting(f->pdf);
        return f;
    }();
    return *made;
}

// What typing the text key by key leaves in a field: the characters a line edit takes from a key
// (printable ones, format marks such as the direction marks, private-use and supplementary
// characters); control characters are dropped.
QString typedResult(const QString& text)
{
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (QChar::isPrint(c) || category == QChar::Other_Format || category == QChar::Other_PrivateUse ||
            QChar::requiresSurrogates(c))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

void typeInto(QLineEdit* field, const QString& text)
{
    field->clear();
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

void print(Fixture& f, const QStringList& expected)
{
    QFile::remove(f.pdf);
    const auto errorsBefore = errors().size();
    // Through the button, as a user prints: errors go to the error box.
    f.form->findChild<QAbstractButton*>(QStringLiteral("BitBtn2"))->click();
    if (errors().size() != errorsBefore)
        fail("printing failed", errors().last());
    QFile file(f.pdf);
    if (!file.open(QIODevice::ReadOnly) || !file.read(5).startsWith("%PDF-"))
        fail("no PDF printed", f.pdf);
    for (qsizetype i = 0; i < f.fields.size(); ++i)
        if (f.fields[i]->text() != expected[i])
            fail("printing changed a field", f.fields[i]->objectName());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fixture& f = fixture();
    errors().clear();
    Chunks in(data, size);
    const std::uint8_t flags = in.byte();
    const std::uint8_t typedFields = in.byte(); // bit i: field i typed key by key rather than pasted

    const int systemType = flags >> 3 & 7;
    const QList<QRadioButton*> systems = f.form->findChild<QWidget*>(QStringLiteral("SystemType"))
                                             ->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    if (systemType < systems.size())
        systems[systemType]->click();

    QStringList expected;
    for (qsizetype i = 0; i < f.fields.size(); ++i) {
        QLineEdit* field = f.fields[i];
        const QString text = in.text();
        if (i < 8 && (typedFields >> i & 1) && text.size() <= kMostTyped) {
            typeInto(field, text);
            expected << typedResult(text);
        } else {
            field->setText(text);
            expected << text;
        }
        if (field->text() != expected.last())
            fail("a field does not keep what was entered", field->objectName() + QStringLiteral(": ") + field->text());
    }
    for (auto label = f.labels.cbegin(); label != f.labels.cend(); ++label) {
        if (label.key()->text() != label.value())
            fail("typing changed a label", label.key()->text());
        if (label.key()->textFormat() != Qt::PlainText && Qt::mightBeRichText(label.key()->text()))
            fail("a label may show markup", label.key()->text());
    }
    if (!errors().isEmpty())
        fail("typing showed an error", errors().first());

    // Printing takes far longer than typing: one input in four prints.
    if ((flags & 0x41) == 0x41) {
        print(f, expected);
        if (flags & 2) // a second job right after the first: the first must have ended
            print(f, expected);
    }
    return 0;
}
