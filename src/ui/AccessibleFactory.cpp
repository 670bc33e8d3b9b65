#include "AccessibleFactory.h"

#include "KeystrokeChartView.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {
// Set on the widgets whose caption was given through setCaption, and on the labels given through setFigure: only
// those get the interfaces below, so Qt's own dialogs keep theirs.
const char* const captionedProperty = "accessibleCaptioned";

bool captioned(const QWidget* widget)
{
    return widget->property(captionedProperty).toBool();
}

// One line of text that a screen reader reads and cannot change: no caret, nothing selected.
class ReadOnlyText : public QAccessibleTextInterface
{
public:
    QString text(int startOffset, int endOffset) const override
    {
        return shownText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shownText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = qBound(0, offset, characterCount());
        *endOffset = characterCount();
        return QString();
    }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }

private:
    virtual QString shownText() const = 0;
};

// A label showing a figure. A screen reader speaks a label as the caption it is labelled by (the relation Qt
// makes from the caption's buddy) followed by the label's own words, and for a label those words are its name
// where it has one. So the name is the figure, never the caption; the figure is offered as text too, which is
// what flat review reads and where a label's name is not read first.
class ValueLabelAccessible : public QAccessibleWidget, public ReadOnlyText
{
public:
    explicit ValueLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return label()->accessibleName().isEmpty() ? label()->text() : label()->accessibleName();
        if (type == QAccessible::Value)
            return label()->text();
        return QAccessibleWidget::text(type);
    }

    // Where each character is drawn on the screen: flat review places the figure beside its caption by it.
    QRect characterRect(int offset) const override
    {
        const QString shown = label()->text();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QRect line = lineRect();
        const QFontMetrics metrics = label()->fontMetrics();
        const QPoint topLeft(line.left() + metrics.horizontalAdvance(shown.left(offset)), line.top());
        return QRect(label()->mapToGlobal(topLeft), QSize(metrics.horizontalAdvance(shown.at(offset)), line.height()));
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QString shown = label()->text();
        const QPoint local = label()->mapFromGlobal(point) - lineRect().topLeft();
        const QFontMetrics metrics = label()->fontMetrics();
        if (local.x() < 0 || local.y() < 0 || local.y() >= metrics.height())
            return -1;
        for (int i = 0; i < shown.size(); ++i) {
            if (local.x() < metrics.horizontalAdvance(shown.left(i + 1)))
                return i;
        }
        return -1;
    }

private:
    const QLabel* label() const { return static_cast<const QLabel*>(widget()); }
    QString shownText() const override { return label()->text(); }

    // The label's one line of text, placed by its alignment inside its margins.
    QRect lineRect() const
    {
        const int margin = label()->margin();
        const QRect box = label()->contentsRect().adjusted(margin, margin, -margin, -margin);
        const QFontMetrics metrics = label()->fontMetrics();
        const QSize size(metrics.horizontalAdvance(label()->text()), metrics.height());
        const Qt::LayoutDirection direction = label()->layoutDirection();
        return QStyle::alignedRect(direction, QStyle::visualAlignment(direction, label()->alignment()), size, box);
    }
};

// A lookup list (a combo box that cannot be typed in). Its entries are the child list, as Qt has them; the entry
// chosen is its name, as Qt names combo boxes on this platform, and also its text: a screen reader takes a combo
// box's value from its selected entry (Qt selects one only while the list is open) or else from its text, never
// from its name. Without an entry chosen the name is the caption's.
class LookupAccessible : public QAccessibleWidget, public ReadOnlyText
{
public:
    explicit LookupAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value || (type == QAccessible::Name && !chosen().isEmpty()))
            return chosen();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.hasPopup = true;
        return state;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QString chosen() const { return box()->currentIndex() < 0 ? QString() : box()->currentText(); }
    // The entry chosen is the text.
    QString shownText() const override { return chosen(); }
};

// A label that shows one link and nothing else, as in the About box: a link to a screen reader, named by its
// words, and opened by its action as by a click. (Qt's bridge offers no hyperlink interface to carry the address
// apart; the address is the description.)
class LinkLabelAccessible : public QAccessibleWidget
{
public:
    explicit LinkLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    static bool isLink(const QLabel* label)
    {
        if (label->textFormat() == Qt::PlainText || !label->pixmap().isNull())
            return false;
        const QString shown = label->text().trimmed();
        return shown.startsWith(QLatin1String("<a ")) && shown.endsWith(QLatin1String("</a>"))
            && shown.count(QLatin1String("<a ")) == 1;
    }

    QString text(QAccessible::Text type) const override
    {
        const QString own = QAccessibleWidget::text(type);
        if (!own.isEmpty())
            return own;
        QTextDocument document;
        document.setHtml(label()->text());
        if (type == QAccessible::Name)
            return document.toPlainText().trimmed();
        if (type == QAccessible::Description)
            return target(document).toString();
        return own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        QTextDocument document;
        document.setHtml(label()->text());
        const QUrl url = target(document);
        if (!url.isValid())
            return;
        // As a click does: the label's signal, and the desktop's browser where the label opens links itself.
        auto* shown = static_cast<QLabel*>(widget());
        Q_EMIT shown->linkActivated(url.toString());
        if (shown->openExternalLinks())
            QDesktopServices::openUrl(url);
    }

private:
    const QLabel* label() const { return static_cast<const QLabel*>(widget()); }

