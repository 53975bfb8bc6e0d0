/*
 * Gives assistive technologies a value interface for the trackbar. InstallTrackbarAccessible
 * registers a factory, which Qt calls when it needs an interface for an object. The resulting
 * TrackbarAccessible keeps no value of its own: it reads from the Trackbar whenever asked, and
 * passes a new value to SetReadValue.
 */
#include "trackbaraccessible.h"

#include "trackbar.h"

#include <QAccessibleWidget>

namespace afx {

namespace {

class TrackbarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TrackbarAccessible(Trackbar* trackbar) : QAccessibleWidget(trackbar, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the exact type matters: with two base classes the value interface has an
        // address of its own, and the caller receives just a void pointer.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return trackbar()->ReadWords();
        // A description set on the widget wins over the words.
        if (kind == QAccessible::Description && trackbar()->accessibleDescription().isEmpty())
            return trackbar()->ReadWords();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return trackbar()->ReadValue(trackbar()->value()); }
    void setCurrentValue(const QVariant& value) override
    {
        if (trackbar()->isEnabled())
            trackbar()->SetReadValue(value.toDouble());
    }
    QVariant maximumValue() const override { return trackbar()->ReadValue(trackbar()->maximum()); }
    QVariant minimumValue() const override { return trackbar()->ReadValue(trackbar()->minimum()); }
    QVariant minimumStepSize() const override { return trackbar()->ReadStep(); }

private:
    Trackbar* trackbar() const { return static_cast<Trackbar*>(widget()); }
};

QAccessibleInterface* TrackbarAccessibleFactory(const QString& className, QObject* object)
{
    // Null tells Qt to go on looking, so other widgets keep their own interfaces.
    if (className == QLatin1String(Trackbar::staticMetaObject.className()))
        if (auto* trackbar = qobject_cast<Trackbar*>(object))
            return new TrackbarAccessible(trackbar);
    return nullptr;
}

} // namespace

void InstallTrackbarAccessible()
{
    // The Trackbar constructor calls this each time; the static lets just the first call register
    // the factory.
    static const bool installed = [] {
        QAccessible::installFactory(&TrackbarAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace afx
