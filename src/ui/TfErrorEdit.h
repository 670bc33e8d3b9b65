#pragma once

#include "ErrorEditor.h"

#include <QPointer>
#include <QWidget>

class ErrorListCommands;
class MemTable;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Tdm;
class WindowSystem;

// The error editor: one error of the list entered or changed in a small modeless window. Accept writes
// through the list commands once a type and a severity are chosen; every way of closing ends the editor.
class TfErrorEdit : public QWidget, public ErrorEditor
{
    Q_OBJECT

public:
    static constexpr int clientWidth = 634;
    static constexpr int clientHeight = 453;

    // windows brings the editor to the front; without it Qt's own activation is asked.
    TfErrorEdit(Tdm& dm, ErrorListCommands& commands, WindowSystem* windows = nullptr);
    ~TfErrorEdit() override;

    // ErrorEditor
    void setMode(qint32 value) override { mode = value; }
    void Localize(Language language) override;
    void fill(const ErrorRecord& entry) override;
    void showModeless() override;
    void PasteFromClipboard() override;

    // The values as they stand in the controls.
    ErrorRecord entry() const;
    void Button2Click(); // Accept
    void Button1Click(); // Cancel

    // 1 edits the current record, 2 adds a new one; the opener sets it.
    qint32 mode = 0;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* eSource = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* eText = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* eEditText = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* lcbTypeErr = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* lcbSeverity = nullptr;
    QCheckBox* cRepeat = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* eComment = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLookup(QComboBox* box, const MemTable& catalogue, const QString& shownField);
    void finish();

    Tdm& dm;
    QPointer<ErrorListCommands> commands;
    WindowSystem* windows = nullptr;
    bool finished = false;
};