    static QUrl target(const QTextDocument& document)
    {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QString href = fragment.fragment().charFormat().anchorHref();
                if (!href.isEmpty())
                    return QUrl(href);
            }
        }
        return QUrl();
    }
};

// A tool button that does nothing but open its menu. Qt shows the menu as a popup window, which is nobody's child
// on the accessibility bus, so its entries could not be found; here the menu is the button's child.
class MenuButtonAccessible : public QAccessibleWidget
{
public:
    explicit MenuButtonAccessible(QToolButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        const QString own = QAccessibleWidget::text(type);
        if (type != QAccessible::Name || !own.isEmpty())
            return own;
        return button()->text().remove(QLatin1Char('&'));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = button()->menu() && button()->menu()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    int childCount() const override { return button()->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && button()->menu() ? QAccessible::queryAccessibleInterface(button()->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && button()->menu() && child->object() == button()->menu() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction() && actionName != showMenuAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // The menu runs a loop of its own: it opens after the bus has had its answer.
        QMetaObject::invokeMethod(button(), &QToolButton::showMenu, Qt::QueuedConnection);
    }

private:
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
};

// The chart: named by its title; described by its axes, what is counted over what. Both follow the language.
class ChartAccessible : public QAccessibleWidget
{
public:
    explicit ChartAccessible(KeystrokeChartView* view)
        : QAccessibleWidget(view, QAccessible::Chart)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        const QString own = QAccessibleWidget::text(type);
        if (!own.isEmpty())
            return own;
        const KeystrokeChart::Texts& texts = static_cast<const KeystrokeChartView*>(widget())->texts();
        if (type == QAccessible::Name)
            return texts.title;
        if (type == QAccessible::Description) {
            QStringList axes;
            for (const QString& axis : {texts.leftAxis, texts.bottomAxis}) {
                if (!axis.isEmpty())
                    axes.append(axis);
            }
            return axes.join(QStringLiteral(" / "));
        }
        return own;
    }
};

// A window made from a plain QWidget, read as a window or a dialog. A context menu it opens (the tray menu of the
// main window) is a popup window, which is nobody's child on the accessibility bus; while it is open it is offered
// as this window's last child.
class WindowAccessible : public QAccessibleWidget
{
public:
    WindowAccessible(QWidget* window, QAccessible::Role role)
        : QAccessibleWidget(window, role)
    {
    }

    int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(openMenus().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<QMenu*> menus = openMenus();
        return index - own < menus.size() ? QAccessible::queryAccessibleInterface(menus.at(index - own)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = child ? static_cast<int>(openMenus().indexOf(qobject_cast<QMenu*>(child->object()))) : -1;
        return index >= 0 ? QAccessibleWidget::childCount() + index : QAccessibleWidget::indexOfChild(child);
    }

private:
    // The open menus made for this window; a tool button's menu is the button's child.
    QList<QMenu*> openMenus() const
    {
        QList<QMenu*> menus;
        for (QObject* object : widget()->children()) {
            auto* menu = qobject_cast<QMenu*>(object);
            if (!menu || !menu->isVisible())
                continue;
            const QList<QToolButton*> buttons = widget()->findChildren<QToolButton*>();
            if (std::none_of(buttons.begin(), buttons.end(),
                             [menu](const QToolButton* b) { return b->menu() == menu; }))
                menus.append(menu);
        }
        return menus;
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

void AccessibleFactory::setFigure(QLabel* label)
{
    label->setProperty(captionedProperty, true);
    refresh(label);
}

void AccessibleFactory::setText(QLabel* label, const QString& text)
{
    const QString before = label->text();
    if (before == text)
        return;
    label->setText(text);
    // The label itself announces its new name; a reader of its text learns of the change here.
    if (QAccessible::isActive() && captioned(label)) {
        QAccessibleTextUpdateEvent event(label, 0, before, text);
        QAccessible::updateAccessibility(&event);
    }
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
        if (LinkLabelAccessible::isLink(label))
            return new LinkLabelAccessible(label);
        return nullptr;
    }
    if (className == QLatin1String("QComboBox")) {
        auto* box = static_cast<QComboBox*>(widget);
        if (captioned(box) && !box->isEditable())
            return new LookupAccessible(box);
        return nullptr;
    }
    if (className == QLatin1String("QToolButton")) {
        auto* button = static_cast<QToolButton*>(widget);
        if (button->menu() && button->popupMode() == QToolButton::InstantPopup)
            return new MenuButtonAccessible(button);
        return nullptr;
    }
    if (className == QLatin1String("KeystrokeChartView"))
        return new ChartAccessible(static_cast<KeystrokeChartView*>(widget));
    // Qt gives a plain QWidget the client role even when it is a window of its own.
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        switch (widget->windowType()) {
        case Qt::Window:
            return new WindowAccessible(widget, QAccessible::Window);
        case Qt::Dialog:
            return new WindowAccessible(widget, QAccessible::Dialog);
        default:
            return nullptr;
        }
    }
    return nullptr;
}
