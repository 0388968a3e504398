#include "ui/kept_readings.h"

#include "platform/errorbox.h"

#include <QCoreApplication>

#include <memory>

namespace ui {

namespace {

struct Kept {
    QString path;
    std::unique_ptr<store::Store> store;
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

} // namespace

store::Store& keptReadings()
{
    Kept& k = kept();
    if (!k.store) {
        k.store = store::Store::open(keptReadingsPath().toStdString());
        // The store's connection is closed while Qt still runs, not by the static's destructor after it.
        static const bool closedAtExit = [] {
            qAddPostRoutine([] { kept().store.reset(); });
            return true;
        }();
        (void)closedAtExit;
        // A backup that could not be made does not keep the user from the store, but they should know.
        for (const std::string& notice : k.store->notices())
            platform::showError(QString::fromStdString(notice));
    }
    return *k.store;
}

QString keptReadingsPath()
{
    const Kept& k = kept();
    return k.path.isEmpty() ? QString::fromStdString(store::Store::defaultPath()) : k.path;
}

void setKeptReadingsPathForTesting(const QString& path)
{
    Kept& k = kept();
    k.store.reset();
    k.path = path;
}

} // namespace ui
