/*
 * A modeless window for editing one error entry: three text boxes, two lookup lists filled from
 * the data module's catalogues, a recurrence check box and a comment box. fill loads an entry into
 * the controls and entry reads them back. Accept hands the entry to the owning commands object,
 * whose answer decides whether the window closes. Every way of ending runs finish once, telling
 * the commands the editor is gone; the window then deletes itself. Localize swaps every caption
 * and refills both lists in the new language while keeping their choices.
 */
#include "TfErrorEdit.h"

#include "AccessibleFactory.h"
#include "ErrorListCommands.h"
#include "ErrorRecord.h"
#include "MemTable.h"
#include "SystemTexts.h"
#include "Tdm.h"
#include "WindowSystem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace {
// Panel and button geometry in pixels: the buttons sit 3 pixels inside the right edge with 6
// pixels between them, and 4 + 33 leaves 4 pixels below them in the 41-pixel panel.
constexpr int panelHeight = 41;
constexpr int buttonMargin = 3;
constexpr int buttonWidth = 75;
constexpr int buttonHeight = 33;

// A list with no current item gives an invalid QVariant rather than stale data, so entry can
// record that nothing was chosen.
QVariant chosenId(const QComboBox* box)
{
    return box->currentIndex() < 0 ? QVariant() : box->currentData();
}

void choose(QComboBox* box, const QVariant& id)
{
    // An invalid id clears the choice; a valid id missing from the items also ends at index −1,
    // since findData returns −1 for it.
    box->setCurrentIndex(id.isValid() ? box->findData(id) : -1);
}

// An absent optional id becomes the invalid QVariant, so it clears the choice the same way.
void choose(QComboBox* box, std::optional<qint32> id)
{
    choose(box, id ? QVariant(*id) : QVariant());
}
} // namespace

