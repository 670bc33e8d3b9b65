#include "AccessibleFactory.h"

#include <QAbstractAxis>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>

namespace {
// Set on the widgets whose caption was given through setCaption: only those get the interfaces below, so Qt's
// own dialogs keep theirs.
const char* const captionedProperty = "accessibleCaptioned";

bool captioned(const QWidget* widget)
{
    return widget->property(captionedProperty).toBool();
}

// The label whose buddy the widget is: its visible caption.
QLabel* captionOf(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    for (QObject* sibling : parent->children()) {
        auto* label = qobject_cast<QLabel*>(sibling);
        if (label && label != widget && label->buddy() == widget)
            return label;
    }
    return nullptr;
}

// A label showing a figure: the caption beside it is its name, the figure its value.
class ValueLabelAccessible : public QAccessibleWidget
{
public:
    explicit ValueLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        const auto* label = static_cast<const QLabel*>(widget());
        switch (type) {
        case QAccessible::Name:
            if (!label->accessibleName().isEmpty())
                return label->accessibleName();
            if (const QLabel* caption = captionOf(label))
                return caption->text();
            return label->text();
        case QAccessible::Value:
            return label->text();
        default:
            return QAccessibleWidget::text(type);
        }
    }
};

// A lookup list: on X11 Qt names a combo box by its current entry, which leaves the list without a caption.
class LookupAccessible : public QAccessibleWidget
{
public:
    explicit LookupAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QString text(QAccessible::Text type) const override
    {
        // The name is the explicit one or the label's (QAccessibleWidget's own rule); the entry is the value.
        if (type == QAccessible::Value)
            return static_cast<const QComboBox*>(widget())->currentText();
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == showMenuAction()) {
            static_cast<QComboBox*>(widget())->showPopup();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
};

// The chart: named by its title; described by its axes, what is counted over what. Both follow the language.
class ChartAccessible : public QAccessibleWidget
{
public:
    explicit ChartAccessible(QChartView* view)
        : QAccessibleWidget(view, QAccessible::Chart)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        const QString own = QAccessibleWidget::text(type);
        const QChart* chart = static_cast<const QChartView*>(widget())->chart();
        if (!own.isEmpty() || !chart)
            return own;
        if (type == QAccessible::Name)
            return chart->title();
        if (type == QAccessible::Description) {
            QStringList axes;
            for (const QAbstractAxis* axis : chart->axes(Qt::Vertical) + chart->axes(Qt::Horizontal)) {
                if (!axis->titleText().isEmpty())
                    axes.append(axis->titleText());
            }
            return axes.join(QStringLiteral(" / "));
        }
        return own;
    }
};

bool installed = false;
} // namespace

void AccessibleFactory::install()
{
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&AccessibleFactory::create);
}

void AccessibleFactory::setCaption(QLabel* caption, QWidget* widget)
{
    caption->setBuddy(widget);
    widget->setProperty(captionedProperty, true);
    refresh(widget);
}

void AccessibleFactory::refresh(QWidget* widget)
{
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QAccessibleInterface* AccessibleFactory::create(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("QLabel")) {
        auto* label = static_cast<QLabel*>(widget);
        if (captioned(label) && label->pixmap().isNull())
            return new ValueLabelAccessible(label);
        return nullptr;
    }
    if (className == QLatin1String("QComboBox")) {
        auto* box = static_cast<QComboBox*>(widget);
        if (captioned(box) && !box->isEditable())
            return new LookupAccessible(box);
        return nullptr;
    }
    if (className == QLatin1String("QChartView"))
        return new ChartAccessible(static_cast<QChartView*>(widget));
    // Qt gives a plain QWidget the client role even when it is a window of its own.
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        switch (widget->windowType()) {
        case Qt::Window:
            return new QAccessibleWidget(widget, QAccessible::Window);
        case Qt::Dialog:
            return new QAccessibleWidget(widget, QAccessible::Dialog);
        default:
            return nullptr;
        }
    }
    return nullptr;
}
