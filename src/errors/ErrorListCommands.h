#pragma once

#include "Language.h"

#include <QObject>

#include <functional>

class ErrorEditor;
class MemTable;
struct ErrorRecord;

// The commands of the error list: Add, Edit and Delete on the current record, and the one open error
// editor they share. Knows no widget: the editors come from a factory the window supplies.
class ErrorListCommands : public QObject
{
    Q_OBJECT

public:
    // Creates a new, not yet shown editor that reports back to these commands; it deletes itself on closing.
    using EditorFactory = std::function<ErrorEditor*(ErrorListCommands& commands)>;
    using LanguageSource = std::function<Language()>;

    ErrorListCommands(MemTable& cdsErrors, EditorFactory factory, LanguageSource language, QObject* parent = nullptr);
    ~ErrorListCommands() override;

    // The open editor, or null when none is.
    ErrorEditor* fErrorEdit() const { return editor; }

    // Each does nothing while an editor is open; Edit and Delete also nothing on an empty list.
    void Add();
    void Edit();
    void Delete();

    // The editor's Accept: false, changing nothing, while a type or a severity is missing. In edit mode
    // the values go to the record the editor was filled from, wherever the current record has moved since;
    // when that record is gone (the list was emptied for another document) nothing is written and, as for a
    // missing type, false keeps the editor open with its text.
    bool accept(ErrorEditor* from, qint32 mode, const ErrorRecord& entry);
    // The editor has closed, by Accept, Cancel or its close box: a new one may open.
    void editorClosed(ErrorEditor* closing);

    // The current record, as Edit fills the editor with it.
    static ErrorRecord currentEntry(const MemTable& table);

Q_SIGNALS:
    // An editor was opened; the window adds what only widgets know (shortcuts) here.
    void editorOpened(ErrorEditor* opened);
    // Accept wrote a record or Delete removed one: the reviewer's change, to be saved at once.
    void listChanged();

private:
    void open(qint32 mode);
    void trackRemoval(int row);
    void trackInsert(int row);

    MemTable& table;
    EditorFactory factory;
    LanguageSource language;
    ErrorEditor* editor = nullptr;
    // The record an edit-mode editor was filled from; -1 for none, or once it is gone.
    int editRow = -1;
};
