#include "ErrorListCommands.h"

#include "ErrorEditor.h"
#include "ErrorRecord.h"
#include "MemTable.h"
#include "Tdm.h"

#include <utility>

ErrorListCommands::ErrorListCommands(MemTable& cdsErrors, EditorFactory editorFactory, LanguageSource languageSource,
                                     QObject* parent)
    : QObject(parent)
    , table(cdsErrors)
    , factory(std::move(editorFactory))
    , language(std::move(languageSource))
{
    // Follows the record an edit-mode editor belongs to while rows come and go around it.
    connect(&table, &MemTable::aboutToRemove, this, &ErrorListCommands::trackRemoval);
    connect(&table, &MemTable::aboutToInsert, this, &ErrorListCommands::trackInsert);
    connect(&table, &MemTable::aboutToReset, this, [this] { editRow = -1; });
}

ErrorListCommands::~ErrorListCommands()
{
    // An editor still open goes with the list it writes to.
    delete std::exchange(editor, nullptr);
}

void ErrorListCommands::Add()
{
    if (editor)
        return;
    open(ErrorEditor::modeAdd);
}

void ErrorListCommands::Edit()
{
    if (editor || table.isEmpty())
        return;
    open(ErrorEditor::modeEdit);
}

void ErrorListCommands::Delete()
{
    if (editor || table.isEmpty())
        return;
    table.deleteRecord();
    Q_EMIT listChanged();
}

void ErrorListCommands::open(qint32 mode)
{
    ErrorEditor* created = factory ? factory(*this) : nullptr;
    if (!created)
        return;
    editor = created;
    editRow = mode == ErrorEditor::modeAdd ? -1 : table.recNo();
    editor->setMode(mode);
    editor->Localize(language ? language() : Language::Russian);
    editor->fill(mode == ErrorEditor::modeAdd ? ErrorRecord() : currentEntry(table));
    Q_EMIT editorOpened(editor);
    editor->showModeless();
}

ErrorRecord ErrorListCommands::currentEntry(const MemTable& source)
{
    return source.recNo() < 0 ? ErrorRecord() : Tdm::record(source, source.recNo());
}

bool ErrorListCommands::accept(ErrorEditor* from, qint32 mode, const ErrorRecord& entry)
{
    if (!entry.typeErr || !entry.severity)
        return false;
    if (mode == ErrorEditor::modeAdd) {
        table.append();
    } else {
        const int row = from == editor ? editRow : -1;
        // The record went with its job (another document was chosen, the job archived): the editor keeps the
        // reviewer's text open rather than drop it or write it into another job's list.
        if (row < 0 || row >= table.recordCount())
            return false;
        table.setRecNo(row);
        table.edit();
    }
    table.setFieldValue(QStringLiteral("Source"), entry.source);
    table.setFieldValue(QStringLiteral("Text"), entry.text);
    table.setFieldValue(QStringLiteral("EditText"), entry.editText);
    table.setFieldValue(QStringLiteral("TypeErr"), *entry.typeErr);
    table.setFieldValue(QStringLiteral("Severity"), *entry.severity);
    // The editor always sets the recurrence; unticked is false, never null.
    table.setFieldValue(QStringLiteral("Repeat"), entry.repeat.value_or(false));
    table.setFieldValue(QStringLiteral("Comment"), entry.comment);
    table.post();
    Q_EMIT listChanged();
    return true;
}

void ErrorListCommands::editorClosed(ErrorEditor* closing)
{
    if (closing != editor)
        return;
    editor = nullptr;
    editRow = -1;
}

void ErrorListCommands::trackRemoval(int row)
{
    if (editRow < 0)
        return;
    if (row == editRow)
        editRow = -1;
    else if (row < editRow)
        --editRow;
}

void ErrorListCommands::trackInsert(int row)
{
    if (editRow >= 0 && row <= editRow)
        ++editRow;
}
