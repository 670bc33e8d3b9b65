#pragma once

#include "Language.h"

#include <QtGlobal>

struct ErrorRecord;

// What the list commands ask of an open error editor; the editor window implements it, tests use a fake.
class ErrorEditor
{
public:
    // The editor's mode: edit the current record, or add a new one. Any value but add is handled as edit.
    static constexpr qint32 modeEdit = 1;
    static constexpr qint32 modeAdd = 2;

    virtual ~ErrorEditor() = default;

    virtual void setMode(qint32 mode) = 0;
    virtual void Localize(Language language) = 0;
    virtual void fill(const ErrorRecord& entry) = 0;
    // Shows the editor without blocking the main window and brings it to the front.
    virtual void showModeless() = 0;
    // Pastes the clipboard into the first of the target and edited texts that is still empty.
    virtual void PasteFromClipboard() = 0;
};
