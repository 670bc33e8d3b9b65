#pragma once

#include "ModalForm.h"

class QListWidget;
class QPushButton;
class WindowSystem;

// The document chooser: the titles of the visible top-level windows, topmost first, filled anew every time
// it is shown. The caller reads the current entry of cxListBox1 after OK: its text, and the window's native
// id under windowRole.
class TfSelectApplication : public ModalForm
{
    Q_OBJECT

public:
    static constexpr int windowRole = Qt::UserRole;

    explicit TfSelectApplication(QWidget* parent = nullptr);

    // The captions in a language the catalogue has (0 or 1).
    void applyTexts(qint32 lang);

    // Where the titles come from; without a window system the list stays empty.
    void setWindowSystem(WindowSystem* windows);

    void FormShow();
    void cxListBox1DblClick();

    QListWidget* cxListBox1 = nullptr;
    QPushButton* bSelect = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowSystem* windows = nullptr;
};
