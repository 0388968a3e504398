#include "ui/calculator/save_reading.h"

#include "ui/look.h"

#include "platform/accessibility.h"
#include "platform/edit_controls.h"
#include "platform/errorbox.h"

#include "model/new_boiler.h"

#include "text/utc_time.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace ui {

namespace {

// A drop-down of names to choose from, or to type a new one into; a screen reader reads its caption
// with its value.
platform::Selector* editableList(QWidget* parent, const char* name, const QString& caption, const QStringList& items)
{
    auto* list = new platform::Selector(parent, QString::fromLatin1(name), items);
    list->setAccessibleCaption(caption);
    list->setMinimumContentsLength(28);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

QString trimmed(const QComboBox* list)
{
    return list->currentText().trimmed();
}

} // namespace

TSaveReadingDialog::TSaveReadingDialog(QWidget* parent, store::Store& store, std::function<QStringList()> changedSince,
                                       std::function<void()> recalculate, const Offered& offered)
    : QDialog(parent)
    , m_store(store)
    , m_sites(store.sites())
    , m_changedSince(std::move(changedSince))
    , m_recalculate(std::move(recalculate))
{
    setObjectName(QStringLiteral("SaveReadingDialog"));
    setWindowTitle(QStringLiteral("Save Reading"));
    setAccessibleName(platform::windowAccessibleName(look::windowCaption(), windowTitle()));
    auto* form = new QFormLayout;
    QStringList siteNames;
    for (const store::Site& site : m_sites)
        siteNames << QString::fromStdString(site.name);
    m_site = editableList(this, "SiteName", QStringLiteral("Site"), siteNames);
    m_boiler = editableList(this, "BoilerName", QStringLiteral("Boiler"), {});
    m_label = editableList(this, "ReadingLabel", QStringLiteral("Label"),
                           {QStringLiteral("before"), QStringLiteral("after")});
    m_technician = new QLineEdit(this);
    m_technician->setObjectName(QStringLiteral("Technician"));
    m_technician->setAccessibleName(QStringLiteral("Technician"));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("ReadingNote"));
    m_note->setAccessibleName(QStringLiteral("Note"));
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(QStringLiteral("&Site:"), m_site);
    form->addRow(QStringLiteral("&Boiler:"), m_boiler);
    form->addRow(QStringLiteral("&Label:"), m_label);
    form->addRow(QStringLiteral("&Technician:"), m_technician);
    form->addRow(QStringLiteral("&Note:"), m_note);

    m_changes = new QLabel(this);
    m_changes->setObjectName(QStringLiteral("ChangedSince"));
    m_changes->setTextFormat(Qt::PlainText);
    m_changes->setWordWrap(true);
    m_recalculateButton = new QPushButton(QStringLiteral("&Recalculate First"), this);
    m_recalculateButton->setObjectName(QStringLiteral("RecalculateFirst"));
    connect(m_recalculateButton, &QPushButton::clicked, this, [this] {
        platform::guarded([this] { m_recalculate(); });
        showChanges();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->setAccessibleName(QStringLiteral("Save or cancel"));
    buttons->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("SaveReadingButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TSaveReadingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSaveReadingDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_changes);
    layout->addWidget(m_recalculateButton, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    connect(m_site, &QComboBox::currentTextChanged, this, [this] { platform::guarded([this] { fillBoilers(); }); });
    // A technician saving reading after reading at one boiler need not name them again.
    m_site->setEditText(offered.site);
    fillBoilers();
    m_boiler->setEditText(offered.boiler);
    m_technician->setText(offered.technician);
    showChanges();
}

QString TSaveReadingDialog::siteName() const
{
    return trimmed(m_site);
}

QString TSaveReadingDialog::boilerName() const
{
    return trimmed(m_boiler);
}

QString TSaveReadingDialog::label() const
{
    return trimmed(m_label);
}

QString TSaveReadingDialog::technician() const
{
    return m_technician->text().trimmed();
}

QString TSaveReadingDialog::note() const
{
    return m_note->toPlainText();
}

void TSaveReadingDialog::accept()
{
    if (siteName().isEmpty() || boilerName().isEmpty()) {
        platform::showError(QStringLiteral("Name the site and the boiler the reading is of."));
        return;
    }
    QDialog::accept();
}

void TSaveReadingDialog::showChanges()
{
    const QStringList changed = m_changedSince();
    m_changes->setVisible(!changed.isEmpty());
    m_recalculateButton->setVisible(!changed.isEmpty());
    m_changes->setText(QStringLiteral("Changed since the results were calculated, and not saved with them: %1.")
                           .arg(changed.join(QStringLiteral(", "))));
    m_changes->setAccessibleName(m_changes->text());
}

void TSaveReadingDialog::fillBoilers()
{
    const QString typed = m_boiler->currentText();
    m_boiler->clear();
    const std::string site = siteName().toStdString();
    for (const store::Site& s : m_sites) {
        if (s.name != site)
            continue;
        for (const store::Boiler& boiler : m_store.boilers(s.id))
            m_boiler->addItem(QString::fromStdString(boiler.name));
        break;
    }
    m_boiler->setEditText(typed);
}

SavedReading saveReading(store::Store& store, const TSaveReadingDialog& dialog, std::vector<store::ReadingValue> values)
{
    SavedReading saved;
    store::Reading& reading = saved.reading;
    reading.values = std::move(values);
    const store::Id siteId = store.findOrAddSite(dialog.siteName().toStdString());
    const store::Id boilerId =
        store.findOrAddBoiler(siteId, dialog.boilerName().toStdString(), model::boilerDataOf(reading.values).fuel);
    for (const store::Site& site : store.sites())
        if (site.id == siteId)
            saved.site = site;
    for (const store::Boiler& boiler : store.boilers(siteId))
        if (boiler.id == boilerId)
            saved.boiler = boiler;
    store::Boiler& boiler = saved.boiler;
    if (const std::optional<model::BoilerData> taken = model::dataTakenFrom(boiler, reading.values)) {
        boiler.rating = taken->rating;
        boiler.ratingUnit = taken->ratingUnit;
        boiler.hours = taken->hours;
        boiler.period = taken->period;
        boiler.firingRate = taken->firingRate;
        boiler.price = taken->price;
        boiler.priceUnit = taken->priceUnit;
        store.updateBoiler(boiler);
    }
    reading.boilerId = boilerId;
    reading.takenAt = text::utcNow();
    reading.label = dialog.label().toStdString();
    reading.technician = dialog.technician().toStdString();
    reading.note = dialog.note().toStdString();
    reading.id = store.addReading(reading);
    return saved;
}

QString savedText(const SavedReading& saved, const std::string& storePath)
{
    const QString label = QString::fromStdString(saved.reading.label);
    const QString when = QDateTime::fromString(QString::fromStdString(saved.reading.takenAt), Qt::ISODate)
                             .toLocalTime()
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return QStringLiteral("The reading%1 of %2 is saved as one of boiler %3 at site %4, in %5.")
        .arg(label.isEmpty() ? QString() : QStringLiteral(" \u201C%1\u201D").arg(label), when,
             QString::fromStdString(saved.boiler.name), QString::fromStdString(saved.site.name),
             QString::fromStdString(storePath));
}

} // namespace ui