TfErrorEdit::TfErrorEdit(Tdm& data, ErrorListCommands& owner, WindowSystem* windowSystem)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , dm(data)
    , commands(&owner)
    , windows(windowSystem)
{
    AccessibleFactory::install();
    AccessibleFactory::refresh(this);
    setObjectName(QStringLiteral("fErrorEdit"));
    // The window is destroyed after it closes; closeEvent has then already run finish, so the
    // destructor's call sends nothing a second time.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Редактирование"));
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(clientWidth, clientHeight);

    // The bottom panel comes first in the tab order, as on the form.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, clientHeight - panelHeight, clientWidth, panelHeight);
    Button1 = new QPushButton(QStringLiteral("Отмена"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(clientWidth - buttonMargin - buttonWidth, buttonMargin + 1, buttonWidth, buttonHeight);
    Button2 = new QPushButton(QStringLiteral("Принять"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(Button1->x() - 2 * buttonMargin - buttonWidth, buttonMargin + 1, buttonWidth, buttonHeight);
    for (QPushButton* button : {Button1, Button2})
        button->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &TfErrorEdit::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TfErrorEdit::Button1Click);

    auto label = [this](const char* name, const QString& text, int left, int top) {
        auto* caption = new QLabel(text, this);
        caption->setObjectName(QString::fromLatin1(name));
        caption->move(left, top);
        caption->adjustSize();
        return caption;
    };
    auto memo = [this](const char* name, int left, int top) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(left, top, 619, 58);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves focus instead of inserting a tab character, so the tab order set below can be
        // followed through the boxes.
        box->setTabChangesFocus(true);
        return box;
    };
    Label1 = label("Label1", QStringLiteral("Исходный текст"), 8, 8);
    eSource = memo("eSource", 8, 27);
    Label2 = label("Label2", QStringLiteral("Текст перевода"), 8, 91);
    eText = memo("eText", 8, 110);
    Label3 = label("Label3", QStringLiteral("Текст после редактирования"), 8, 174);
    eEditText = memo("eEditText", 7, 193);
    Label5 = label("Label5", QStringLiteral("Тип ошибки"), 8, 257);
    lcbTypeErr = new QComboBox(this);
    lcbTypeErr->setObjectName(QStringLiteral("lcbTypeErr"));
    lcbTypeErr->setGeometry(8, 276, 209, 21);
    Label6 = label("Label6", QStringLiteral("Серьезность ошибки"), 232, 257);
    lcbSeverity = new QComboBox(this);
    lcbSeverity->setObjectName(QStringLiteral("lcbSeverity"));
    lcbSeverity->setGeometry(232, 276, 209, 21);
    cRepeat = new QCheckBox(QStringLiteral("Повторяемость"), this);
    cRepeat->setObjectName(QStringLiteral("cRepeat"));
    cRepeat->setGeometry(464, 278, 97, 17);
    Label4 = label("Label4", QStringLiteral("Комментарий редактора"), 8, 319);
    eComment = memo("eComment", 8, 338);

    // Each box is read out under the caption above it, which follows the language.
    const std::pair<QLabel*, QWidget*> captions[] = {{Label1, eSource},    {Label2, eText},       {Label3, eEditText},
                                                     {Label5, lcbTypeErr}, {Label6, lcbSeverity}, {Label4, eComment}};
    for (const auto& [caption, box] : captions)
        AccessibleFactory::setCaption(caption, box);

    // The chain runs the buttons, the four text boxes, then the lists and the check box, unlike
    // the screen's top-to-bottom order, where the comment box lies below the lists.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, eSource);
    setTabOrder(eSource, eText);
    setTabOrder(eText, eEditText);
    setTabOrder(eEditText, eComment);
    setTabOrder(eComment, lcbTypeErr);
    setTabOrder(lcbTypeErr, lcbSeverity);
    setTabOrder(lcbSeverity, cRepeat);

    // A double click in the three upper boxes pastes the clipboard where the caret is.
    for (QPlainTextEdit* box : {eSource, eText, eEditText})
        box->viewport()->installEventFilter(this);

    // Until Localize runs, the lists show the rus field.
    fillLookup(lcbTypeErr, *dm.cdsTypeErr, QStringLiteral("rus"));
    fillLookup(lcbSeverity, *dm.cdsSeverity, QStringLiteral("rus"));

    // Centres on the screen's full geometry using the fixed client size; without a screen the
    // window keeps the position Qt gives it.
    if (const QScreen* display = screen()) {
        const QRect area = display->geometry();
        move(area.center() - QPoint(clientWidth / 2, clientHeight / 2));
    }
}

TfErrorEdit::~TfErrorEdit()
{
    // Covers deletion without a close event; after a close, finished is already set.
    finish();
}

void TfErrorEdit::fillLookup(QComboBox* box, const MemTable& catalogue, const QString& shownField)
{
    // The current id is read before clear and restored by id after refilling, so changing the
    // shown field keeps the same catalogue row chosen; an id no longer present leaves nothing
    // chosen.
    const QVariant chosen = chosenId(box);
    const int idField = catalogue.fieldIndex(QStringLiteral("id"));
    const int nameField = catalogue.fieldIndex(shownField);
    box->clear();
    // Each item shows the shown field and carries the id field as its data, which chosenId and
    // choose work with.
    for (int row = 0; row < catalogue.recordCount(); ++row)
        box->addItem(catalogue.value(row, nameField).toString(), catalogue.value(row, idField));
    choose(box, chosen);
}

void TfErrorEdit::Localize(Language language)
{
    const SystemTexts& texts = SystemTexts::of(language);
    Label1->setText(texts.errorSource);
    Label2->setText(texts.errorTarget);
    Label3->setText(texts.errorReplaced);
    Label5->setText(texts.errorType);
    Label6->setText(texts.errorSeverity);
    cRepeat->setText(texts.errorRecurrence);
    Label4->setText(texts.errorComment);
    Button2->setText(texts.errorAccept);
    Button1->setText(texts.errorCancel);
    setWindowTitle(texts.errorEditTitle);
    // Labels were sized for their previous texts and would clip a longer translation, so each is
    // resized to its new caption.
    for (QLabel* caption : {Label1, Label2, Label3, Label5, Label6, Label4})
        caption->adjustSize();
    // Russian shows the rus field; every other language shows the eng field.
    const QString shown = language == Language::Russian ? QStringLiteral("rus") : QStringLiteral("eng");
    fillLookup(lcbTypeErr, *dm.cdsTypeErr, shown);
    fillLookup(lcbSeverity, *dm.cdsSeverity, shown);
}

void TfErrorEdit::fill(const ErrorRecord& entry)
{
    eSource->setPlainText(entry.source);
    eText->setPlainText(entry.text);
    eEditText->setPlainText(entry.editText);
    choose(lcbTypeErr, entry.typeErr);
    choose(lcbSeverity, entry.severity);
    // An unset recurrence shows unchecked, and since entry always writes the box's state back, it
    // returns as false.
    cRepeat->setChecked(entry.repeat.value_or(false));
    eComment->setPlainText(entry.comment);
}

ErrorRecord TfErrorEdit::entry() const
{
    ErrorRecord values;
    values.source = eSource->toPlainText();
    values.text = eText->toPlainText();
    values.editText = eEditText->toPlainText();
    values.typeErr = Tdm::idOf(chosenId(lcbTypeErr));
    values.severity = Tdm::idOf(chosenId(lcbSeverity));
    values.repeat = cRepeat->isChecked();
    values.comment = eComment->toPlainText();
    return values;
}

void TfErrorEdit::showModeless()
{
    show();
    // Without a window system the window is raised and activated through Qt directly.
    if (windows) {
        windows->restoreAndRaise(windowHandle());
    } else {
        raise();
        activateWindow();
    }
}

void TfErrorEdit::PasteFromClipboard()
{
    // Pastes into the first empty box of target text and edited text; when both already hold text
    // nothing is pasted.
    if (eText->document()->isEmpty())
        eText->paste();
    else if (eEditText->document()->isEmpty())
        eEditText->paste();
}

void TfErrorEdit::Button2Click()
{
    // Without a type or a severity nothing is written and the editor stays open with its input.
    if (!commands || !commands->accept(this, mode, entry()))
        return;
    close();
}

void TfErrorEdit::Button1Click()
{
    // Nothing is read from the controls; closing, and the finish it brings, is all Cancel does.
    close();
}

void TfErrorEdit::closeEvent(QCloseEvent* event)
{
    // The close box and Alt+F4 end the editor as Cancel does; the reference is free at once.
    finish();
    QWidget::closeEvent(event);
}

void TfErrorEdit::finish()
{
    // Guards the single notice, since both closeEvent and the destructor call finish.
    if (finished)
        return;
    finished = true;
    if (commands)
        commands->editorClosed(this);
}

bool TfErrorEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Only double clicks are taken; every other event on these viewports passes on to the base
    // filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QPlainTextEdit* box : {eSource, eText, eEditText}) {
            if (watched == box->viewport()) {
                box->paste();
                // Returning true consumes the event, so the box's own double-click word selection
                // does not run.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
