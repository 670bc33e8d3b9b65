#include "TfSelectApplication.h"

#include "LanguageCatalogue.h"

#include "StandardMessage.h"
#include "WindowSystem.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

namespace {
// Rows of one fixed height, whatever the font asks for.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent)
        , height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height};
    }

private:
    int height;
};
} // namespace

TfSelectApplication::TfSelectApplication(QWidget* parent)
    : ModalForm(parent)
{
    setWindowTitle(LanguageCatalogue::design(QStringLiteral("fSelectApplication")));
    resize(635, 300);

    cxListBox1 = new QListWidget(this);
    cxListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxListBox1->setUniformItemSizes(true);
    cxListBox1->setTextElideMode(Qt::ElideNone);
    cxListBox1->setItemDelegate(new FixedHeightDelegate(13, cxListBox1));
    cxListBox1->viewport()->installEventFilter(this);

    bSelect = makeButton(LanguageCatalogue::design(QStringLiteral("fSelectApplication.bSelect")), mrOk);
    Button2 = makeButton(LanguageCatalogue::design(QStringLiteral("fSelectApplication.Button2")), mrCancel);
    makeButtonPanel(36, {bSelect, Button2}, cxListBox1);
    cxListBox1->setAccessibleName(windowTitle());
}

void TfSelectApplication::changeEvent(QEvent* event)
{
    ModalForm::changeEvent(event);
    // The list has no caption of its own: the window's title, in the language in force, says what it lists.
    if (event->type() == QEvent::WindowTitleChange && cxListBox1)
        cxListBox1->setAccessibleName(windowTitle());
}

void TfSelectApplication::setWindowSystem(WindowSystem* windowSystem)
{
    windows = windowSystem;
}

void TfSelectApplication::showEvent(QShowEvent* event)
{
    // Filled before the window is mapped, so the chooser never lists itself.
    if (!event->spontaneous())
        FormShow();
    ModalForm::showEvent(event);
}

void TfSelectApplication::FormShow()
{
    cxListBox1->clear();
    if (windows) {
        if (const std::optional<QList<WindowSystem::Window>> found = windows->topLevelWindows()) {
            for (const WindowSystem::Window& window : *found) {
                auto* item = new QListWidgetItem(window.title, cxListBox1);
                item->setData(windowRole, QVariant::fromValue<qulonglong>(window.id));
            }
        } else
            StandardMessage::show(QStringLiteral("1"));
    }
    const bool any = cxListBox1->count() > 0;
    bSelect->setEnabled(any);
    if (any)
        cxListBox1->setCurrentRow(0);
}

void TfSelectApplication::cxListBox1DblClick()
{
    if (cxListBox1->count() > 0)
        done(mrOk);
}

bool TfSelectApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != cxListBox1->viewport())
        return ModalForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Anywhere in the list, also below the last entry; the first click has already chosen the entry.
        cxListBox1DblClick();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // A click below the last entry keeps the entry chosen before instead of clearing the choice.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return !cxListBox1->indexAt(mouse->position().toPoint()).isValid();
    }
    default:
        return ModalForm::eventFilter(watched, event);
    }
}

void TfSelectApplication::applyTexts(qint32 lang)
{
    setWindowTitle(LanguageCatalogue::caption("fSelectApplication", lang));
    bSelect->setText(LanguageCatalogue::caption("fSelectApplication.bSelect", lang));
    Button2->setText(LanguageCatalogue::caption("fSelectApplication.Button2", lang));
}
